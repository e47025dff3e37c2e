// Widget states, state action lists and the interactable state machine.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <variant>

// The canvas header for `ElementState`, the result of `toElementState`; the
// widgets never call the canvas.
#include "zelvo_ui_canvas.hpp"
#include "zelvo_ui_draw.hpp"
#include "zelvo_ui_transform.hpp"

namespace zelvo::ui {

/// A widget's visual state. The interactable stores only the first four; the
/// three drag values come from `Draggable::computeInteractableState`; the
/// last three are for hosts.
enum class InteractableState : std::uint8_t {
    normal,
    hover,
    pressed,
    disabled,
    drag_normal,
    drag_valid,
    drag_invalid,
    expanded,
    drop_valid,
    drop_invalid,
};

/// The element state a widget state shows as: the first four map to the
/// element state of the same name, every other value to `normal` (never
/// `active`). A value outside the ten stops with "switch on corrupt value".
[[nodiscard]] ElementState toElementState(InteractableState state) noexcept;

/// State action payloads. Each is aimed at the canvas element `target_id`,
/// which nothing checks against a canvas.
struct ColorAction {
    std::uint64_t target_id = 0;
    Color color;
};

struct AlphaAction {
    std::uint64_t target_id = 0;
    float alpha = 0;
};

/// `sprite_path` is borrowed: the caller keeps the text alive as long as the action.
struct SpriteAction {
    std::uint64_t target_id = 0;
    std::string_view sprite_path;
    std::uint32_t cell_index = 0;
};

/// `font_path` is borrowed: the caller keeps the text alive as long as the action.
struct FontAction {
    std::uint64_t target_id = 0;
    std::string_view font_path;
    std::uint32_t effect_index = 0;
};

struct VisibilityAction {
    std::uint64_t target_id = 0;
    bool visible = false;
};

struct ProjectiveTransformAction {
    std::uint64_t target_id = 0;
    std::array<std::array<float, 3>, 3> m{};
};

/// One visual change aimed at a canvas element. A default-constructed action
/// is a colour action for target 0 with all four channels 0.
using StateAction = std::variant<ColorAction, AlphaAction, SpriteAction, FontAction, VisibilityAction,
                                 ProjectiveTransformAction>;

/// The kind of a state action, in the order of the variant's alternatives.
enum class StateActionKind : std::uint8_t { color, alpha, sprite, font, visibility, projective_transform };

[[nodiscard]] constexpr StateActionKind kind(const StateAction& action) noexcept {
    return static_cast<StateActionKind>(action.index());
}

/// At most eight state actions, held inline; never allocates.
struct StateActionList {
    static constexpr std::uint32_t capacity = 8;

    /// Slots at or beyond `count` are never read.
    std::array<StateAction, capacity> actions{};
    /// Written only by `add`; a host that writes it past 8 breaks `items`.
    std::uint32_t count = 0;

    /// An empty list.
    [[nodiscard]] static constexpr StateActionList init() noexcept { return {}; }

    /// Appends a copy of `action`; a full list drops it without a trace.
    void add(const StateAction& action) noexcept;

    /// The first `count` actions, in the order they were added. The view
    /// points into this list: it stays valid while the list is neither
    /// changed nor moved. Stops with an index-out-of-bounds message when
    /// `count` exceeds 8.
    [[nodiscard]] std::span<const StateAction> items() const noexcept;
};

/// The shape of an interactable's callbacks: the widget's element id and a point.
using ActionCallback = void (*)(std::uint64_t element_id, Vec2 point);

/// The default of every callback; does nothing.
void noopActionCallback(std::uint64_t element_id, Vec2 point) noexcept;

/// The hover and press state machine of one widget, named by its canvas
/// element. Every handler updates the flags, then `state`, then selects the
/// state actions of that state, and calls its callback last, so a callback
/// sees the finished record. Handlers that call back are not `noexcept`: an
/// exception from the host's callback leaves a consistent record behind.
/// The action names are borrowed and never read by the layer.
struct Interactable {
    std::uint64_t element_id = 0;
    /// The state last stored by a handler; may differ from `computeState()`.
    InteractableState state = InteractableState::normal;
    bool is_hover = false;
    bool is_pressed = false;
    bool is_handling_events = true;
    bool is_handling_multi_touch = false;
    bool is_auto_activation_enabled = true;
    /// Written only by an accepted press; both hover callbacks receive it.
    Vec2 pressed_point;
    std::int32_t pressed_multi_touch_index = -1;
    StateActionList hover_state_actions;
    StateActionList pressed_state_actions;
    StateActionList disabled_state_actions;
    /// Called without a check: replace a callback, never clear it.
    ActionCallback hover_start_callback = noopActionCallback;
    ActionCallback hover_end_callback = noopActionCallback;
    ActionCallback pressed_callback = noopActionCallback;
    ActionCallback released_callback = noopActionCallback;
    std::string_view hover_start_action;
    std::string_view hover_end_action;
    std::string_view pressed_action;
    std::string_view released_action;
    std::string_view outside_released_action;

    /// A widget for `element_id` with every other field at its default above:
    /// state `normal`, handling events, neither hovered nor pressed.
    [[nodiscard]] static Interactable init(std::uint64_t element_id) noexcept;

    /// `disabled` when not handling events, else `pressed`, else `hover`, else `normal`.
    [[nodiscard]] InteractableState computeState() const noexcept;

    /// Selects the action list of `new_state` (hover, pressed, disabled; none
    /// for the other seven) through `StateActionList::items` and drops it.
    /// A value outside the ten stops with "switch on corrupt value".
    void applyStateActions(InteractableState new_state) const noexcept;

    /// Sets `is_hover`; calls `hover_start_callback(element_id, pressed_point)`.
    void handleHoverStart();
    /// Clears `is_hover`; calls `hover_end_callback(element_id, pressed_point)`.
    void handleHoverEnd();
    /// Refused (false, nothing changes) while not handling events; otherwise
    /// sets `is_pressed` and `pressed_point`, calls `pressed_callback(element_id,
    /// point)` and answers true.
    bool handlePressed(Vec2 point);
    /// Clears `is_pressed`, calls `released_callback(element_id, point)` on
    /// every release and answers whether the widget was pressed on entry.
    bool handleReleased(Vec2 point);
    /// Clears both flags and stores `normal`, even while disabled. No callback.
    void lostActiveStatus() noexcept;
    /// Disabling clears both flags and stores `disabled`; enabling stores
    /// `normal` without looking at the flags. No callback.
    void setEnabled(bool enabled) noexcept;
};

}  // namespace zelvo::ui
