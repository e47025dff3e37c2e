#include "zelvo_ui_draw.hpp"
