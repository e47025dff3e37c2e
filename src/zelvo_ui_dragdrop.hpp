// Draggables, drop targets, dropdowns and masks.
//
// The host drives all of them: it finds the drop target under a dragged
// item, writes its id and verdict into the draggable, and calls the drop
// target's hover operations. Nothing here calls the canvas.
#pragma once

#include <cstdint>
#include <string_view>

#include "zelvo_ui_interactable.hpp"
#include "zelvo_ui_transform.hpp"

namespace zelvo::ui {

/// The host's drop verdict for the place a draggable is over.
enum class DragState : std::uint8_t { normal, valid, invalid };

/// A drop target's state towards a drag over it.
enum class DropState : std::uint8_t { normal, valid, invalid };

/// A drag source. A handled press starts a drag, the next release ends it;
/// both are forwarded to `interactable`, whose callbacks are the only calls
/// out. The drag state action lists are stored for the host.
struct Draggable {
    Interactable interactable;
    /// Written by the host during a drag; reset to `normal` by every handled
    /// press and by the release that ends the drag.
    DragState drag_state = DragState::normal;
    bool is_dragging = false;
    /// Follows `is_dragging`; for the host.
    bool is_active = false;
    /// Written by the host; 0 = over no drop target. Reset when a drag ends.
    std::uint64_t hover_drop_target = 0;
    /// 0 = not a proxy; otherwise the id of what this draggable stands in for.
    std::uint64_t is_proxy_for = 0;
    bool can_drop_on_any_canvas = false;
    StateActionList drag_normal_state_actions;
    StateActionList drag_valid_state_actions;
    StateActionList drag_invalid_state_actions;

    /// An idle draggable for `element_id`.
    [[nodiscard]] static Draggable init(std::uint64_t element_id) noexcept;

    [[nodiscard]] bool isProxy() const noexcept { return is_proxy_for != 0; }

    /// Refused (false, nothing changes) while the interactable does not handle
    /// events. Otherwise forwards the press, whose callback runs before the
    /// drag fields change, then starts (or restarts) the drag; answers true.
    bool handlePressed(Vec2 point);

    /// Answers false and forwards nothing unless dragging. Otherwise clears
    /// `is_dragging` and `is_active`, forwards the release, whose callback
    /// still sees the host's `drag_state` and `hover_drop_target`, then
    /// resets those two; answers true. No drop is reported.
    bool handleReleased(Vec2 point);

    /// `disabled`, `pressed` or `hover` as the interactable's flags say,
    /// otherwise the drag state's visual state. Stores nothing. A
    /// `drag_state` outside its three values stops with "switch on corrupt value".
    [[nodiscard]] InteractableState computeInteractableState() const noexcept;
};

/// A place to drop on. Holds no element id; `on_drop_action` is borrowed and
/// stored for the host, as are the two lists.
struct DropTarget {
    /// `invalid` only when the host writes it.
    DropState drop_state = DropState::normal;
    StateActionList drop_valid_state_actions;
    StateActionList drop_invalid_state_actions;
    std::string_view on_drop_action;

    /// A drop target with the defaults above.
    [[nodiscard]] static DropTarget init() noexcept;

    /// `drop_state` becomes `valid`; the argument carries nothing.
    void handleDropHoverStart(std::int64_t ignored) noexcept;
    /// `drop_state` becomes `normal`.
    void handleDropHoverEnd() noexcept;
};

/// A dropdown: an expanded flag and the selected option's id, plus element
/// ids, settings, a state action list and borrowed action names stored for
/// the host. Its operations never touch `interactable`, which the host drives.
struct Dropdown {
    Interactable interactable;
    /// The selected option's id.
    std::uint64_t value = 0;
    std::uint64_t content_entity = 0;
    std::uint64_t expanded_parent_id = 0;
    bool expand_on_hover = false;
    float wait_time = 0.3f;
    bool collapse_on_outside_click = true;
    bool is_expanded = false;
    float delay_timer = 0;
    bool expanded_by_click = false;
    std::uint64_t text_entity = 0;
    std::uint64_t icon_entity = 0;
    StateActionList expanded_state_actions;
    std::string_view expanded_action;
    std::string_view collapsed_action;
    std::string_view option_selected_action;

    /// A collapsed dropdown for `element_id` with nothing selected.
    [[nodiscard]] static Dropdown init(std::uint64_t element_id) noexcept;

    void expand() noexcept { is_expanded = true; }
    void collapse() noexcept { is_expanded = false; }
    /// Stores `option_id` in `value`, then collapses. Reports nothing.
    void selectOption(std::uint64_t option_id) noexcept;
};

/// Mask settings stored for the host; nothing in the layer reads them.
struct Mask {
    bool is_masking_enabled = true;
    bool use_alpha_test = false;
    bool draw_behind = false;
    bool draw_in_front = true;

    [[nodiscard]] static constexpr Mask init() noexcept { return {}; }
};

}  // namespace zelvo::ui
