#include "zelvo_ui_interactable.hpp"
