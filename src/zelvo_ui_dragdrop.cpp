#include "zelvo_ui_dragdrop.hpp"

#include "zelvo_ui_platform.hpp"

namespace zelvo::ui {

Draggable Draggable::init(std::uint64_t element_id) noexcept {
    return Draggable{
        .interactable = Interactable::init(element_id),
        .drag_state = DragState::normal,
        .is_dragging = false,
        .is_active = false,
        .hover_drop_target = 0,
        .is_proxy_for = 0,
        .can_drop_on_any_canvas = false,
        .drag_normal_state_actions = StateActionList::init(),
        .drag_valid_state_actions = StateActionList::init(),
        .drag_invalid_state_actions = StateActionList::init(),
    };
}

bool Draggable::handlePressed(Vec2 point) {
    if (!interactable.is_handling_events) {
        return false;
    }
    static_cast<void>(interactable.handlePressed(point));
    is_dragging = true;
    is_active = true;
    drag_state = DragState::normal;
    return true;
}

bool Draggable::handleReleased(Vec2 point) {
    if (!is_dragging) {
        return false;
    }
    is_dragging = false;
    is_active = false;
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
    switch (drag_state) {
        case DragState::normal: return InteractableState::drag_normal;
        case DragState::valid: return InteractableState::drag_valid;
        case DragState::invalid: return InteractableState::drag_invalid;
    }
    contractStop("switch on corrupt value");
}

DropTarget DropTarget::init() noexcept {
    return DropTarget{
        .drop_state = DropState::normal,
        .drop_valid_state_actions = StateActionList::init(),
        .drop_invalid_state_actions = StateActionList::init(),
        .on_drop_action = {},
    };
}

void DropTarget::handleDropHoverStart(std::int64_t /*ignored*/) noexcept { drop_state = DropState::valid; }

void DropTarget::handleDropHoverEnd() noexcept { drop_state = DropState::normal; }

Dropdown Dropdown::init(std::uint64_t element_id) noexcept {
    return Dropdown{
        .interactable = Interactable::init(element_id),
        .value = 0,
        .content_entity = 0,
        .expanded_parent_id = 0,
        .expand_on_hover = false,
        .wait_time = 0.3f,
        .collapse_on_outside_click = true,
        .is_expanded = false,
        .delay_timer = 0,
        .expanded_by_click = false,
        .text_entity = 0,
        .icon_entity = 0,
        .expanded_state_actions = StateActionList::init(),
        .expanded_action = {},
        .collapsed_action = {},
        .option_selected_action = {},
    };
}

void Dropdown::selectOption(std::uint64_t option_id) noexcept {
    value = option_id;
    collapse();
}

}  // namespace zelvo::ui
