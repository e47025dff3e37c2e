#include "zelvo_ui_dragdrop.hpp"
