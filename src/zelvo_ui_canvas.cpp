#include "zelvo_ui_canvas.hpp"

#include <algorithm>
#include <limits>

#include "detail/zelvo_ui_layout.hpp"

namespace zelvo::ui {

UiElement UiElement::init(std::uint64_t id, std::string_view name) noexcept {
    UiElement element;
    element.id = id;
    element.name = name;
    return element;
}

UiCanvas UiCanvas::init(std::pmr::memory_resource* allocator, Rect viewport) noexcept {
    return UiCanvas{
        .elements = GrowableArray<UiElement>(allocator),
        .viewport = viewport,
        .allocator = allocator,
    };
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

// One scan for both overloads: `Element` is UiElement or const UiElement.
template <class Element>
Element* scanForId(Element* items, std::uint64_t count, std::uint64_t id) noexcept {
    for (std::uint64_t i = 0; i < count; ++i) {
        if (items[i].id == id) {
            return items + i;
        }
    }
    return nullptr;
}

// Between ids[lo] < id < ids[hi] of strictly ascending ids. Ids there still
// grow nearly linearly with the index, so the search alternates
// interpolation steps (few probes on such data) with bisection steps (never
// more than twice the probes of a binary search).
//
// Against a plain binary search (std::partition_point over the window), the
// whole pass on bench_canvas's random trees with ascending ids, ns per
// element (medians of 5 runs on one core; the streaming floor is 6.5, 7.5
// and 9.3):
//
//   ids skipped                 n = 1,000   20,000  100,000
//   8 single ids      interpolation  10.5     14.4     17.0
//                     binary         15.3     19.2     20.9
//   1 to 4 before     interpolation  52.5     82.7    169.0
//   one create in 4   binary         45.6     69.9    155.7
//   4 raises of       interpolation  27.8     37.4     41.0
//   n to 16n          binary         28.1     56.9     53.6
//
// A binary search that moves its bounds without branching beats both while
// the canvas sits in the cache (22.6 and 13.5 at 1,000, 46.3 and 32.2 at
// 20,000 on the last two rows) and loses beyond it (21.3, 199.7 and 56.6 at
// 100,000).
[[gnu::noinline]] const UiElement* searchWindow(const UiElement* items, std::uint64_t lo, std::uint64_t hi,
                                                std::uint64_t id) noexcept {
    bool interpolate = true;
    while (hi - lo > 1) {
        std::uint64_t mid = lo + (hi - lo) / 2;
        if (interpolate) {
            const double fraction = static_cast<double>(id - items[lo].id) /
                                    static_cast<double>(items[hi].id - items[lo].id);
            // id > ids[lo], so the fraction is at least 2^-64; it reaches 1
            // only where converting large ids to double rounds them together.
            std::uint64_t step = hi - lo - 1;
            if (fraction < 1) {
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

// The element with `id` among strictly ascending ids. The id can only stand
// where the ids before and after it leave room: ids[i] >= ids[0] + i and
// ids[i] <= ids[n-1] - (n-1-i). With no gaps in the ids (no failed create, no
// raised next_id) that window is one slot; every gap widens it by one. Inside
// a wide window ids still grow nearly linearly with the index, so the search
// alternates interpolation steps (few probes on such data) with bisection
// steps (never more than twice the probes of a binary search). Distinct ids
// make the match unique, so it is also the first match a scan would find.
// `count` is at least 1: the ascending prefix always holds the first element.
const UiElement* searchAscending(const UiElement* items, std::uint64_t count, std::uint64_t id) noexcept {
    const std::uint64_t first_id = items[0].id;
    const std::uint64_t last_id = items[count - 1].id;
    if (id < first_id || id > last_id) {
        return nullptr;
    }
    const std::uint64_t above_first = id - first_id;
    const std::uint64_t below_last = last_id - id;
    const std::uint64_t hi = above_first < count - 1 ? above_first : count - 1;
    const std::uint64_t lo = below_last < count - 1 ? count - 1 - below_last : 0;
    if (lo == hi) {
        // Both bounds meet: ids[lo] >= id and ids[lo] <= id, so the element
        // is there, and its id need not be read.
        return items + lo;
    }
    if (items[hi].id == id) {
        return items + hi;
    }
    if (items[lo].id == id) {
        return items + lo;
    }
    // From here on ids[lo] < id < ids[hi], so a probe always lies strictly
    // inside the window.
    return searchWindow(items, lo, hi, id);
}

// Finds parents within one layout pass exactly as a scan from the first
// element would, without scanning where the ids allow it.
//
// The host may write ids at any time, so their order is learnt afresh in
// every pass: the pass admits the elements one by one, and while each id is
// greater than the one before, the admitted elements form a strictly
// ascending prefix. An id matches at most one element of that prefix, and no
// element before it, so a match found there is the scan's answer; while the
// ids also go up by exactly one (no failed create, no raised next_id) the
// match is found by subtraction. Only a miss needs the rest of the array:
// the order check then runs on to the end (once per pass), and what still
// lies beyond the ascending prefix is scanned. A pass writes only
// rectangles, so what it learns of the ids holds until it ends, and nothing
// outlives it.
class ParentFinder {
public:
    ParentFinder(const UiElement* items, std::uint64_t count) noexcept
        : items_(items),
          count_(count),
          first_id_(count != 0 ? items[0].id : 0),
          dense_end_(count != 0 ? 1 : 0),
          ascending_end_(dense_end_),
          settled_(count <= 1) {}

    /// Called for each element in storage order before its parent is found.
    void admit(std::uint64_t i) noexcept {
        if (!settled_ && i == ascending_end_) {
            extendBy(i);
            settled_ = settled_ || ascending_end_ == count_;
        }
    }

    /// The first element in storage order whose id is `id`, or nullptr.
    [[nodiscard]] const UiElement* find(std::uint64_t id) noexcept {
        // Wraps for an id below the first: then no slot matches.
        const std::uint64_t offset = id - first_id_;
        if (offset < dense_end_) {
            return items_ + offset;
        }
        return findBeyondDense(id);
    }

private:
    // Takes element i (== ascending_end_) into the prefixes, or settles the
    // order at i.
    void extendBy(std::uint64_t i) noexcept {
        const std::uint64_t previous = items_[i - 1].id;
        const std::uint64_t id = items_[i].id;
        if (id <= previous) {
            settled_ = true;
            return;
        }
        if (dense_end_ == i && id - previous == 1) {
            dense_end_ = i + 1;
        }
        ascending_end_ = i + 1;
    }

    [[gnu::noinline]] const UiElement* findBeyondDense(std::uint64_t id) noexcept {
        if (const UiElement* hit = searchAscending(items_, ascending_end_, id)) {
            return hit;
        }
        if (!settled_) {
            while (!settled_ && ascending_end_ < count_) {
                extendBy(ascending_end_);
            }
            settled_ = true;
            if (const UiElement* hit = searchAscending(items_, ascending_end_, id)) {
                return hit;
            }
        }
        return scanForId(items_ + ascending_end_, count_ - ascending_end_, id);
    }

    const UiElement* items_;
    std::uint64_t count_;
    std::uint64_t first_id_;
    /// The elements before this index have the ids first_id_, first_id_ + 1, ...
    std::uint64_t dense_end_;
    /// The elements before this index have strictly ascending ids.
    std::uint64_t ascending_end_;
    /// Whether the order check has reached its end: the ids break their
    /// order at `ascending_end_`, or it is `count_`.
    bool settled_;
};

}  // namespace

UiElement* UiCanvas::findElement(std::uint64_t id) noexcept {
    return scanForId(elements.data(), elements.size(), id);
}

const UiElement* UiCanvas::findElement(std::uint64_t id) const noexcept {
    return scanForId(elements.data(), elements.size(), id);
}

void UiCanvas::updateLayout() noexcept {
    UiElement* const items = elements.data();
    const std::uint64_t count = elements.size();
    const Rect viewport_rect = viewport;
    ParentFinder finder(items, count);
    // Parents of a tree lie anywhere in the array: ask for the parent of an
    // element a few places ahead while this one is computed, at the slot
    // where its id stands when the ids are ascending without gaps.
    constexpr std::uint64_t prefetch_distance = 16;
    const std::uint64_t first_id = count != 0 ? items[0].id : 0;
    // Consecutive elements often share a parent (every element createElement
    // makes is a child of element 1), and within one pass an id always names
    // the same element, so the last parent found is reused.
    std::uint64_t last_parent_id = 0;
    const UiElement* last_parent = nullptr;
    for (std::uint64_t i = 0; i < count; ++i) {
        finder.admit(i);
        UiElement& element = items[i];
        const std::uint64_t parent_id = element.parent_id;
        Rect parent_rect = viewport_rect;
        if (parent_id != 0) {
            if (parent_id != last_parent_id) {
                if (i + prefetch_distance < count) {
                    const std::uint64_t ahead = items[i + prefetch_distance].parent_id - first_id;
                    if (ahead < count) {
                        __builtin_prefetch(&items[ahead].computed_rect);
                    }
                }
                last_parent = finder.find(parent_id);
                last_parent_id = parent_id;
            }
            if (last_parent != nullptr) {
                // Read whole before the store: a parent may be the element itself.
                parent_rect = last_parent->computed_rect;
            }
        }
        element.computed_rect = layout_detail::localRect(element.transform.anchors, element.transform.offsets,
                                                         parent_rect);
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
