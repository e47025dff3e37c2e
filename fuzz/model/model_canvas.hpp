// Reference model: the canvas, its element store, the layout pass and input
// routing, written step by step as they are defined. Every lookup is a
// linear scan from the first element; nothing is indexed or cached. Slow on
// purpose: it is only ever compared against.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <optional>
#include <string_view>

#include "model_array.hpp"
#include "model_transform.hpp"
#include "zelvo_ui_canvas.hpp"

namespace zelvo::ui::model {

// Elements are kept in creation order, and later entries take input first. An id of 0 is never
// drawn, so 0 in hovered_id, pressed_id or parent_id means none.
struct Canvas {
    Array<UiElement> elements;
    Rect viewport;
    // The id the next create will take. drawId advances it even when that create then fails, so a
    // failed create uses its id up.
    std::uint64_t next_id = 1;
    std::uint64_t hovered_id = 0;
    std::uint64_t pressed_id = 0;
};

// Used where the definition gives no result, such as id overflow or an enum value outside its
// cases. It prints and aborts.
[[noreturn]] inline void stop(const char* message) {
    std::fprintf(stderr, "model: %s\n", message);
    std::abort();
}

// Every field is written. computed_rect stays zero until updateLayout runs, and interactable is
// false, so hitTest rejects a new element until the caller turns it on.
inline UiElement newElement(std::uint64_t id, std::string_view name) {
    UiElement element;
    element.id = id;
    element.name = name;
    element.transform = initDefaultTransform();
    element.state = ElementState::normal;
    element.visible = true;
    element.enabled = true;
    element.interactable = false;
    element.computed_rect.left = 0;
    element.computed_rect.top = 0;
    element.computed_rect.right = 0;
    element.computed_rect.bottom = 0;
    element.draw_order = 0;
    element.parent_id = 0;
    element.user_data = 0;
    return element;
}

// The element store starts empty and ids start again at 1.
inline Canvas initCanvas(Rect viewport) {
    Canvas canvas;
    canvas.viewport = viewport;
    canvas.next_id = 1;
    canvas.hovered_id = 0;
    canvas.pressed_id = 0;
    return canvas;
}

inline void deinitCanvas(Canvas& canvas) { release(canvas.elements); }

inline std::uint64_t size(const Canvas& canvas) { return canvas.elements.items.size(); }

/// Steps 1 and 2 of a create: take the id and advance the counter.
inline std::uint64_t drawId(Canvas& canvas) {
    const std::uint64_t id = canvas.next_id;
    // The check comes before the increment, so the largest value is never handed out. With next_id
    // at max - 1, this call returns max - 1, and the next call stops.
    if (canvas.next_id == std::numeric_limits<std::uint64_t>::max()) {
        stop("integer overflow");
    }
    canvas.next_id = canvas.next_id + 1;
    return id;
}

/// The new id, or nothing for out of memory.
inline std::optional<std::uint64_t> createElement(Canvas& canvas, std::string_view name,
                                                  bool allocation_fails) {
    // The id is drawn before the append. If allocation fails, the id is still spent and no later
    // create receives it.
    const std::uint64_t id = drawId(canvas);
    UiElement element = newElement(id, name);
    // Once the canvas holds any element, a top-level element gets parent 1, the first id drawn.
    // Example: if create 1 failed, id 1 was lost and the store is empty. Create 2 then gets parent
    // 0, and create 3 gets parent 1, which updateLayout cannot find, so it lays out against the
    // viewport.
    if (size(canvas) >= 1) {
        element.parent_id = 1;
    }
    if (!append(canvas.elements, element, allocation_fails)) {
        return std::nullopt;
    }
    return id;
}

// parent_id is stored unchecked. It may be 0, absent, the new element's own id, or an id still to
// come, and updateLayout settles each case.
inline std::optional<std::uint64_t> createChild(Canvas& canvas, std::uint64_t parent_id,
                                                std::string_view name, bool allocation_fails) {
    const std::uint64_t id = drawId(canvas);
    UiElement element = newElement(id, name);
    element.parent_id = parent_id;
    if (!append(canvas.elements, element, allocation_fails)) {
        return std::nullopt;
    }
    return id;
}

// This is a linear scan from the first element that returns the first match, or nullptr when none
// matches.
inline UiElement* findElement(Canvas& canvas, std::uint64_t id) {
    for (std::size_t i = 0; i < canvas.elements.items.size(); ++i) {
        if (canvas.elements.items[i].id == id) {
            return &canvas.elements.items[i];
        }
    }
    return nullptr;
}

// This is one pass in storage order, and each parent's computed_rect is read as it stands at that
// moment. A parent stored earlier already has this pass's rect. A parent stored later, or the
// element itself, gives last pass's rect, or zeros before any pass. A missing parent or parent 0
// gives the viewport.
inline void updateLayout(Canvas& canvas) {
    const std::size_t count = canvas.elements.items.size();
    for (std::size_t i = 0; i < count; ++i) {
        UiElement& element = canvas.elements.items[i];
        Rect parent_rect = canvas.viewport;
        if (element.parent_id != 0) {
            const UiElement* parent = findElement(canvas, element.parent_id);
            if (parent != nullptr) {
                parent_rect = parent->computed_rect;
            }
        }
        const Rect rect = computeLocalRect(element.transform, parent_rect);
        element.computed_rect = rect;
    }
}

// The element must be visible, enabled and interactable. The point must then lie inside the
// computed rect, with all four edges inclusive.
inline bool hitTest(const UiElement& element, Vec2 point) {
    if (!element.visible) {
        return false;
    }
    if (!element.enabled) {
        return false;
    }
    if (!element.interactable) {
        return false;
    }
    // Each test is written as a negated comparison, so a NaN coordinate fails and the point
    // misses.
    if (!(point.x >= element.computed_rect.left)) {
        return false;
    }
    if (!(point.x <= element.computed_rect.right)) {
        return false;
    }
    if (!(point.y >= element.computed_rect.top)) {
        return false;
    }
    if (!(point.y <= element.computed_rect.bottom)) {
        return false;
    }
    return true;
}

inline bool mouseMove(Canvas& canvas, Vec2 position) {
    std::uint64_t new_hovered = 0;
    // The scan runs from last to first, so the most recently stored element under the point wins.
    // Only that element is put in hover, whatever its state was, including pressed.
    for (std::size_t i = canvas.elements.items.size(); i > 0; --i) {
        UiElement& element = canvas.elements.items[i - 1];
        if (hitTest(element, position)) {
            new_hovered = element.id;
            element.state = ElementState::hover;
            break;
        }
    }
    // The old hovered element returns to normal only if it still shows hover. A pressed one keeps
    // pressed.
    if (canvas.hovered_id != 0 && canvas.hovered_id != new_hovered) {
        UiElement* previous = findElement(canvas, canvas.hovered_id);
        if (previous != nullptr && previous->state == ElementState::hover) {
            previous->state = ElementState::normal;
        }
    }
    canvas.hovered_id = new_hovered;
    // The result tells whether anything is hovered now, not whether the hover changed.
    return new_hovered != 0;
}

// This presses whatever is hovered, with no position involved. Any earlier pressed_id is
// overwritten.
inline bool mouseDown(Canvas& canvas) {
    if (canvas.hovered_id == 0) {
        return false;
    }
    UiElement* hovered = findElement(canvas, canvas.hovered_id);
    if (hovered == nullptr) {
        return false;
    }
    hovered->state = ElementState::pressed;
    canvas.pressed_id = hovered->id;
    return true;
}

// The pressed element's new state depends on a hit test at the release point. hovered_id is left
// as it is.
inline bool mouseUp(Canvas& canvas, Vec2 position) {
    if (canvas.pressed_id == 0) {
        return false;
    }
    UiElement* pressed = findElement(canvas, canvas.pressed_id);
    // If the pressed id no longer resolves to an element, it is cleared and the event counts as
    // unhandled.
    if (pressed == nullptr) {
        canvas.pressed_id = 0;
        return false;
    }
    if (hitTest(*pressed, position)) {
        pressed->state = ElementState::hover;
    } else {
        pressed->state = ElementState::normal;
    }
    canvas.pressed_id = 0;
    return true;
}

// Only mouse move, down and up are routed. Key, scroll and touch events change nothing and return
// false.
inline bool handleInput(Canvas& canvas, InputEvent event) {
    switch (event.event_type) {
        case InputEventType::mouse_move: return mouseMove(canvas, event.position);
        case InputEventType::mouse_down: return mouseDown(canvas);
        case InputEventType::mouse_up: return mouseUp(canvas, event.position);
        case InputEventType::key_down:
        case InputEventType::key_up:
        case InputEventType::scroll:
        case InputEventType::touch: return false;
    }
    stop("switch on corrupt value");
}

}  // namespace zelvo::ui::model
