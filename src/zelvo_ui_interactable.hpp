// Widget states, state action lists and the interactable state machine.
#pragma once
