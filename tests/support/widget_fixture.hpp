// Helpers for the widget tests: recording callbacks that keep a copy of the
// widget as each callback saw it, and the fields of the widget records as
// tuples, so that a record is compared with one expectation and a failure
// prints every field. Beside each list a check stops the build when the
// record has a field the list leaves out.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <ostream>
#include <span>
#include <tuple>

#include "field_count.hpp"
#include "zelvo_ui_dragdrop.hpp"
#include "zelvo_ui_interactable.hpp"

namespace zelvo::ui {

// The enumerations by number in failure messages (GoogleTest would print
// their bytes).
inline void PrintTo(InteractableState state, std::ostream* os) { *os << static_cast<int>(state); }
inline void PrintTo(DragState state, std::ostream* os) { *os << static_cast<int>(state); }
inline void PrintTo(DropState state, std::ostream* os) { *os << static_cast<int>(state); }

}  // namespace zelvo::ui

namespace zelvo::ui::test {

enum class Callback : std::uint8_t { hover_start, hover_end, pressed, released };

/// Installs recording callbacks in an interactable and logs every call with
/// a copy of `Widget` (the interactable itself or the record that holds it)
/// taken as the callback runs. Callbacks are plain functions, so the log is
/// static: one per widget type, emptied by `watch`.
template <class Widget>
class CallbackLog {
public:
    struct Call {
        Callback which;
        std::uint64_t element_id;
        Vec2 point;
        Widget seen;
    };

    /// Runs after a call is recorded, e.g. to call back into the widget.
    using Reentry = void (*)(Widget& widget, Callback which);

    static void watch(Widget& widget, Interactable& interactable) {
        interactable.hover_start_callback = record<Callback::hover_start>;
        interactable.hover_end_callback = record<Callback::hover_end>;
        interactable.pressed_callback = record<Callback::pressed>;
        interactable.released_callback = record<Callback::released>;
        watched_ = &widget;
        reentry_ = nullptr;
        clear();
    }
    static void unwatch() noexcept { watched_ = nullptr; }
    static void onCall(Reentry reentry) noexcept { reentry_ = reentry; }
    static void clear() noexcept { count_ = 0; }

    [[nodiscard]] static std::span<const Call> calls() noexcept { return {calls_.data(), count_}; }

private:
    template <Callback which>
    static void record(std::uint64_t element_id, Vec2 point) {
        ASSERT_NE(watched_, nullptr);
        ASSERT_LT(count_, calls_.size());
        calls_[count_++] = Call{which, element_id, point, *watched_};
        if (reentry_ != nullptr) {
            reentry_(*watched_, which);
        }
    }

    static inline std::array<Call, 8> calls_{};
    static inline std::size_t count_ = 0;
    static inline Widget* watched_ = nullptr;
    static inline Reentry reentry_ = nullptr;
};

/// Every field in declaration order; a point as its two coordinates and a
/// state action list as its count.
inline auto fieldsOf(const Interactable& w) {
    return std::tuple{w.element_id,
                      w.state,
                      w.is_hover,
                      w.is_pressed,
                      w.is_handling_events,
                      w.is_handling_multi_touch,
                      w.is_auto_activation_enabled,
                      w.pressed_point.x,
                      w.pressed_point.y,
                      w.pressed_multi_touch_index,
                      w.hover_state_actions.count,
                      w.pressed_state_actions.count,
                      w.disabled_state_actions.count,
                      w.hover_start_callback,
                      w.hover_end_callback,
                      w.pressed_callback,
                      w.released_callback,
                      w.hover_start_action,
                      w.hover_end_action,
                      w.pressed_action,
                      w.released_action,
                      w.outside_released_action};
}
// One entry per field, but two for the point.
static_assert(std::tuple_size_v<decltype(fieldsOf(Interactable{}))> == fieldCount<Interactable>() + 1,
              "fieldsOf(Interactable) leaves out a field of Interactable");

inline auto fieldsOf(const Draggable& d) {
    return std::tuple{fieldsOf(d.interactable),
                      d.drag_state,
                      d.is_dragging,
                      d.is_active,
                      d.hover_drop_target,
                      d.is_proxy_for,
                      d.can_drop_on_any_canvas,
                      d.drag_normal_state_actions.count,
                      d.drag_valid_state_actions.count,
                      d.drag_invalid_state_actions.count};
}
static_assert(std::tuple_size_v<decltype(fieldsOf(Draggable{}))> == fieldCount<Draggable>(),
              "fieldsOf(Draggable) leaves out a field of Draggable");

inline auto fieldsOf(const DropTarget& t) {
    return std::tuple{t.drop_state, t.drop_valid_state_actions.count, t.drop_invalid_state_actions.count,
                      t.on_drop_action};
}
static_assert(std::tuple_size_v<decltype(fieldsOf(DropTarget{}))> == fieldCount<DropTarget>(),
              "fieldsOf(DropTarget) leaves out a field of DropTarget");

inline auto fieldsOf(const Dropdown& d) {
    return std::tuple{fieldsOf(d.interactable),
                      d.value,
                      d.content_entity,
                      d.expanded_parent_id,
                      d.expand_on_hover,
                      d.wait_time,
                      d.collapse_on_outside_click,
                      d.is_expanded,
                      d.delay_timer,
                      d.expanded_by_click,
                      d.text_entity,
                      d.icon_entity,
                      d.expanded_state_actions.count,
                      d.expanded_action,
                      d.collapsed_action,
                      d.option_selected_action};
}
static_assert(std::tuple_size_v<decltype(fieldsOf(Dropdown{}))> == fieldCount<Dropdown>(),
              "fieldsOf(Dropdown) leaves out a field of Dropdown");

inline auto fieldsOf(const Mask& m) {
    return std::tuple{m.is_masking_enabled, m.use_alpha_test, m.draw_behind, m.draw_in_front};
}
static_assert(std::tuple_size_v<decltype(fieldsOf(Mask{}))> == fieldCount<Mask>(),
              "fieldsOf(Mask) leaves out a field of Mask");

}  // namespace zelvo::ui::test
