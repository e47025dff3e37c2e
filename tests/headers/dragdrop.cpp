// Compiled alone: the drag-and-drop header and nothing else of the library.
#include "header_checks.hpp"
#include "zelvo_ui_dragdrop.hpp"

namespace zelvo::ui::header_check {

// A press must start the drag, and the release must end it once its state is set to valid by hand.
// A hover start must make the target valid, choosing option 9 must collapse the dropdown, and a
// fresh Mask must draw in front.
bool dragdrop() {
    Draggable drag = Draggable::init(1);
    DropTarget target = DropTarget::init();
    Dropdown dropdown = Dropdown::init(2);
    const bool started = drag.handlePressed({0, 0});
    target.handleDropHoverStart(0);
    drag.drag_state = DragState::valid;
    const bool ended = drag.handleReleased({0, 0});
    dropdown.expand();
    dropdown.selectOption(9);
    return started && ended && target.drop_state == DropState::valid && !dropdown.is_expanded &&
           dropdown.value == 9 && toElementState(drag.computeInteractableState()) == ElementState::normal &&
           Mask::init().draw_in_front;
}

}  // namespace zelvo::ui::header_check
