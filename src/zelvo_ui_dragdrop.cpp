/*
 * Implements the drag source, drop target and dropdown operations. A draggable wraps an
 * interactable: a press is forwarded to it before the drag flags are set, and a release clears the
 * flags, is forwarded, and only then resets the host's verdict fields. Drop targets and dropdowns
 * only flip their own fields and call nothing.
 */
#include "zelvo_ui_dragdrop.hpp"

#include "zelvo_ui_platform.hpp"

namespace zelvo::ui {

Draggable Draggable::init(std::uint64_t element_id) noexcept {
    Draggable drag;
    drag.interactable = Interactable::init(element_id);
    return drag;
}

bool Draggable::handlePressed(Vec2 point) {
    if (!interactable.is_handling_events) {
        return false;
    }
    // The interactable's answer is dropped: the check above already matched its own refusal rule,
    // and its press callback runs before any drag field below changes.
    static_cast<void>(interactable.handlePressed(point));
    is_dragging = true;
    is_active = true;
    // A press during a drag restarts it and discards the host's earlier verdict.
    drag_state = DragState::normal;
    return true;
}

bool Draggable::handleReleased(Vec2 point) {
    if (!is_dragging) {
        return false;
    }
    is_dragging = false;
    is_active = false;
    // The interactable's answer is dropped, so a drag that ends answers true even if the wrapped
    // widget was no longer pressed.
    static_cast<void>(interactable.handleReleased(point));
    // Reset only after the callback: until here the host can still see where
    // the drag ended and whether that place accepts a drop.
    drag_state = DragState::normal;
    hover_drop_target = 0;
    return true;
}

InteractableState Draggable::computeInteractableState() const noexcept {
    if (!interactable.is_handling_events) {
        return InteractableState::disabled;
    }
    if (interactable.is_pressed) {
        return InteractableState::pressed;
    }
    if (interactable.is_hover) {
        return InteractableState::hover;
    }
    // Reached only when no interactable flag decides, so disabled, pressed and hover win over the
    // drag verdict: pressed with a `valid` drag state gives `pressed`.
    switch (drag_state) {
        case DragState::normal: return InteractableState::drag_normal;
        case DragState::valid: return InteractableState::drag_valid;
        case DragState::invalid: return InteractableState::drag_invalid;
    }
    contractStop("switch on corrupt value");
}

DropTarget DropTarget::init() noexcept { return {}; }

void DropTarget::handleDropHoverStart(std::int64_t /*ignored*/) noexcept { drop_state = DropState::valid; }

void DropTarget::handleDropHoverEnd() noexcept { drop_state = DropState::normal; }

Dropdown Dropdown::init(std::uint64_t element_id) noexcept {
    Dropdown dropdown;
    dropdown.interactable = Interactable::init(element_id);
    return dropdown;
}

void Dropdown::selectOption(std::uint64_t option_id) noexcept {
    value = option_id;
    // `value` is stored first, so the dropdown already holds the new option once it is collapsed.
    collapse();
}

}  // namespace zelvo::ui
