// Driving widgets: the canvas routes the pointer to element states, and the
// host hands each change on to the widget of that element. A button counts
// clicks; a card is dragged onto a slot and the host notices the drop.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <expected>
#include <memory_resource>
#include <system_error>

#include "zelvo_ui_canvas.hpp"
#include "zelvo_ui_dragdrop.hpp"

using namespace zelvo::ui;

struct Host {
    UiCanvas canvas = UiCanvas::init(std::pmr::new_delete_resource(), Rect::fromSize(0, 0, 800, 600));
    std::uint64_t button_id = 0, card_id = 0, slot_id = 0;
    Interactable button;
    Draggable card;
    DropTarget slot;
    int clicks = 0;
    int drops = 0;
};

// Callbacks are plain function pointers without a context: they reach the
// host's state through a global and tell their widget by the id passed in.
Host* g_host = nullptr;

void onReleased(std::uint64_t element_id, Vec2 point) {
    const UiElement* e = g_host->canvas.findElement(element_id);
    if (element_id == g_host->button_id && e != nullptr && e->hitTest(point)) ++g_host->clicks;
}

std::uint64_t made(std::expected<std::uint64_t, std::errc> id) {
    if (!id) std::exit(1);  // out of memory
    return *id;
}

Interactable* widgetOf(Host& h, std::uint64_t id) {
    if (id != 0 && id == h.button_id) return &h.button;
    if (id != 0 && id == h.card_id) return &h.card.interactable;
    return nullptr;
}

// Routes one event, then tells the widgets what changed.
void pointer(Host& h, InputEventType type, Vec2 at) {
    const std::uint64_t hovered = h.canvas.hovered_id;
    const std::uint64_t pressed = h.canvas.pressed_id;
    h.canvas.handleInput({type, at});
    if (h.canvas.hovered_id != hovered) {
        if (Interactable* w = widgetOf(h, hovered)) w->handleHoverEnd();
        if (Interactable* w = widgetOf(h, h.canvas.hovered_id)) w->handleHoverStart();
    }
    if (type == InputEventType::mouse_down) {
        if (h.canvas.pressed_id == h.card_id) {
            h.card.handlePressed(at);
        } else if (Interactable* w = widgetOf(h, h.canvas.pressed_id)) {
            w->handlePressed(at);
        }
    }
    if (type == InputEventType::mouse_move && h.card.is_dragging) {
        // The host finds the drop target (here the slot takes input, so
        // routing hovers it) and writes its verdict into the draggable.
        const bool over = h.canvas.hovered_id == h.slot_id;
        if (over && h.card.hover_drop_target == 0) h.slot.handleDropHoverStart(0);
        if (!over && h.card.hover_drop_target != 0) h.slot.handleDropHoverEnd();
        h.card.hover_drop_target = over ? h.slot_id : 0;
        h.card.drag_state = over ? DragState::valid : DragState::normal;
    }
    if (type == InputEventType::mouse_up && pressed == h.card_id) {
        // Read the drop before the release: ending the drag resets both fields.
        if (h.card.hover_drop_target == h.slot_id && h.card.drag_state == DragState::valid) ++h.drops;
        if (h.card.hover_drop_target != 0) h.slot.handleDropHoverEnd();
        h.card.handleReleased(at);
    } else if (Interactable* w = type == InputEventType::mouse_up ? widgetOf(h, pressed) : nullptr) {
        w->handleReleased(at);
    }
}

int main() {
    Host h;
    g_host = &h;
    UiCanvas& c = h.canvas;
    // The first createElement is top-level; every later one is a child of
    // element 1, so its offsets would count from the button's corner (the
    // card would land at (200, 300)). createChild(0, ...) is top-level too.
    h.button_id = made(c.createElement("button"));
    h.card_id = made(c.createChild(0, "card"));
    h.slot_id = made(c.createChild(0, "slot"));
    const Offsets places[] = {{100, 100, 200, 150}, {100, 200, 200, 260}, {400, 200, 600, 300}};
    for (UiElement& e : c.elements) {
        e.transform = UiTransform2d::init(Anchors::default_(), places[e.id - 1]);
        e.interactable = true;  // new elements take no input
    }
    c.updateLayout();

    h.button = Interactable::init(h.button_id);
    h.button.released_callback = onReleased;
    h.card = Draggable::init(h.card_id);
    h.slot = DropTarget::init();

    pointer(h, InputEventType::mouse_move, {150, 125});  // onto the button
    pointer(h, InputEventType::mouse_down, {150, 125});
    pointer(h, InputEventType::mouse_up, {150, 125});    // a click
    pointer(h, InputEventType::mouse_move, {150, 230});  // onto the card
    pointer(h, InputEventType::mouse_down, {150, 230});  // the drag starts
    pointer(h, InputEventType::mouse_move, {500, 250});  // over the slot
    // The draggable shows `pressed` for the whole drag, over the slot too.
    const bool pressed_look = h.card.computeInteractableState() == InteractableState::pressed;
    const bool slot_lit = h.slot.drop_state == DropState::valid;
    pointer(h, InputEventType::mouse_up, {500, 250});  // the drop

    std::printf("clicks %d, drops %d, card pressed while dragged: %s, slot lit: %s\n", h.clicks, h.drops,
                pressed_look ? "yes" : "no", slot_lit ? "yes" : "no");
    // No deinit needed: the canvas's destructor gives its storage back.
    return h.clicks == 1 && h.drops == 1 && pressed_look && slot_lit && !h.card.is_dragging ? 0 : 1;
}
