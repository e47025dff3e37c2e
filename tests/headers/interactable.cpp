// Compiled alone: the interactable header and nothing else of the library.
#include "header_checks.hpp"
#include "zelvo_ui_interactable.hpp"

namespace zelvo::ui::header_check {

bool interactable() {
    Interactable w = Interactable::init(3);
    w.hover_state_actions.add(AlphaAction{3, 0.5F});
    w.handleHoverStart();
    const bool pressed = w.handlePressed({1, 2});
    return pressed && toElementState(w.computeState()) == ElementState::pressed &&
           toElementState(InteractableState::hover) == ElementState::hover &&
           kind(w.hover_state_actions.items()[0]) == StateActionKind::alpha;
}

}  // namespace zelvo::ui::header_check
