// Draggables, drop targets, dropdowns and masks.
#pragma once
