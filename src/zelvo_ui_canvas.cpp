#include "zelvo_ui_canvas.hpp"

#include <algorithm>
#include <limits>

namespace zelvo::ui {

UiElement UiElement::init(std::uint64_t id, std::string_view name) noexcept {
    return UiElement{
        .id = id,
        .name = name,
        .transform = UiTransform2d::initDefault(),
        .state = ElementState::normal,
        .visible = true,
        .enabled = true,
        .interactable = false,
        .computed_rect = Rect::init(0, 0, 0, 0),
        .draw_order = 0,
        .parent_id = 0,
        .user_data = 0,
    };
}

UiCanvas UiCanvas::init(std::pmr::memory_resource* allocator, Rect viewport) noexcept {
    UiCanvas canvas;
    canvas.elements = GrowableArray<UiElement>(allocator);
    canvas.viewport = viewport;
    canvas.next_id = 1;
    canvas.hovered_id = 0;
    canvas.pressed_id = 0;
    canvas.allocator = allocator;
    return canvas;
}

void UiCanvas::deinit() noexcept { elements.release(); }

std::expected<std::uint64_t, std::errc> UiCanvas::appendElement(UiElement element) {
    if (auto appended = elements.append(element); !appended) {
        return std::unexpected(appended.error());
    }
    return element.id;
}

namespace {

std::uint64_t drawId(std::uint64_t& next_id) noexcept {
    const std::uint64_t id = next_id;
    if (id == std::numeric_limits<std::uint64_t>::max()) {
        contractStop("integer overflow");
    }
    next_id = id + 1;
    return id;
}

}  // namespace

std::expected<std::uint64_t, std::errc> UiCanvas::createElement(std::string_view name) {
    UiElement element = UiElement::init(drawId(next_id), name);
    // The rule looks at the count only: element 1 is the root of every later
    // element, whether or not it exists.
    if (!elements.empty()) {
        element.parent_id = 1;
    }
    return appendElement(element);
}

std::expected<std::uint64_t, std::errc> UiCanvas::createChild(std::uint64_t parent_id,
                                                              std::string_view name) {
    UiElement element = UiElement::init(drawId(next_id), name);
    element.parent_id = parent_id;
    return appendElement(element);
}

namespace {

// Ids are distinct integers in ascending storage order, so the element with
// id `id` can only stand where the ids before and after it leave room:
// ids[i] >= ids[0] + i and ids[i] <= ids[n-1] - (n-1-i). With no gaps in the
// ids (no failed create) that window is one slot; every gap widens it by one.
// Inside a wide window ids still grow nearly linearly with the index, so the
// search alternates interpolation steps (few probes on such data) with
// bisection steps (never more than twice the probes of a binary search).
UiElement* lookup(UiElement* items, std::uint64_t count, std::uint64_t id) noexcept {
    if (count == 0) {
        return nullptr;
    }
    const std::uint64_t first_id = items[0].id;
    const std::uint64_t last_id = items[count - 1].id;
    if (id < first_id || id > last_id) {
        return nullptr;
    }
    const std::uint64_t above_first = id - first_id;
    const std::uint64_t below_last = last_id - id;
    std::uint64_t hi = above_first < count - 1 ? above_first : count - 1;
    std::uint64_t lo = below_last < count - 1 ? count - 1 - below_last : 0;
    if (lo > hi) {
        return nullptr;  // only when the host broke the ascending order of ids
    }
    if (items[hi].id == id) {
        return items + hi;
    }
    if (items[lo].id == id) {
        return items + lo;
    }
    // From here on ids[lo] < id < ids[hi] (for ascending ids), so the probe
    // always lies strictly inside the window.
    bool interpolate = true;
    while (hi - lo > 1) {
        std::uint64_t mid = lo + (hi - lo) / 2;
        if (interpolate) {
            const double fraction = static_cast<double>(id - items[lo].id) /
                                    static_cast<double>(items[hi].id - items[lo].id);
            std::uint64_t step = 1;
            if (fraction >= 1) {
                step = hi - lo - 1;
            } else if (fraction > 0) {  // also keeps NaN out of the conversion
                step = std::clamp<std::uint64_t>(
                    static_cast<std::uint64_t>(fraction * static_cast<double>(hi - lo)), 1, hi - lo - 1);
            }
            mid = lo + step;
        }
        interpolate = !interpolate;
        const std::uint64_t mid_id = items[mid].id;
        if (mid_id == id) {
            return items + mid;
        }
        if (mid_id < id) {
            lo = mid;
        } else {
            hi = mid;
        }
    }
    return nullptr;
}

}  // namespace

UiElement* UiCanvas::findElement(std::uint64_t id) noexcept {
    return lookup(elements.data(), elements.size(), id);
}

const UiElement* UiCanvas::findElement(std::uint64_t id) const noexcept {
    return lookup(const_cast<UiElement*>(elements.data()), elements.size(), id);
}

void UiCanvas::updateLayout() noexcept {
    UiElement* const items = elements.data();
    const std::uint64_t count = elements.size();
    // Parents of a tree lie anywhere in the array: ask for the parent of an
    // element a few places ahead while this one is computed, at the slot
    // where its id stands when the ids have no gaps.
    constexpr std::uint64_t prefetch_distance = 8;
    const std::uint64_t first_id = count != 0 ? items[0].id : 0;
    for (std::uint64_t i = 0; i < count; ++i) {
        if (i + prefetch_distance < count) {
            const std::uint64_t ahead = items[i + prefetch_distance].parent_id - first_id;
            if (ahead < count) {
                const UiElement* guess = items + ahead;
                __builtin_prefetch(&guess->id);
                __builtin_prefetch(&guess->computed_rect);
            }
        }
        UiElement& element = items[i];
        Rect parent_rect = viewport;
        if (element.parent_id != 0) {
            if (const UiElement* parent = lookup(items, count, element.parent_id)) {
                // Read whole before the store: a parent may be the element itself.
                parent_rect = parent->computed_rect;
            }
        }
        element.computed_rect = element.transform.computeLocalRect(parent_rect);
    }
}

bool UiCanvas::handleInput(InputEvent event) noexcept {
    switch (event.event_type) {
        case InputEventType::mouse_move: {
            std::uint64_t new_hovered = 0;
            // Search from the back: the most recently created element wins.
            for (std::uint64_t i = elements.size(); i-- > 0;) {
                UiElement& element = elements[i];
                if (element.hitTest(event.position)) {
                    new_hovered = element.id;
                    element.state = ElementState::hover;
                    break;
                }
            }
            if (hovered_id != 0 && hovered_id != new_hovered) {
                if (UiElement* previous = findElement(hovered_id)) {
                    if (previous->state == ElementState::hover) {
                        previous->state = ElementState::normal;
                    }
                }
            }
            hovered_id = new_hovered;
            return new_hovered != 0;
        }
        case InputEventType::mouse_down: {
            if (hovered_id == 0) {
                return false;
            }
            UiElement* hovered = findElement(hovered_id);
            if (hovered == nullptr) {
                return false;
            }
            hovered->state = ElementState::pressed;
            pressed_id = hovered->id;
            return true;
        }
        case InputEventType::mouse_up: {
            if (pressed_id == 0) {
                return false;
            }
            UiElement* pressed = findElement(pressed_id);
            pressed_id = 0;
            if (pressed == nullptr) {
                return false;
            }
            pressed->state = pressed->hitTest(event.position) ? ElementState::hover : ElementState::normal;
            return true;
        }
        case InputEventType::key_down:
        case InputEventType::key_up:
        case InputEventType::scroll:
        case InputEventType::touch: return false;
    }
    contractStop("switch on corrupt value");
}

}  // namespace zelvo::ui
