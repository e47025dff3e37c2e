// The canvas: an element store with ids and parents, the layout pass, the
// hit test and pointer input routing.
#pragma once

#include <cstdint>
#include <expected>
#include <memory_resource>
#include <string_view>
#include <system_error>

#include "zelvo_ui_platform.hpp"
#include "zelvo_ui_transform.hpp"

namespace zelvo::ui {

/// A canvas element's visual state. The canvas itself writes only `normal`,
/// `hover` and `pressed`.
enum class ElementState : std::uint8_t { normal, hover, pressed, disabled, active };

/// One canvas element, held by value in its canvas.
struct UiElement {
    /// Handed out by the canvas at creation. The host may rewrite it like any
    /// other field, also to a value another element holds: lookups take the
    /// first element in storage order that has the id.
    std::uint64_t id = 0;
    /// Borrowed: the caller keeps the text alive as long as the element.
    std::string_view name;
    UiTransform2d transform;
    ElementState state = ElementState::normal;
    bool visible = true;
    bool enabled = true;
    /// False until the host sets it: a new element takes no input.
    bool interactable = false;
    /// Written by the layout pass or by the host; the hit area, and the parent
    /// rectangle of the element's children.
    Rect computed_rect;
    /// Stored for the host.
    std::int32_t draw_order = 0;
    /// 0 = laid out against the viewport.
    std::uint64_t parent_id = 0;
    /// Stored for the host.
    std::uint64_t user_data = 0;

    /// `id` and `name`; every other field keeps the default written above.
    [[nodiscard]] static UiElement init(std::uint64_t id, std::string_view name) noexcept;

    /// Whether `point` lies on this element and the element takes input:
    /// visible, enabled and interactable, and inside `computed_rect` with all
    /// four edges inclusive. NaN never hits.
    [[nodiscard]] bool hitTest(Vec2 point) const noexcept {
        if (!visible || !enabled || !interactable) {
            return false;
        }
        return point.x >= computed_rect.left && point.x <= computed_rect.right &&
               point.y >= computed_rect.top && point.y <= computed_rect.bottom;
    }
};

/// The kind of an input event; only the three mouse kinds have an effect.
enum class InputEventType : std::uint8_t {
    mouse_move,
    mouse_down,
    mouse_up,
    key_down,
    key_up,
    scroll,
    touch
};

/// One input event, filled in field by field by the host.
struct InputEvent {
    InputEventType event_type = InputEventType::mouse_move;
    /// Canvas coordinates; read by `mouse_move` and `mouse_up` only.
    Vec2 position;
    /// Carried for the host.
    std::uint32_t button = 0;
    /// Carried for the host.
    std::uint32_t key = 0;
    /// Carried for the host.
    double delta = 0;
};

/// The owner of one set of elements, in creation order.
///
/// Creates hand ids out from `next_id` upward (a failed create uses its id
/// up). The host may write any field at any time, `next_id` and every
/// element's `id` and `parent_id` included, so ids may come out of order,
/// repeat, be 0 or lie above `next_id`. The canvas keeps no index or cache
/// of ids, parents or rectangles: the next lookup and the next layout pass
/// see every such write.
struct UiCanvas {
    GrowableArray<UiElement> elements;
    /// The parent rectangle of every element whose parent is 0 or names no element.
    Rect viewport;
    /// The id the next create hands out; creates only ever raise it.
    std::uint64_t next_id = 1;
    /// Maintained by `handleInput`; 0 = none.
    std::uint64_t hovered_id = 0;
    /// Maintained by `handleInput`; 0 = none.
    std::uint64_t pressed_id = 0;
    /// Stored for the host; the element array holds its own copy. Must
    /// outlive the canvas.
    std::pmr::memory_resource* allocator = nullptr;

    /// An empty canvas over `viewport`. Allocates nothing.
    [[nodiscard]] static UiCanvas init(std::pmr::memory_resource* allocator, Rect viewport) noexcept;
    /// Releases the element storage. Names are borrowed and not freed.
    void deinit() noexcept;

    /// Creates an element; the first element of an empty canvas is top-level,
    /// every later one is a child of element 1. Returns its id, or
    /// `std::errc::not_enough_memory` with the canvas unchanged but for the
    /// id, which is used up. Stops with "integer overflow" when `next_id` is
    /// the largest id. `name` is borrowed.
    [[nodiscard]] std::expected<std::uint64_t, std::errc> createElement(std::string_view name);
    /// Creates an element with the given parent (not validated: 0 or an id
    /// that names no element lays it out against the viewport).
    [[nodiscard]] std::expected<std::uint64_t, std::errc> createChild(std::uint64_t parent_id,
                                                                      std::string_view name);

    /// The first element in storage order whose id is `id`, or nullptr: a
    /// linear scan from the oldest element, one id compared per element. A
    /// host that touches many elements walks `elements` directly instead. The
    /// pointer stays valid until the next create on this canvas or its
    /// `deinit`: growth may move the storage.
    [[nodiscard]] UiElement* findElement(std::uint64_t id) noexcept;
    [[nodiscard]] const UiElement* findElement(std::uint64_t id) const noexcept;

    [[nodiscard]] std::uint64_t size() const noexcept { return elements.size(); }

    /// One layout pass in storage order: each element's `computed_rect` from
    /// its transform inside the current `computed_rect` of the element
    /// `findElement(parent_id)` gives, or the viewport when `parent_id` is 0
    /// or names no element. A parent stored after its child reaches the child
    /// in the next pass. Allocates nothing. While ids stand strictly
    /// ascending, as creates leave them, a parent costs a subtraction (a short
    /// search where ids have gaps); once the host has put them out of order,
    /// a parent not found among the ascending ids before the break costs a
    /// scan of the rest.
    void updateLayout() noexcept;

    /// Routes one event; answers whether it was consumed. Only `mouse_move`,
    /// `mouse_down` and `mouse_up` have an effect; a value outside
    /// `InputEventType` stops with "switch on corrupt value".
    bool handleInput(InputEvent event) noexcept;

private:
    std::expected<std::uint64_t, std::errc> appendElement(UiElement element);
};

}  // namespace zelvo::ui
