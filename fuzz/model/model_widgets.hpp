// Reference model: widget states, state action lists, the interactable, the
// draggable and drop target, the dropdown and the mask, as they are defined.
//
// The model uses the library's records and value types (the enumerations,
// Vec2, Color, the state actions, StateActionList and the widget records)
// as plain data and calls none of their operations: every default is
// written out here and every operation is the model's own. Beside each
// init a check stops the build when the record gains a field: the init
// writes each field once, and the count there is the number of its writes.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string_view>
#include <utility>
#include <variant>

#include "field_count.hpp"
#include "zelvo_ui_canvas.hpp"
#include "zelvo_ui_dragdrop.hpp"
#include "zelvo_ui_interactable.hpp"

namespace zelvo::ui::model {

// This stops like the canvas model does, printing the message and then aborting.
[[noreturn]] inline void widgetStop(const char* message) {
    std::fprintf(stderr, "model: %s\n", message);
    std::abort();
}

// ---- states and state action lists ------------------------------------------

inline ElementState toElementState(InteractableState state) {
    // The drag, drop and expanded states have no element counterpart, so each of them maps to
    // normal.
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
    widgetStop("switch on corrupt value");
}

// Each list holds at most this many actions, and add ignores any action beyond it.
inline constexpr std::uint32_t kListCapacity = 8;

/// Count 0 and every slot all zero: a colour action for target 0, channels 0.
inline StateActionList emptyList() {
    // All eight slots are filled, so the slots past count hold a fixed value rather than whatever
    // the record would default to.
    StateActionList list;
    ColorAction zero;
    zero.target_id = 0;
    zero.color.r = 0;
    zero.color.g = 0;
    zero.color.b = 0;
    zero.color.a = 0;
    for (std::uint32_t i = 0; i < kListCapacity; ++i) {
        list.actions[i] = StateAction(std::in_place_index<0>, zero);
    }
    list.count = 0;
    return list;
}

// When the list is full, the action is dropped silently and count stays at 8.
inline void add(StateActionList& list, const StateAction& action) {
    if (list.count >= kListCapacity) {
        return;
    }
    list.actions[list.count] = action;
    list.count = list.count + 1;
}

// A count above capacity stops the model. Otherwise the view covers exactly the first count slots.
inline std::span<const StateAction> items(const StateActionList& list) {
    if (list.count > kListCapacity) {
        widgetStop("index out of bounds");
    }
    return std::span<const StateAction>(list.actions.data(), list.count);
}

// ---- interactable -------------------------------------------------------------

/// The model's own no-op: a record built by the model holds this one, and
/// the harness maps it onto the library's `noopActionCallback`.
inline void noopCallback(std::uint64_t /*element_id*/, Vec2 /*point*/) {}

// Each field is set explicitly, and none is left to the record's own defaults. Events are handled,
// auto activation is on, and each callback is the model's no-op.
inline Interactable initInteractable(std::uint64_t element_id) {
    Interactable widget;
    widget.element_id = element_id;
    widget.state = InteractableState::normal;
    widget.is_hover = false;
    widget.is_pressed = false;
    widget.is_handling_events = true;
    widget.is_handling_multi_touch = false;
    widget.is_auto_activation_enabled = true;
    widget.pressed_point.x = 0;
    widget.pressed_point.y = 0;
    widget.pressed_multi_touch_index = -1;
    widget.hover_state_actions = emptyList();
    widget.pressed_state_actions = emptyList();
    widget.disabled_state_actions = emptyList();
    widget.hover_start_callback = noopCallback;
    widget.hover_end_callback = noopCallback;
    widget.pressed_callback = noopCallback;
    widget.released_callback = noopCallback;
    widget.hover_start_action = std::string_view();
    widget.hover_end_action = std::string_view();
    widget.pressed_action = std::string_view();
    widget.released_action = std::string_view();
    widget.outside_released_action = std::string_view();
    return widget;
}
static_assert(test::fieldCount<Interactable>() == 21,
              "initInteractable does not write a field of Interactable");

// Priority runs disabled, then pressed, then hover, then normal. Example: a widget that is pressed
// while hovered reports pressed, and a disabled one reports disabled whatever its flags.
inline InteractableState computeState(const Interactable& widget) {
    if (!widget.is_handling_events) {
        return InteractableState::disabled;
    }
    if (widget.is_pressed) {
        return InteractableState::pressed;
    }
    if (widget.is_hover) {
        return InteractableState::hover;
    }
    return InteractableState::normal;
}

/// Selects the list of `new_state` and drops the selection.
inline void applyStateActions(const Interactable& widget, InteractableState new_state) {
    // No action is carried out. The only effect is the bounds check in items, which stops if a
    // count exceeds 8.
    switch (new_state) {
        case InteractableState::hover: static_cast<void>(items(widget.hover_state_actions)); return;
        case InteractableState::pressed: static_cast<void>(items(widget.pressed_state_actions)); return;
        case InteractableState::disabled: static_cast<void>(items(widget.disabled_state_actions)); return;
        case InteractableState::normal:
        case InteractableState::drag_normal:
        case InteractableState::drag_valid:
        case InteractableState::drag_invalid:
        case InteractableState::expanded:
        case InteractableState::drop_valid:
        case InteractableState::drop_invalid: return;
    }
    widgetStop("switch on corrupt value");
}

// There is no enabled check here. While disabled, is_hover is still set but computeState keeps the
// state at disabled. The callback receives pressed_point, not a hover position.
inline void handleHoverStart(Interactable& widget) {
    widget.is_hover = true;
    widget.state = computeState(widget);
    applyStateActions(widget, widget.state);
    widget.hover_start_callback(widget.element_id, widget.pressed_point);
}

inline void handleHoverEnd(Interactable& widget) {
    widget.is_hover = false;
    widget.state = computeState(widget);
    applyStateActions(widget, widget.state);
    widget.hover_end_callback(widget.element_id, widget.pressed_point);
}

// A disabled widget refuses the press and changes nothing. Otherwise the point is recorded before
// the state is computed and the callback runs.
inline bool handlePressed(Interactable& widget, Vec2 point) {
    if (!widget.is_handling_events) {
        return false;
    }
    widget.is_pressed = true;
    widget.pressed_point = point;
    widget.state = computeState(widget);
    applyStateActions(widget, widget.state);
    widget.pressed_callback(widget.element_id, point);
    return true;
}

// This runs even when nothing was pressed: it clears the flag, recomputes the state and calls the
// callback. The result tells whether a press was actually ended.
inline bool handleReleased(Interactable& widget, Vec2 point) {
    const bool was_pressed = widget.is_pressed;
    widget.is_pressed = false;
    widget.state = computeState(widget);
    applyStateActions(widget, widget.state);
    widget.released_callback(widget.element_id, point);
    return was_pressed;
}

// Both flags are cleared and the state is forced to normal, even while events are off. No callback
// is called.
inline void lostActiveStatus(Interactable& widget) {
    widget.is_pressed = false;
    widget.is_hover = false;
    widget.state = InteractableState::normal;
    applyStateActions(widget, InteractableState::normal);
}

// Disabling clears hover and pressed. Enabling writes normal directly and leaves is_hover and
// is_pressed untouched.
inline void setEnabled(Interactable& widget, bool enabled) {
    widget.is_handling_events = enabled;
    if (!enabled) {
        widget.is_pressed = false;
        widget.is_hover = false;
        widget.state = InteractableState::disabled;
        applyStateActions(widget, InteractableState::disabled);
    } else {
        widget.state = InteractableState::normal;
        applyStateActions(widget, InteractableState::normal);
    }
}

// ---- draggable and drop target ------------------------------------------------

inline Draggable initDraggable(std::uint64_t element_id) {
    // The draggable wraps an interactable built by the same init, so both widgets start from
    // identical defaults.
    Draggable draggable;
    draggable.interactable = initInteractable(element_id);
    draggable.drag_state = DragState::normal;
    draggable.is_dragging = false;
    draggable.is_active = false;
    draggable.hover_drop_target = 0;
    draggable.is_proxy_for = 0;
    draggable.can_drop_on_any_canvas = false;
    draggable.drag_normal_state_actions = emptyList();
    draggable.drag_valid_state_actions = emptyList();
    draggable.drag_invalid_state_actions = emptyList();
    return draggable;
}
static_assert(test::fieldCount<Draggable>() == 10, "initDraggable does not write a field of Draggable");

// A proxy is any draggable whose is_proxy_for is nonzero.
inline bool isProxy(const Draggable& draggable) { return draggable.is_proxy_for != 0; }

// Once the enabled check passes, the inner press cannot refuse, so dragging starts and drag_state
// goes back to normal.
inline bool handlePressed(Draggable& draggable, Vec2 point) {
    if (!draggable.interactable.is_handling_events) {
        return false;
    }
    static_cast<void>(handlePressed(draggable.interactable, point));
    draggable.is_dragging = true;
    draggable.is_active = true;
    draggable.drag_state = DragState::normal;
    return true;
}

// A release counts only while dragging. The drag flags are cleared before the inner release, and
// the hovered drop target is forgotten.
inline bool handleReleased(Draggable& draggable, Vec2 point) {
    if (!draggable.is_dragging) {
        return false;
    }
    draggable.is_dragging = false;
    draggable.is_active = false;
    static_cast<void>(handleReleased(draggable.interactable, point));
    draggable.drag_state = DragState::normal;
    draggable.hover_drop_target = 0;
    return true;
}

// The first three checks match computeState. Where computeState would give normal, this gives the
// state that matches drag_state.
inline InteractableState computeInteractableState(const Draggable& draggable) {
    if (!draggable.interactable.is_handling_events) {
        return InteractableState::disabled;
    }
    if (draggable.interactable.is_pressed) {
        return InteractableState::pressed;
    }
    if (draggable.interactable.is_hover) {
        return InteractableState::hover;
    }
    switch (draggable.drag_state) {
        case DragState::normal: return InteractableState::drag_normal;
        case DragState::valid: return InteractableState::drag_valid;
        case DragState::invalid: return InteractableState::drag_invalid;
    }
    widgetStop("switch on corrupt value");
}

inline DropTarget initDropTarget() {
    DropTarget target;
    target.drop_state = DropState::normal;
    target.drop_valid_state_actions = emptyList();
    target.drop_invalid_state_actions = emptyList();
    target.on_drop_action = std::string_view();
    return target;
}
static_assert(test::fieldCount<DropTarget>() == 4, "initDropTarget does not write a field of DropTarget");

// The second argument is ignored, and any hover start makes the target valid. Nothing here ever
// sets invalid.
inline void handleDropHoverStart(DropTarget& target, std::int64_t /*ignored*/) {
    target.drop_state = DropState::valid;
}

inline void handleDropHoverEnd(DropTarget& target) { target.drop_state = DropState::normal; }

// ---- dropdown and mask ----------------------------------------------------------

inline Dropdown initDropdown(std::uint64_t element_id) {
    // wait_time is 0.3 and collapse on outside click is on. The widget starts collapsed, with
    // value 0.
    Dropdown dropdown;
    dropdown.interactable = initInteractable(element_id);
    dropdown.value = 0;
    dropdown.content_entity = 0;
    dropdown.expanded_parent_id = 0;
    dropdown.expand_on_hover = false;
    dropdown.wait_time = 0.3f;
    dropdown.collapse_on_outside_click = true;
    dropdown.is_expanded = false;
    dropdown.delay_timer = 0;
    dropdown.expanded_by_click = false;
    dropdown.text_entity = 0;
    dropdown.icon_entity = 0;
    dropdown.expanded_state_actions = emptyList();
    dropdown.expanded_action = std::string_view();
    dropdown.collapsed_action = std::string_view();
    dropdown.option_selected_action = std::string_view();
    return dropdown;
}
static_assert(test::fieldCount<Dropdown>() == 16, "initDropdown does not write a field of Dropdown");

// Expanding only sets the flag. It runs no actions and starts no timer, and a second expand does
// nothing.
inline void expand(Dropdown& dropdown) {
    if (dropdown.is_expanded) {
        return;
    }
    dropdown.is_expanded = true;
}

inline void collapse(Dropdown& dropdown) {
    if (!dropdown.is_expanded) {
        return;
    }
    dropdown.is_expanded = false;
}

// The value is set even if the dropdown was not expanded, and collapse then does nothing in that
// case.
inline void selectOption(Dropdown& dropdown, std::uint64_t option_id) {
    dropdown.value = option_id;
    collapse(dropdown);
}

// Masking is on by default and draws in front, not behind, with no alpha test.
inline Mask initMask() {
    Mask mask;
    mask.is_masking_enabled = true;
    mask.use_alpha_test = false;
    mask.draw_behind = false;
    mask.draw_in_front = true;
    return mask;
}
static_assert(test::fieldCount<Mask>() == 4, "initMask does not write a field of Mask");

}  // namespace zelvo::ui::model
