/*
 * Implements the interactable state machine and its state action lists. Each handler sets its
 * flags, stores a state (computed, or fixed as in `lostActiveStatus` and `setEnabled`), passes it
 * to `applyStateActions` and only then calls out. `applyStateActions` goes through
 * `selectStateActions` to `StateActionList::items`, so a list with a corrupt count stops even
 * though the actions are dropped. `toElementState` maps widget states onto canvas element states.
 */
#include "zelvo_ui_interactable.hpp"

#include "zelvo_ui_platform.hpp"

namespace zelvo::ui {

namespace {

// Only hover, pressed and disabled own a list; the other seven give an empty span, so their lists
// are never checked.
std::span<const StateAction> selectStateActions(const Interactable& widget,
                                                InteractableState state) noexcept {
    switch (state) {
        case InteractableState::hover: return widget.hover_state_actions.items();
        case InteractableState::pressed: return widget.pressed_state_actions.items();
        case InteractableState::disabled: return widget.disabled_state_actions.items();
        case InteractableState::normal:
        case InteractableState::drag_normal:
        case InteractableState::drag_valid:
        case InteractableState::drag_invalid:
        case InteractableState::expanded:
        case InteractableState::drop_valid:
        case InteractableState::drop_invalid: return {};
    }
    // Every named case returns, so only a value outside the ten enumerators gets here.
    contractStop("switch on corrupt value");
}

}  // namespace

ElementState toElementState(InteractableState state) noexcept {
    switch (state) {
        case InteractableState::normal: return ElementState::normal;
        case InteractableState::hover: return ElementState::hover;
        case InteractableState::pressed: return ElementState::pressed;
        case InteractableState::disabled: return ElementState::disabled;
        case InteractableState::drag_normal:
        case InteractableState::drag_valid:
        case InteractableState::drag_invalid:
        case InteractableState::expanded:
        case InteractableState::drop_valid:
        case InteractableState::drop_invalid: return ElementState::normal;
    }
    contractStop("switch on corrupt value");
}

void StateActionList::add(const StateAction& action) noexcept {
    // `>=`, not `==`: a host may have written a larger count.
    if (count >= capacity) {
        return;
    }
    // Here `count` is 0..7, so the slot is inside the array.
    actions[count] = action;
    ++count;
}

std::span<const StateAction> StateActionList::items() const noexcept {
    // A count past 8 would make the span run beyond the array; for example, a count of 9 stops
    // here instead.
    if (count > capacity) {
        indexOutOfBounds(count, capacity);
    }
    return {actions.data(), count};
}

void noopActionCallback(std::uint64_t /*element_id*/, Vec2 /*point*/) noexcept {}

Interactable Interactable::init(std::uint64_t element_id) noexcept {
    // Every other field keeps the initialiser it has in the header.
    Interactable widget;
    widget.element_id = element_id;
    return widget;
}

InteractableState Interactable::computeState() const noexcept {
    // The order sets the precedence: a disabled widget with a stale `is_pressed` still reads
    // `disabled`, and pressed while hovered reads `pressed`.
    if (!is_handling_events) {
        return InteractableState::disabled;
    }
    if (is_pressed) {
        return InteractableState::pressed;
    }
    if (is_hover) {
        return InteractableState::hover;
    }
    return InteractableState::normal;
}

void Interactable::applyStateActions(InteractableState new_state) const noexcept {
    // Carrying the actions to their targets is the host's business; the
    // selection still runs so that a corrupt list stops here.
    static_cast<void>(selectStateActions(*this, new_state));
}

void Interactable::handleHoverStart() {
    is_hover = true;
    state = computeState();
    applyStateActions(state);
    // The point passed is the last accepted press (or the default before any press), not where the
    // hover happened.
    hover_start_callback(element_id, pressed_point);
}

void Interactable::handleHoverEnd() {
    is_hover = false;
    state = computeState();
    applyStateActions(state);
    hover_end_callback(element_id, pressed_point);
}

bool Interactable::handlePressed(Vec2 point) {
    if (!is_handling_events) {
        return false;
    }
    is_pressed = true;
    pressed_point = point;
    state = computeState();
    applyStateActions(state);
    pressed_callback(element_id, point);
    return true;
}

bool Interactable::handleReleased(Vec2 point) {
    // Read before the callback, which may press this widget again.
    const bool was_pressed = is_pressed;
    // No check on `is_handling_events`: a disabled or never-pressed widget still clears the flag,
    // calls back and answers false.
    is_pressed = false;
    state = computeState();
    applyStateActions(state);
    released_callback(element_id, point);
    return was_pressed;
}

void Interactable::lostActiveStatus() noexcept {
    is_pressed = false;
    is_hover = false;
    // `normal` is stored directly, so a disabled widget reads `normal` here while `computeState`
    // still answers `disabled`.
    state = InteractableState::normal;
    applyStateActions(state);
}

void Interactable::setEnabled(bool enabled) noexcept {
    is_handling_events = enabled;
    if (!enabled) {
        is_pressed = false;
        is_hover = false;
        state = InteractableState::disabled;
    } else {
        // Flags left set while enabled are not consulted: a hovered widget re-enabled reads
        // `normal` until its next handler.
        state = InteractableState::normal;
    }
    applyStateActions(state);
}

}  // namespace zelvo::ui
