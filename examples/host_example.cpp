// The example host of zelvo UI: one small screen driven by a scripted pointer
// session, drawn frame by frame into SVG pictures, with a text trace of every
// state the library and the widgets went through.
//
// The library lays out, routes pointer events to element states and runs the
// widget state machines; everything else is the host's job, and this file
// shows that part: creating the elements, forwarding canvas changes to the
// widgets, moving a dragged item, finding the drop target under it, noticing
// a completed drop, opening and closing the dropdown, and turning elements
// into draw commands for a renderer (here an SVG writer).
//
// Each frame carries its event line as a caption, and index.html shows the
// frames in order beside their trace lines.
//
// Usage: zelvo_ui_example [output-dir]   (default "frames")
#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <expected>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory_resource>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "zelvo_ui_canvas.hpp"
#include "zelvo_ui_dragdrop.hpp"
#include "zelvo_ui_draw.hpp"
#include "zelvo_ui_interactable.hpp"
#include "zelvo_ui_transform.hpp"

using namespace zelvo::ui;

namespace {

constexpr double kWidth = 800;
constexpr double kHeight = 600;
// Device pixels per layout unit, as on a HiDPI display: the pictures are
// 1200 x 900 and every coordinate is snapped to a device pixel.
constexpr double kScale = 1.5;

// ---- the trace ----------------------------------------------------------

// Callbacks are plain function pointers without a context, so everything
// that writes to the trace shares this one buffer.
std::string g_trace;

// Fixed two decimals through to_chars: no locale and the same text on every
// build, so the trace can be compared byte for byte.
std::string num(double v) {
    std::array<char, 64> buf{};
    const double value = v == 0 ? 0.0 : v;  // never print "-0.00"
    const auto [end, ec] = std::to_chars(buf.data(), buf.data() + buf.size(), value, std::chars_format::fixed,
                                         2);
    return ec == std::errc{} ? std::string(buf.data(), end) : std::string("?");
}

std::string str(std::uint64_t v) { return std::to_string(v); }

// Appends strings, views, literals and characters alike.
template <typename... Parts>
void append(std::string& out, const Parts&... parts) {
    ((out += parts), ...);
}

template <typename... Parts>
std::string cat(const Parts&... parts) {
    std::string out;
    append(out, parts...);
    return out;
}

// One indented line of the current frame's entry.
template <typename... Parts>
void trace(const Parts&... parts) {
    append(g_trace, "  ", parts..., "\n");
}

std::string pt(Vec2 p) { return cat("(", num(p.x), ", ", num(p.y), ")"); }

void onHoverStart(std::uint64_t id, Vec2 p) { trace("callback hover_start element ", str(id), " ", pt(p)); }
void onHoverEnd(std::uint64_t id, Vec2 p) { trace("callback hover_end element ", str(id), " ", pt(p)); }
void onPressed(std::uint64_t id, Vec2 p) { trace("callback pressed element ", str(id), " ", pt(p)); }
void onReleased(std::uint64_t id, Vec2 p) { trace("callback released element ", str(id), " ", pt(p)); }

constexpr std::array<std::string_view, 5> kElementStates{"normal", "hover", "pressed", "disabled", "active"};
constexpr std::array<std::string_view, 10> kWidgetStates{
    "normal",     "hover",        "pressed",  "disabled",   "drag_normal",
    "drag_valid", "drag_invalid", "expanded", "drop_valid", "drop_invalid",
};
// DragState and DropState share their three names.
constexpr std::array<std::string_view, 3> kVerdicts{"normal", "valid", "invalid"};
constexpr std::array<std::string_view, 7> kEvents{"mouse_move", "mouse_down", "mouse_up", "key_down",
                                                  "key_up",     "scroll",     "touch"};

template <std::size_t N, typename E>
std::string_view nameOf(const std::array<std::string_view, N>& names, E value) {
    return names.at(static_cast<std::size_t>(value));
}

// ---- the screen ---------------------------------------------------------

// Each element's `user_data` picks its colour from this palette.
constexpr std::array<Color, 6> kPalette{{
    {0.16f, 0.18f, 0.23f, 1},  // panel
    {0.20f, 0.42f, 0.80f, 1},  // button
    {0.90f, 0.55f, 0.15f, 1},  // draggable card
    {0.30f, 0.33f, 0.40f, 1},  // drop slot
    {0.50f, 0.35f, 0.75f, 1},  // dropdown
    {0.42f, 0.30f, 0.62f, 1},  // dropdown option
}};
constexpr Color kGreen{0.20f, 0.80f, 0.35f, 1};

constexpr std::int32_t kDragOrder = 1000;  // a dragged item draws above every element

struct Screen {
    UiCanvas canvas = UiCanvas::init(std::pmr::new_delete_resource(), Rect::fromSize(0, 0, kWidth, kHeight));
    std::uint64_t panel_id = 0, ok_id = 0, cancel_id = 0, slot_id = 0, card_id = 0, dropdown_id = 0;
    std::array<std::uint64_t, 3> option_ids{};
    Interactable ok, cancel;
    DropTarget slot;
    Draggable card;
    Dropdown dropdown;
    std::array<Interactable, 3> options;
    Offsets card_offsets_at_press;
    std::int32_t card_order = 0;  // restored when a drag ends
};

// A lookup by id; ids stay valid for the canvas's life, element pointers
// only until the next create, so the host keeps ids.
UiElement& element(Screen& s, std::uint64_t id) {
    UiElement* e = s.canvas.findElement(id);
    if (e == nullptr) {
        std::fprintf(stderr, "no element %llu\n", static_cast<unsigned long long>(id));
        std::exit(1);
    }
    return *e;
}

std::uint64_t created(std::expected<std::uint64_t, std::errc> id) {
    if (!id) {
        std::fputs("out of memory\n", stderr);
        std::exit(1);
    }
    return *id;
}

// A box w x h whose centre lies (dx, dy) from the centre of its parent.
UiTransform2d centred(double dx, double dy, double w, double h) {
    Offsets o = Offsets::fromSize(w, h);
    o.left += dx;
    o.right += dx;
    o.top += dy;
    o.bottom += dy;
    return UiTransform2d::init(Anchors::center(), o);
}

void setUp(Screen& s, std::uint64_t id, UiTransform2d transform, std::int32_t order, std::uint64_t look,
           bool takes_input) {
    UiElement& e = element(s, id);
    e.transform = transform;
    e.draw_order = order;
    e.user_data = look;
    e.interactable = takes_input;
}

Interactable widgetFor(std::uint64_t id) {
    Interactable w = Interactable::init(id);
    w.hover_start_callback = onHoverStart;
    w.hover_end_callback = onHoverEnd;
    w.pressed_callback = onPressed;
    w.released_callback = onReleased;
    return w;
}

void build(Screen& s) {
    UiCanvas& c = s.canvas;
    // The first element is the root; every later createElement makes a child
    // of it, so the panel's rectangle is the parent of everything below.
    s.panel_id = created(c.createElement("panel"));
    s.ok_id = created(c.createElement("ok"));
    s.cancel_id = created(c.createElement("cancel"));
    s.slot_id = created(c.createElement("slot"));
    s.card_id = created(c.createElement("card"));
    s.dropdown_id = created(c.createElement("dropdown"));
    constexpr std::array<std::string_view, 3> option_names{"small", "medium", "large"};
    for (std::size_t i = 0; i < s.option_ids.size(); ++i) {
        s.option_ids.at(i) = created(c.createChild(s.dropdown_id, option_names.at(i)));
    }

    // Stretched over the viewport, 20 units in from every edge. The panel
    // takes no input, so the pointer over its empty space hovers nothing.
    setUp(s, s.panel_id, UiTransform2d::init(Anchors::stretch(), Offsets{20, 20, -20, -20}), 0, 0, false);
    setUp(s, s.ok_id, centred(-240, -190, 160, 48), 10, 1, true);
    setUp(s, s.cancel_id, centred(-60, -190, 160, 48), 10, 1, true);
    // The slot is found by the host's own hit test, not by routing.
    setUp(s, s.slot_id, centred(160, 110, 240, 160), 5, 3, false);
    setUp(s, s.card_id, centred(-200, 110, 120, 80), 20, 2, true);
    setUp(s, s.dropdown_id, centred(200, -190, 200, 40), 30, 4, true);
    for (std::size_t i = 0; i < s.option_ids.size(); ++i) {
        // A list hanging below the dropdown, as wide as it: anchored to its
        // bottom edge and stretched across.
        const double top = 4 + 36 * static_cast<double>(i);
        setUp(s, s.option_ids.at(i), UiTransform2d::init(Anchors{0, 1, 1, 1}, Offsets{0, top, 0, top + 34}),
              40, 5, true);
        element(s, s.option_ids.at(i)).visible = false;  // shown while the dropdown is expanded
        s.options.at(i) = widgetFor(s.option_ids.at(i));
    }

    s.ok = widgetFor(s.ok_id);
    s.cancel = widgetFor(s.cancel_id);
    s.slot = DropTarget::init();
    s.card = Draggable::init(s.card_id);
    s.card.interactable = widgetFor(s.card_id);
    s.dropdown = Dropdown::init(s.dropdown_id);
    s.dropdown.interactable = widgetFor(s.dropdown_id);

    c.updateLayout();
}

// The widget that stands for a canvas element, or nullptr.
Interactable* widget(Screen& s, std::uint64_t id) {
    if (id == 0) return nullptr;
    if (id == s.ok_id) return &s.ok;
    if (id == s.cancel_id) return &s.cancel;
    if (id == s.card_id) return &s.card.interactable;
    if (id == s.dropdown_id) return &s.dropdown.interactable;
    for (std::size_t i = 0; i < s.option_ids.size(); ++i) {
        if (id == s.option_ids.at(i)) return &s.options.at(i);
    }
    return nullptr;
}

// ---- driving the widgets from the canvas --------------------------------

void showOptions(Screen& s, bool shown) {
    for (const std::uint64_t id : s.option_ids) element(s, id).visible = shown;
}

// The library moves nothing: the host drags the card by shifting its
// offsets by the pointer's travel since the press, then lays out again.
void dragCardTo(Screen& s, Vec2 pointer) {
    const Vec2 grab = s.card.interactable.pressed_point;
    const double dx = pointer.x - grab.x;
    const double dy = pointer.y - grab.y;
    Offsets o = s.card_offsets_at_press;
    o.left += dx;
    o.right += dx;
    o.top += dy;
    o.bottom += dy;
    element(s, s.card_id).transform.offsets = o;
    s.canvas.updateLayout();
}

// Drop targets are found by the host: the slot takes no input, so routing
// never sees it; the host tests its rectangle against the pointer.
void trackDropTarget(Screen& s, Vec2 pointer) {
    const Rect r = element(s, s.slot_id).computed_rect;
    const bool inside = pointer.x >= r.left && pointer.x <= r.right && pointer.y >= r.top &&
                        pointer.y <= r.bottom;
    const std::uint64_t over = inside ? s.slot_id : 0;
    if (over == s.card.hover_drop_target) return;
    if (s.card.hover_drop_target != 0) s.slot.handleDropHoverEnd();
    if (over != 0) s.slot.handleDropHoverStart(1);
    s.card.hover_drop_target = over;
    s.card.drag_state = over != 0 ? DragState::valid : DragState::normal;
    trace("host: card over drop target ", str(over));
}

void press(Screen& s, std::uint64_t id, Vec2 pointer) {
    if (id == s.card_id) {
        if (s.card.handlePressed(pointer)) {
            UiElement& e = element(s, id);
            s.card_offsets_at_press = e.transform.offsets;
            s.card_order = e.draw_order;
            e.draw_order = kDragOrder;
            trace("host: drag started");
        }
    } else if (Interactable* w = widget(s, id)) {
        w->handlePressed(pointer);
    }
}

void release(Screen& s, std::uint64_t id, Vec2 pointer) {
    // A click is a release over the element that was pressed.
    const bool clicked = element(s, id).hitTest(pointer);
    if (id == s.card_id) {
        // The draggable forgets its target when the release ends the drag,
        // so a completed drop has to be read before handing the release on.
        if (s.card.hover_drop_target != 0 && s.card.drag_state == DragState::valid) {
            trace("host: dropped card ", str(s.card_id), " on target ", str(s.card.hover_drop_target));
        }
        if (s.card.hover_drop_target != 0) s.slot.handleDropHoverEnd();
        if (s.card.handleReleased(pointer)) element(s, id).draw_order = s.card_order;
    } else if (Interactable* w = widget(s, id)) {
        w->handleReleased(pointer);
    }
    if (!clicked) return;
    if (id == s.dropdown_id) {
        if (s.dropdown.is_expanded) {
            s.dropdown.collapse();
        } else {
            s.dropdown.expand();
            s.dropdown.expanded_by_click = true;
        }
        showOptions(s, s.dropdown.is_expanded);
        trace("host: dropdown ", s.dropdown.is_expanded ? "expanded" : "collapsed");
    }
    for (const std::uint64_t option : s.option_ids) {
        if (id == option) {
            s.dropdown.selectOption(option);
            showOptions(s, false);
            trace("host: dropdown selected option ", str(option), ", collapsed");
        }
    }
}

// One pointer event: route it, then tell the widgets what changed.
void handle(Screen& s, InputEventType type, Vec2 pointer) {
    const std::uint64_t hovered_before = s.canvas.hovered_id;
    const std::uint64_t pressed_before = s.canvas.pressed_id;
    // Move the dragged card first, so that the move finds it under the
    // pointer again and it stays hovered.
    if (type == InputEventType::mouse_move && s.card.is_dragging) dragCardTo(s, pointer);

    InputEvent event;
    event.event_type = type;
    event.position = pointer;
    const bool consumed = s.canvas.handleInput(event);
    trace("routed: ", consumed ? "consumed" : "not consumed");

    if (s.canvas.hovered_id != hovered_before) {
        if (Interactable* w = widget(s, hovered_before)) w->handleHoverEnd();
        if (Interactable* w = widget(s, s.canvas.hovered_id)) w->handleHoverStart();
    }
    if (type == InputEventType::mouse_down && consumed) press(s, s.canvas.pressed_id, pointer);
    if (type == InputEventType::mouse_up && consumed) release(s, pressed_before, pointer);
    if (type == InputEventType::mouse_move && s.card.is_dragging) trackDropTarget(s, pointer);
}

// ---- drawing ------------------------------------------------------------

Color fillOf(const Screen& s, const UiElement& e) {
    const Color base = kPalette.at(e.user_data);
    Color c = base;
    if (e.state == ElementState::hover) c = Color::lerp(base, Color::white(), 0.3f);
    if (e.state == ElementState::pressed) c = Color::lerp(base, Color::black(), 0.35f);
    // A drop target lights up while a droppable item is over it.
    if (e.id == s.slot_id && s.slot.drop_state == DropState::valid) c = Color::lerp(c, kGreen, 0.6f);
    // A dragged item lets what lies beneath show through.
    if (e.id == s.card_id && s.card.is_dragging) c.a = 0.85f;
    return c;
}

void push(DrawQueue& q, const DrawCommand& cmd) {
    if (!q.push(cmd)) {
        std::fputs("out of memory\n", stderr);
        std::exit(1);
    }
}

// Per visible element: a filled quad, four outline lines and its name, all
// at the element's draw order, pushed in element order; the stable sort
// then keeps each element's commands together and in this order. The
// pointer, when there is one, is a small cross above everything.
void fillQueue(const Screen& s, const Vec2* pointer, DrawQueue& q) {
    q.clear();  // keeps its storage: the next frames allocate nothing
    for (const UiElement& e : s.canvas.elements) {
        if (!e.visible) continue;
        const Rect r = e.computed_rect;
        const Color fill = fillOf(s, e);
        const Color edge = Color::lerp(fill, Color::black(), 0.5f);
        push(q, DrawCommand::drawQuad({r.left, r.top}, {r.width(), r.height()}, fill, 0, Vec2::zero(), {1, 1},
                                      e.draw_order, BlendMode::alpha));
        const Vec2 tl{r.left, r.top}, tr{r.right, r.top}, bl{r.left, r.bottom}, br{r.right, r.bottom};
        push(q, DrawCommand::drawLine(tl, tr, 1.0, edge, e.draw_order));
        push(q, DrawCommand::drawLine(tr, br, 1.0, edge, e.draw_order));
        push(q, DrawCommand::drawLine(br, bl, 1.0, edge, e.draw_order));
        push(q, DrawCommand::drawLine(bl, tl, 1.0, edge, e.draw_order));

        // The dropdown shows the name of the selected option. Text is
        // borrowed by the command: element names are literals and outlive it.
        std::string_view label = e.name;
        const UiElement* selected = s.canvas.findElement(s.dropdown.value);
        if (e.id == s.dropdown_id && selected != nullptr) label = selected->name;
        DrawCommand text;
        text.primitive_type = DrawPrimitiveType::text;
        text.draw_order = e.draw_order;
        text.position = {r.left + 8, r.top + 18};
        text.color = Color::white();
        text.text_ptr = label.data();
        text.text_len = label.size();
        text.font_size = 13;
        push(q, text);
    }
    if (pointer != nullptr) {
        constexpr std::int32_t top = std::numeric_limits<std::int32_t>::max();
        const Vec2 p = *pointer;
        push(q, DrawCommand::drawLine({p.x - 8, p.y}, {p.x + 8, p.y}, 2.0, Color::white(), top));
        push(q, DrawCommand::drawLine({p.x, p.y - 8}, {p.x, p.y + 8}, 2.0, Color::white(), top));
    }
    q.sort();
}

// Layout units to device pixels, snapped to a whole device pixel.
double device(double coord) { return roundToPixel(coord, kScale) * kScale; }

std::string rgba(Color c) {
    const auto channel = [](float v) {
        return std::to_string(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
    };
    return cat("rgba(", channel(c.r), ",", channel(c.g), ",", channel(c.b), ",",
               num(static_cast<double>(std::clamp(c.a, 0.0f, 1.0f))), ")");
}

// Text for SVG and HTML: element names and event lines are the host's own,
// but a name with '<' or '&' must not break the markup.
std::string escaped(std::string_view text) {
    std::string out;
    for (const char ch : text) {
        switch (ch) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            default: out += ch;
        }
    }
    return out;
}

// Device pixels below the screen for the caption, so that it covers nothing.
constexpr double kCaptionHeight = 40;

// The renderer: the sorted queue, first to last, as SVG in device pixels,
// with `caption` in a strip below the screen.
std::string svgOf(const DrawQueue& q, std::string_view caption) {
    const std::string w = num(kWidth * kScale);
    const std::string h = num(kHeight * kScale);
    const std::string full_h = num(kHeight * kScale + kCaptionHeight);
    std::string svg = cat("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"", w, "\" height=\"", full_h,
                          "\" viewBox=\"0 0 ", w, " ", full_h, "\">\n");
    append(svg, "<rect x=\"0\" y=\"0\" width=\"", w, "\" height=\"", h,
           "\" fill=\"rgba(10,10,12,1.00)\"/>\n");
    for (const DrawCommand& cmd : q.commands) {
        if (cmd.primitive_type == DrawPrimitiveType::quad) {
            // Snap the edges, not position and size, so neighbours never gap.
            const double l = device(cmd.position.x);
            const double t = device(cmd.position.y);
            const double r = device(cmd.position.x + cmd.size.x);
            const double b = device(cmd.position.y + cmd.size.y);
            append(svg, "<rect x=\"", num(l), "\" y=\"", num(t), "\" width=\"", num(r - l), "\" height=\"",
                   num(b - t), "\" fill=\"", rgba(cmd.color), "\"/>\n");
        } else if (cmd.primitive_type == DrawPrimitiveType::line) {
            append(svg, "<line x1=\"", num(device(cmd.line_start.x)), "\" y1=\"",
                   num(device(cmd.line_start.y)), "\" x2=\"", num(device(cmd.line_end.x)), "\" y2=\"",
                   num(device(cmd.line_end.y)), "\" stroke=\"", rgba(cmd.color), "\" stroke-width=\"",
                   num(cmd.line_width * kScale), "\"/>\n");
        } else if (cmd.primitive_type == DrawPrimitiveType::text) {
            append(svg, "<text x=\"", num(device(cmd.position.x)), "\" y=\"", num(device(cmd.position.y)),
                   "\" font-family=\"sans-serif\" font-size=\"", num(cmd.font_size * kScale), "\" fill=\"",
                   rgba(cmd.color), "\">", escaped(std::string_view(cmd.text_ptr, cmd.text_len)),
                   "</text>\n");
        }
    }
    append(svg, "<rect x=\"0\" y=\"", h, "\" width=\"", w, "\" height=\"", num(kCaptionHeight),
           "\" fill=\"rgba(0,0,0,1.00)\"/>\n");
    append(svg, "<text x=\"12\" y=\"", num(kHeight * kScale + 26),
           "\" font-family=\"monospace\" font-size=\"18\"", " fill=\"rgba(255,255,255,1.00)\">",
           escaped(caption), "</text>\n");
    return svg + "</svg>\n";
}

// ---- one frame ----------------------------------------------------------

std::string rectText(Rect r) {
    return cat("(", num(r.left), ", ", num(r.top), ", ", num(r.right), ", ", num(r.bottom), ")");
}

void traceState(const Screen& s, const DrawQueue& q) {
    const UiCanvas& c = s.canvas;
    trace("hovered_id ", str(c.hovered_id), ", pressed_id ", str(c.pressed_id), ", ", str(q.len()),
          " draw commands");
    for (const UiElement& e : c.elements) {
        trace("element ", str(e.id), " ", e.name, ": ", nameOf(kElementStates, e.state), " ",
              rectText(e.computed_rect), " order ", std::to_string(e.draw_order), e.visible ? "" : " hidden");
    }
    trace("widgets: ok ", nameOf(kWidgetStates, s.ok.state), ", cancel ",
          nameOf(kWidgetStates, s.cancel.state), ", options ", nameOf(kWidgetStates, s.options[0].state), "/",
          nameOf(kWidgetStates, s.options[1].state), "/", nameOf(kWidgetStates, s.options[2].state));
    trace("card: ", nameOf(kWidgetStates, s.card.computeInteractableState()), ", dragging ",
          s.card.is_dragging ? "yes" : "no", ", drag_state ", nameOf(kVerdicts, s.card.drag_state),
          ", hover_drop_target ", str(s.card.hover_drop_target), "; slot drop_state ",
          nameOf(kVerdicts, s.slot.drop_state));
    trace("dropdown: ", nameOf(kWidgetStates, s.dropdown.interactable.state), ", expanded ",
          s.dropdown.is_expanded ? "yes" : "no", ", value ", str(s.dropdown.value));
}

bool writeFile(const std::filesystem::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
    out.close();
    if (!out) std::fprintf(stderr, "cannot write %s\n", path.string().c_str());
    return static_cast<bool>(out);
}

// One page with every frame in order, each beside its lines of the trace.
std::string indexOf(const std::vector<std::pair<std::string, std::string>>& frames) {
    std::string html =
        "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
        "<title>zelvo UI example host</title>\n<style>\n"
        "body { font-family: sans-serif; background: #202024; color: #e8e8e8; margin: 24px; }\n"
        "section { display: flex; gap: 24px; align-items: flex-start; margin-bottom: 32px; }\n"
        "img { width: 600px; border: 1px solid #555; }\n"
        "pre { font-size: 12px; margin: 0; }\n"
        "</style>\n</head>\n<body>\n<h1>zelvo UI example host</h1>\n";
    for (const auto& [file, lines] : frames) {
        append(html, "<section id=\"", file, "\">\n<img src=\"", file, "\" alt=\"", file, "\">\n<pre>",
               escaped(lines), "</pre>\n</section>\n");
    }
    return html + "</body>\n</html>\n";
}

struct Step {
    InputEventType type;
    Vec2 at;
    std::string_view what;
};

// Routing presses what the last move hovered, so every press follows a
// move to its position.
constexpr std::array<Step, 16> kScript{{
    {InputEventType::mouse_move, {160, 110}, "onto the ok button"},
    {InputEventType::mouse_down, {160, 110}, "press ok"},
    {InputEventType::mouse_up, {160, 110}, "release ok: a click"},
    {InputEventType::mouse_move, {200, 410}, "onto the card"},
    {InputEventType::mouse_down, {200, 410}, "press the card: the drag starts"},
    {InputEventType::mouse_move, {303.3, 404.7}, "drag"},
    {InputEventType::mouse_move, {420, 410}, "drag, not yet over the slot"},
    {InputEventType::mouse_move, {560, 410}, "drag over the slot"},
    {InputEventType::mouse_up, {560, 410}, "release over the slot: a drop"},
    {InputEventType::mouse_move, {600, 110}, "onto the dropdown"},
    {InputEventType::mouse_down, {600, 110}, "press the dropdown"},
    {InputEventType::mouse_up, {600, 110}, "release the dropdown: it expands"},
    {InputEventType::mouse_move, {600, 187}, "onto the second option"},
    {InputEventType::mouse_down, {600, 187}, "press the option"},
    {InputEventType::mouse_up, {600, 187}, "release the option: it is selected"},
    {InputEventType::mouse_move, {60, 560}, "away, over the bare panel"},
}};

}  // namespace

int main(int argc, char** argv) {
    const std::filesystem::path out_dir = argc > 1 ? argv[1] : "frames";
    std::error_code ec;
    std::filesystem::create_directories(out_dir, ec);
    if (ec) {
        std::fprintf(stderr, "cannot create %s: %s\n", out_dir.string().c_str(), ec.message().c_str());
        return 1;
    }

    Screen s;
    build(s);
    DrawQueue queue = DrawQueue::init(std::pmr::new_delete_resource());

    // Frame 0 is the screen as laid out; each later frame follows one event.
    bool ok = true;
    std::vector<std::pair<std::string, std::string>> frames;
    for (std::size_t frame = 0; frame <= kScript.size(); ++frame) {
        const std::size_t trace_start = g_trace.size();
        std::array<char, 32> file{};
        std::snprintf(file.data(), file.size(), "frame_%02zu.svg", frame);
        const Step* step = frame == 0 ? nullptr : &kScript.at(frame - 1);
        if (step == nullptr) {
            append(g_trace, file.data(), ": the screen as laid out\n");
        } else {
            append(g_trace, file.data(), ": ", nameOf(kEvents, step->type), " ", pt(step->at), ", ",
                   step->what, "\n");
            handle(s, step->type, step->at);
        }
        fillQueue(s, step == nullptr ? nullptr : &step->at, queue);
        traceState(s, queue);
        std::string lines = g_trace.substr(trace_start);
        const std::string caption = lines.substr(0, lines.find('\n'));
        ok = writeFile(out_dir / file.data(), svgOf(queue, caption)) && ok;
        frames.emplace_back(file.data(), std::move(lines));
    }
    ok = writeFile(out_dir / "trace.txt", g_trace) && ok;
    ok = writeFile(out_dir / "index.html", indexOf(frames)) && ok;

    queue.deinit();
    s.canvas.deinit();
    if (!ok) return 1;
    std::printf("wrote frame_00.svg .. frame_%02zu.svg, trace.txt and index.html to %s\n", kScript.size(),
                std::filesystem::absolute(out_dir).lexically_normal().string().c_str());
    return 0;
}
