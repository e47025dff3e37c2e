// Differential fuzz target: interactables, draggables, drop targets,
// dropdowns, masks and state action lists against the reference model.
//
// The input is any sequence of handler calls on two widgets of each kind
// (the embedded interactables of draggables and dropdowns included), host
// writes to their fields within range, state action list adds, and callback
// changes. Callbacks are recording functions that log (which callback,
// element id, point bits); two of them call back into the interactable that
// called them, once. After every call the results, both logs and every field
// of every widget must agree.
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "fuzz_check.hpp"
#include "fuzz_compare.hpp"
#include "fuzz_input.hpp"
#include "fuzz_run.hpp"
#include "model_widgets.hpp"
#include "zelvo_ui_dragdrop.hpp"
#include "zelvo_ui_interactable.hpp"

namespace zelvo::ui::fuzz {
namespace {

// ---- recording callbacks ------------------------------------------------------

// What a callback saw: its arguments and the widget that called it, so that
// the order of a handler's steps around its callback is compared too.
struct LogEntry {
    int which;
    std::uint64_t element_id;
    std::uint64_t x_bits;
    std::uint64_t y_bits;
    // The calling interactable.
    InteractableState state;
    bool is_hover;
    bool is_pressed;
    bool is_handling_events;
    std::uint64_t pressed_x_bits;
    std::uint64_t pressed_y_bits;
    // The calling draggable, when a draggable forwarded the call.
    bool from_draggable;
    DragState drag_state;
    bool is_dragging;
    bool is_active;
    std::uint64_t hover_drop_target;
};

// One log and one re-entry target per side; the callbacks can only reach
// them through globals, as a host's plain function callbacks would.
struct CallbackSide {
    std::vector<LogEntry> log;
    int depth = 0;
};
CallbackSide g_lib_side;
CallbackSide g_model_side;
Interactable* g_lib_current = nullptr;
model::Interactable* g_model_current = nullptr;
Draggable* g_lib_draggable = nullptr;
model::Draggable* g_model_draggable = nullptr;

// Callbacks 0 to 3 only record. The others also call back, once (not from
// within a nested call), and record the nested handler's answer: 4 presses
// and 5 releases the interactable that called it (at the point with x and y
// swapped), 6 presses and 7 releases the draggable that forwarded the call
// (when one did), and 8 disables the interactable.
constexpr int kReentrantPress = 4;
constexpr int kReentrantRelease = 5;
constexpr int kReentrantDragPress = 6;
constexpr int kReentrantDragRelease = 7;
constexpr int kReentrantDisable = 8;

// Generic over the library's and the model's records, whose fields share names.
template <class Widget, class Drag>
LogEntry entry(int which, std::uint64_t element_id, Vec2 point, const Widget* widget, const Drag* draggable) {
    LogEntry e{};
    e.which = which;
    e.element_id = element_id;
    e.x_bits = std::bit_cast<std::uint64_t>(point.x);
    e.y_bits = std::bit_cast<std::uint64_t>(point.y);
    if (widget != nullptr) {
        e.state = widget->state;
        e.is_hover = widget->is_hover;
        e.is_pressed = widget->is_pressed;
        e.is_handling_events = widget->is_handling_events;
        e.pressed_x_bits = std::bit_cast<std::uint64_t>(widget->pressed_point.x);
        e.pressed_y_bits = std::bit_cast<std::uint64_t>(widget->pressed_point.y);
    }
    if (draggable != nullptr) {
        e.from_draggable = true;
        e.drag_state = draggable->drag_state;
        e.is_dragging = draggable->is_dragging;
        e.is_active = draggable->is_active;
        e.hover_drop_target = draggable->hover_drop_target;
    }
    return e;
}

// The nested call of a re-entrant callback; `side` gives the handlers.
template <int Which, class Side>
void callBack(CallbackSide& log, std::uint64_t element_id, Vec2 point, Side side) {
    if (log.depth != 0 || side.current() == nullptr) {
        return;
    }
    ++log.depth;
    const Vec2 swapped{point.y, point.x};
    int answer = -1;
    if constexpr (Which == kReentrantPress) {
        answer = side.press(swapped) ? 1 : 0;
    } else if constexpr (Which == kReentrantRelease) {
        answer = side.release(swapped) ? 1 : 0;
    } else if constexpr (Which == kReentrantDragPress) {
        if (side.draggable() != nullptr) {
            answer = side.dragPress(swapped) ? 1 : 0;
        }
    } else if constexpr (Which == kReentrantDragRelease) {
        if (side.draggable() != nullptr) {
            answer = side.dragRelease(swapped) ? 1 : 0;
        }
    } else {
        static_assert(Which == kReentrantDisable);
        side.disable();
    }
    log.log.push_back(entry(100 + answer, element_id, swapped, side.current(), side.draggable()));
    --log.depth;
}

struct LibSide {
    Interactable* current() const { return g_lib_current; }
    Draggable* draggable() const { return g_lib_draggable; }
    bool press(Vec2 p) const { return g_lib_current->handlePressed(p); }
    bool release(Vec2 p) const { return g_lib_current->handleReleased(p); }
    bool dragPress(Vec2 p) const { return g_lib_draggable->handlePressed(p); }
    bool dragRelease(Vec2 p) const { return g_lib_draggable->handleReleased(p); }
    void disable() const { g_lib_current->setEnabled(false); }
};

struct ModelSide {
    model::Interactable* current() const { return g_model_current; }
    model::Draggable* draggable() const { return g_model_draggable; }
    bool press(Vec2 p) const { return model::handlePressed(*g_model_current, p); }
    bool release(Vec2 p) const { return model::handleReleased(*g_model_current, p); }
    bool dragPress(Vec2 p) const { return model::handlePressed(*g_model_draggable, p); }
    bool dragRelease(Vec2 p) const { return model::handleReleased(*g_model_draggable, p); }
    void disable() const { model::setEnabled(*g_model_current, false); }
};

template <int Which>
void libCallback(std::uint64_t element_id, Vec2 point) {
    g_lib_side.log.push_back(entry(Which, element_id, point, g_lib_current, g_lib_draggable));
    if constexpr (Which >= kReentrantPress) {
        callBack<Which>(g_lib_side, element_id, point, LibSide{});
    }
}

template <int Which>
void modelCallback(std::uint64_t element_id, Vec2 point) {
    g_model_side.log.push_back(entry(Which, element_id, point, g_model_current, g_model_draggable));
    if constexpr (Which >= kReentrantPress) {
        callBack<Which>(g_model_side, element_id, point, ModelSide{});
    }
}

// Entry k of one table stands for entry k of the other.
const ActionCallback kLibCallbacks[] = {noopActionCallback, libCallback<0>, libCallback<1>, libCallback<2>,
                                        libCallback<3>,     libCallback<4>, libCallback<5>, libCallback<6>,
                                        libCallback<7>,     libCallback<8>};
const model::Callback kModelCallbacks[] = {
    model::noopCallback, modelCallback<0>, modelCallback<1>, modelCallback<2>, modelCallback<3>,
    modelCallback<4>,    modelCallback<5>, modelCallback<6>, modelCallback<7>, modelCallback<8>};
static_assert(std::size(kLibCallbacks) == std::size(kModelCallbacks));

template <class Callback, std::size_t N>
std::size_t callbackIndex(const Callback (&table)[N], Callback callback) {
    for (std::size_t i = 0; i < N; ++i) {
        if (table[i] == callback) {
            return i;
        }
    }
    return N;  // none of the table: compared as such
}

// ---- values -------------------------------------------------------------------------

constexpr char kNameText[] = "hover_start released drop";
const std::string_view kNames[] = {
    std::string_view{},
    std::string_view(kNameText, 11),
    std::string_view(kNameText + 12, 8),
    std::string_view(kNameText, 0),
    std::string_view(kNameText + 21, 4),
};

enum class Op : std::uint8_t {
    init_widget,
    hover_start,
    hover_end,
    pressed,
    released,
    lost_active,
    set_enabled,
    compute_state,
    apply_state_actions,
    write_interactable,
    set_callback,
    add_action,
    write_list_count,
    list_items,
    drag_pressed,
    drag_released,
    drag_compute_state,
    drag_is_proxy,
    write_draggable,
    drop_hover_start,
    drop_hover_end,
    write_drop_target,
    expand,
    collapse,
    select_option,
    write_dropdown,
    to_element_state,
    mask_init,
    count
};

constexpr const char* kOpNames[] = {
    "init_widget",
    "hover_start",
    "hover_end",
    "pressed",
    "released",
    "lost_active",
    "set_enabled",
    "compute_state",
    "apply_state_actions",
    "write_interactable",
    "set_callback",
    "add_action",
    "write_list_count",
    "list_items",
    "drag_pressed",
    "drag_released",
    "drag_compute_state",
    "drag_is_proxy",
    "write_draggable",
    "drop_hover_start",
    "drop_hover_end",
    "write_drop_target",
    "expand",
    "collapse",
    "select_option",
    "write_dropdown",
    "to_element_state",
    "mask_init",
};
static_assert(std::size(kOpNames) == static_cast<std::size_t>(Op::count));

// Interactable slots: the two interactables, then the embedded ones of the
// two draggables and of the two dropdowns.
constexpr std::size_t kSlots = 6;
constexpr const char* kSlotNames[kSlots] = {
    "interactable[0]",           "interactable[1]",          "draggable[0].interactable",
    "draggable[1].interactable", "dropdown[0].interactable", "dropdown[1].interactable",
};

// Every state action list: three per interactable slot, then the drag lists,
// the drop lists and the expanded lists.
constexpr std::size_t kLists = kSlots * 3 + 2 * 3 + 2 * 2 + 2;
constexpr const char* kListNames[kLists] = {
    "interactable[0].hover_state_actions",
    "interactable[0].pressed_state_actions",
    "interactable[0].disabled_state_actions",
    "interactable[1].hover_state_actions",
    "interactable[1].pressed_state_actions",
    "interactable[1].disabled_state_actions",
    "draggable[0].interactable.hover_state_actions",
    "draggable[0].interactable.pressed_state_actions",
    "draggable[0].interactable.disabled_state_actions",
    "draggable[1].interactable.hover_state_actions",
    "draggable[1].interactable.pressed_state_actions",
    "draggable[1].interactable.disabled_state_actions",
    "dropdown[0].interactable.hover_state_actions",
    "dropdown[0].interactable.pressed_state_actions",
    "dropdown[0].interactable.disabled_state_actions",
    "dropdown[1].interactable.hover_state_actions",
    "dropdown[1].interactable.pressed_state_actions",
    "dropdown[1].interactable.disabled_state_actions",
    "draggable[0].drag_normal_state_actions",
    "draggable[0].drag_valid_state_actions",
    "draggable[0].drag_invalid_state_actions",
    "draggable[1].drag_normal_state_actions",
    "draggable[1].drag_valid_state_actions",
    "draggable[1].drag_invalid_state_actions",
    "drop_target[0].drop_valid_state_actions",
    "drop_target[0].drop_invalid_state_actions",
    "drop_target[1].drop_valid_state_actions",
    "drop_target[1].drop_invalid_state_actions",
    "dropdown[0].expanded_state_actions",
    "dropdown[1].expanded_state_actions",
};

// ---- comparisons ------------------------------------------------------------------

void compareAction(const char* list, std::size_t slot, const StateAction& lib, const StateAction& model) {
    expectEq(Field(list, slot, "kind"), lib.index(), model.index());
    switch (lib.index()) {
        case 0: {
            const auto& a = std::get<ColorAction>(lib);
            const auto& b = std::get<ColorAction>(model);
            expectEq(Field(list, slot, "target_id"), a.target_id, b.target_id);
            compareColor(list, slot, "color", a.color, b.color);
            break;
        }
        case 1: {
            const auto& a = std::get<AlphaAction>(lib);
            const auto& b = std::get<AlphaAction>(model);
            expectEq(Field(list, slot, "target_id"), a.target_id, b.target_id);
            expectBits(Field(list, slot, "alpha"), a.alpha, b.alpha);
            break;
        }
        case 2: {
            const auto& a = std::get<SpriteAction>(lib);
            const auto& b = std::get<SpriteAction>(model);
            expectEq(Field(list, slot, "target_id"), a.target_id, b.target_id);
            expectSameView(Field(list, slot, "sprite_path"), a.sprite_path, b.sprite_path);
            expectEq(Field(list, slot, "cell_index"), a.cell_index, b.cell_index);
            break;
        }
        case 3: {
            const auto& a = std::get<FontAction>(lib);
            const auto& b = std::get<FontAction>(model);
            expectEq(Field(list, slot, "target_id"), a.target_id, b.target_id);
            expectSameView(Field(list, slot, "font_path"), a.font_path, b.font_path);
            expectEq(Field(list, slot, "effect_index"), a.effect_index, b.effect_index);
            break;
        }
        case 4: {
            const auto& a = std::get<VisibilityAction>(lib);
            const auto& b = std::get<VisibilityAction>(model);
            expectEq(Field(list, slot, "target_id"), a.target_id, b.target_id);
            expectEq(Field(list, slot, "visible"), a.visible, b.visible);
            break;
        }
        default: {
            const auto& a = std::get<ProjectiveTransformAction>(lib);
            const auto& b = std::get<ProjectiveTransformAction>(model);
            expectEq(Field(list, slot, "target_id"), a.target_id, b.target_id);
            for (std::size_t row = 0; row < 3; ++row) {
                for (std::size_t column = 0; column < 3; ++column) {
                    expectBits(Field(list, slot, "m"), a.m[row][column], b.m[row][column]);
                }
            }
            break;
        }
    }
}

bool sameColor(Color a, Color b) {
    return sameBits(a.r, b.r) && sameBits(a.g, b.g) && sameBits(a.b, b.b) && sameBits(a.a, b.a);
}

bool sameView(std::string_view a, std::string_view b) { return a.data() == b.data() && a.size() == b.size(); }

/// The quick check behind compareAction; the detailed one runs only when it fails.
bool sameAction(const StateAction& lib, const StateAction& model) {
    if (lib.index() != model.index()) {
        return false;
    }
    if (const auto* a = std::get_if<ColorAction>(&lib)) {
        const auto& b = std::get<ColorAction>(model);
        return a->target_id == b.target_id && sameColor(a->color, b.color);
    }
    if (const auto* a = std::get_if<AlphaAction>(&lib)) {
        const auto& b = std::get<AlphaAction>(model);
        return a->target_id == b.target_id && sameBits(a->alpha, b.alpha);
    }
    if (const auto* a = std::get_if<SpriteAction>(&lib)) {
        const auto& b = std::get<SpriteAction>(model);
        return a->target_id == b.target_id && sameView(a->sprite_path, b.sprite_path) &&
               a->cell_index == b.cell_index;
    }
    if (const auto* a = std::get_if<FontAction>(&lib)) {
        const auto& b = std::get<FontAction>(model);
        return a->target_id == b.target_id && sameView(a->font_path, b.font_path) &&
               a->effect_index == b.effect_index;
    }
    if (const auto* a = std::get_if<VisibilityAction>(&lib)) {
        const auto& b = std::get<VisibilityAction>(model);
        return a->target_id == b.target_id && a->visible == b.visible;
    }
    const auto& a = std::get<ProjectiveTransformAction>(lib);
    const auto& b = std::get<ProjectiveTransformAction>(model);
    bool same = a.target_id == b.target_id;
    for (std::size_t row = 0; row < 3; ++row) {
        for (std::size_t column = 0; column < 3; ++column) {
            same = same && sameBits(a.m[row][column], b.m[row][column]);
        }
    }
    return same;
}

// All eight slots, also those beyond count: they hold what init and the
// adds wrote.
void compareList(const char* name, const StateActionList& lib, const StateActionList& model) {
    bool same = lib.count == model.count;
    for (std::size_t slot = 0; same && slot < model::kListCapacity; ++slot) {
        same = sameAction(lib.actions[slot], model.actions[slot]);
    }
    if (same) {
        return;
    }
    expectEq(Field(name, "count"), lib.count, model.count);
    for (std::size_t slot = 0; slot < model::kListCapacity; ++slot) {
        compareAction(name, slot, lib.actions[slot], model.actions[slot]);
    }
}

void compareCallback(const char* scope, const char* field, ActionCallback lib, model::Callback model) {
    expectEq(Field(scope, field), callbackIndex(kLibCallbacks, lib), callbackIndex(kModelCallbacks, model));
}

void compareInteractable(std::size_t slot, const Interactable& lib, const model::Interactable& model) {
    const char* const s = kSlotNames[slot];
    expectEq(Field(s, "element_id"), lib.element_id, model.element_id);
    expectEq(Field(s, "state"), lib.state, model.state);
    expectEq(Field(s, "is_hover"), lib.is_hover, model.is_hover);
    expectEq(Field(s, "is_pressed"), lib.is_pressed, model.is_pressed);
    expectEq(Field(s, "is_handling_events"), lib.is_handling_events, model.is_handling_events);
    expectEq(Field(s, "is_handling_multi_touch"), lib.is_handling_multi_touch, model.is_handling_multi_touch);
    expectEq(Field(s, "is_auto_activation_enabled"), lib.is_auto_activation_enabled,
             model.is_auto_activation_enabled);
    exactVec2(s, Field::kNoIndex, "pressed_point", lib.pressed_point, model.pressed_point);
    expectEq(Field(s, "pressed_multi_touch_index"), lib.pressed_multi_touch_index,
             model.pressed_multi_touch_index);
    compareList(kListNames[slot * 3], lib.hover_state_actions, model.hover_state_actions);
    compareList(kListNames[slot * 3 + 1], lib.pressed_state_actions, model.pressed_state_actions);
    compareList(kListNames[slot * 3 + 2], lib.disabled_state_actions, model.disabled_state_actions);
    compareCallback(s, "hover_start_callback", lib.hover_start_callback, model.hover_start_callback);
    compareCallback(s, "hover_end_callback", lib.hover_end_callback, model.hover_end_callback);
    compareCallback(s, "pressed_callback", lib.pressed_callback, model.pressed_callback);
    compareCallback(s, "released_callback", lib.released_callback, model.released_callback);
    expectSameView(Field(s, "hover_start_action"), lib.hover_start_action, model.hover_start_action);
    expectSameView(Field(s, "hover_end_action"), lib.hover_end_action, model.hover_end_action);
    expectSameView(Field(s, "pressed_action"), lib.pressed_action, model.pressed_action);
    expectSameView(Field(s, "released_action"), lib.released_action, model.released_action);
    expectSameView(Field(s, "outside_released_action"), lib.outside_released_action,
                   model.outside_released_action);
}

// Entries are only ever appended: those before `from` have been compared.
void compareLogs(std::size_t from) {
    const auto& lib = g_lib_side.log;
    const auto& model = g_model_side.log;
    expectEq(Field("callback log", "length"), lib.size(), model.size());
    for (std::size_t i = from; i < lib.size(); ++i) {
        expectEq(Field("callback log", i, "which"), lib[i].which, model[i].which);
        expectEq(Field("callback log", i, "element_id"), lib[i].element_id, model[i].element_id);
        expectEq(Field("callback log", i, "point.x bits"), lib[i].x_bits, model[i].x_bits);
        expectEq(Field("callback log", i, "point.y bits"), lib[i].y_bits, model[i].y_bits);
        expectEq(Field("callback log", i, "widget state"), lib[i].state, model[i].state);
        expectEq(Field("callback log", i, "widget is_hover"), lib[i].is_hover, model[i].is_hover);
        expectEq(Field("callback log", i, "widget is_pressed"), lib[i].is_pressed, model[i].is_pressed);
        expectEq(Field("callback log", i, "widget is_handling_events"), lib[i].is_handling_events,
                 model[i].is_handling_events);
        expectEq(Field("callback log", i, "widget pressed_point.x bits"), lib[i].pressed_x_bits,
                 model[i].pressed_x_bits);
        expectEq(Field("callback log", i, "widget pressed_point.y bits"), lib[i].pressed_y_bits,
                 model[i].pressed_y_bits);
        expectEq(Field("callback log", i, "from a draggable"), lib[i].from_draggable,
                 model[i].from_draggable);
        expectEq(Field("callback log", i, "draggable drag_state"), lib[i].drag_state, model[i].drag_state);
        expectEq(Field("callback log", i, "draggable is_dragging"), lib[i].is_dragging, model[i].is_dragging);
        expectEq(Field("callback log", i, "draggable is_active"), lib[i].is_active, model[i].is_active);
        expectEq(Field("callback log", i, "draggable hover_drop_target"), lib[i].hover_drop_target,
                 model[i].hover_drop_target);
    }
}

// ---- the harness ------------------------------------------------------------------

class WidgetHarness {
public:
    explicit WidgetHarness(FuzzInput& input) : in_(input) {
        g_lib_side = CallbackSide{};
        g_model_side = CallbackSide{};
        for (std::size_t i = 0; i < 2; ++i) {
            const std::uint64_t id = in_.anyId();
            lib_interactables_[i] = Interactable::init(id);
            model_interactables_[i] = model::initInteractable(id);
            lib_draggables_[i] = Draggable::init(id + 1);
            model_draggables_[i] = model::initDraggable(id + 1);
            lib_targets_[i] = DropTarget::init();
            model_targets_[i] = model::initDropTarget();
            lib_dropdowns_[i] = Dropdown::init(id + 2);
            model_dropdowns_[i] = model::initDropdown(id + 2);
        }
        for (std::size_t i = 0; i < kSlots; ++i) {
            Interactable& lib = libSlot(i);
            model::Interactable& model = modelSlot(i);
            lib_lists_[i * 3] = &lib.hover_state_actions;
            lib_lists_[i * 3 + 1] = &lib.pressed_state_actions;
            lib_lists_[i * 3 + 2] = &lib.disabled_state_actions;
            model_lists_[i * 3] = &model.hover_state_actions;
            model_lists_[i * 3 + 1] = &model.pressed_state_actions;
            model_lists_[i * 3 + 2] = &model.disabled_state_actions;
        }
        std::size_t next = kSlots * 3;
        for (std::size_t i = 0; i < 2; ++i) {
            lib_lists_[next] = &lib_draggables_[i].drag_normal_state_actions;
            lib_lists_[next + 1] = &lib_draggables_[i].drag_valid_state_actions;
            lib_lists_[next + 2] = &lib_draggables_[i].drag_invalid_state_actions;
            model_lists_[next] = &model_draggables_[i].drag_normal_state_actions;
            model_lists_[next + 1] = &model_draggables_[i].drag_valid_state_actions;
            model_lists_[next + 2] = &model_draggables_[i].drag_invalid_state_actions;
            next += 3;
        }
        for (std::size_t i = 0; i < 2; ++i) {
            lib_lists_[next] = &lib_targets_[i].drop_valid_state_actions;
            lib_lists_[next + 1] = &lib_targets_[i].drop_invalid_state_actions;
            model_lists_[next] = &model_targets_[i].drop_valid_state_actions;
            model_lists_[next + 1] = &model_targets_[i].drop_invalid_state_actions;
            next += 2;
        }
        for (std::size_t i = 0; i < 2; ++i) {
            lib_lists_[next] = &lib_dropdowns_[i].expanded_state_actions;
            model_lists_[next] = &model_dropdowns_[i].expanded_state_actions;
            ++next;
        }
        compareAll();
    }

    WidgetHarness(const WidgetHarness&) = delete;
    WidgetHarness& operator=(const WidgetHarness&) = delete;

    ~WidgetHarness() {
        g_lib_current = nullptr;
        g_model_current = nullptr;
        g_lib_draggable = nullptr;
        g_model_draggable = nullptr;
    }

    // Widget operations are all constant time: the input's length bounds the work.
    [[nodiscard]] bool exhausted() const noexcept { return false; }

    void step() {
        const auto op = static_cast<Op>(in_.byte() % static_cast<std::uint8_t>(Op::count));
        switch (op) {
            case Op::init_widget: initWidget(); break;
            case Op::hover_start:
                onSlot([](Interactable& w) { w.handleHoverStart(); },
                       [](model::Interactable& w) { model::handleHoverStart(w); });
                break;
            case Op::hover_end:
                onSlot([](Interactable& w) { w.handleHoverEnd(); },
                       [](model::Interactable& w) { model::handleHoverEnd(w); });
                break;
            case Op::pressed: pressOrRelease(true); break;
            case Op::released: pressOrRelease(false); break;
            case Op::lost_active:
                onSlot([](Interactable& w) { w.lostActiveStatus(); },
                       [](model::Interactable& w) { model::lostActiveStatus(w); });
                break;
            case Op::set_enabled: setEnabled(); break;
            case Op::compute_state: computeState(); break;
            case Op::apply_state_actions: applyStateActions(); break;
            case Op::write_interactable: writeInteractable(); break;
            case Op::set_callback: setCallback(); break;
            case Op::add_action: addAction(); break;
            case Op::write_list_count: writeListCount(); break;
            case Op::list_items: listItems(); break;
            case Op::drag_pressed: dragPressOrRelease(true); break;
            case Op::drag_released: dragPressOrRelease(false); break;
            case Op::drag_compute_state: dragComputeState(); break;
            case Op::drag_is_proxy: dragIsProxy(); break;
            case Op::write_draggable: writeDraggable(); break;
            case Op::drop_hover_start: dropHover(true); break;
            case Op::drop_hover_end: dropHover(false); break;
            case Op::write_drop_target: writeDropTarget(); break;
            case Op::expand: dropdownCall(0); break;
            case Op::collapse: dropdownCall(1); break;
            case Op::select_option: dropdownCall(2); break;
            case Op::write_dropdown: writeDropdown(); break;
            case Op::to_element_state: toElementStateCall(); break;
            case Op::mask_init: maskInit(); break;
            case Op::count: break;
        }
        compareAll();
    }

    static const char* opName(std::uint8_t raw) noexcept {
        return kOpNames[raw % static_cast<std::uint8_t>(Op::count)];
    }

private:
    Interactable& libSlot(std::size_t slot) {
        if (slot < 2) {
            return lib_interactables_[slot];
        }
        if (slot < 4) {
            return lib_draggables_[slot - 2].interactable;
        }
        return lib_dropdowns_[slot - 4].interactable;
    }

    model::Interactable& modelSlot(std::size_t slot) {
        if (slot < 2) {
            return model_interactables_[slot];
        }
        if (slot < 4) {
            return model_draggables_[slot - 2].interactable;
        }
        return model_dropdowns_[slot - 4].interactable;
    }

    /// Picks a slot and makes its interactables the callbacks' re-entry targets.
    std::size_t readSlot() {
        const std::size_t slot = in_.byte() % kSlots;
        g_lib_current = &libSlot(slot);
        g_model_current = &modelSlot(slot);
        g_lib_draggable = nullptr;
        g_model_draggable = nullptr;
        return slot;
    }

    template <class Lib, class Model>
    void onSlot(Lib lib, Model model) {
        const std::size_t slot = readSlot();
        lib(libSlot(slot));
        model(modelSlot(slot));
    }

    Vec2 readPoint() { return Vec2{in_.anyDouble(), in_.anyDouble()}; }
    InteractableState readState() { return static_cast<InteractableState>(in_.byte() % 10); }
    std::string_view readName() { return kNames[in_.byte() % std::size(kNames)]; }
    Color readColor() { return Color{in_.anyFloat(), in_.anyFloat(), in_.anyFloat(), in_.anyFloat()}; }

    StateAction readAction() {
        const std::uint8_t kind = in_.byte() % 6;
        const std::uint64_t target = in_.anyId();
        switch (kind) {
            case 0: return StateAction(std::in_place_index<0>, ColorAction{target, readColor()});
            case 1: return StateAction(std::in_place_index<1>, AlphaAction{target, in_.anyFloat()});
            case 2: {
                const std::string_view path = readName();
                return StateAction(std::in_place_index<2>, SpriteAction{target, path, in_.bits32()});
            }
            case 3: {
                const std::string_view path = readName();
                return StateAction(std::in_place_index<3>, FontAction{target, path, in_.bits32()});
            }
            case 4: return StateAction(std::in_place_index<4>, VisibilityAction{target, in_.flag()});
            default: {
                ProjectiveTransformAction action{target, {}};
                for (auto& row : action.m) {
                    for (float& value : row) {
                        value = in_.anyFloat();
                    }
                }
                return StateAction(std::in_place_index<5>, action);
            }
        }
    }

    // ---- interactable calls ---------------------------------------------------------

    void initWidget() {
        const std::uint8_t kind = in_.byte() % 4;
        const std::size_t index = in_.byte() % 2;
        const std::uint64_t id = in_.anyId();
        switch (kind) {
            case 0:
                lib_interactables_[index] = Interactable::init(id);
                model_interactables_[index] = model::initInteractable(id);
                break;
            case 1:
                lib_draggables_[index] = Draggable::init(id);
                model_draggables_[index] = model::initDraggable(id);
                break;
            case 2:
                lib_targets_[index] = DropTarget::init();
                model_targets_[index] = model::initDropTarget();
                break;
            default:
                lib_dropdowns_[index] = Dropdown::init(id);
                model_dropdowns_[index] = model::initDropdown(id);
                break;
        }
    }

    void pressOrRelease(bool press) {
        const std::size_t slot = readSlot();
        const Vec2 point = readPoint();
        const bool lib = press ? libSlot(slot).handlePressed(point) : libSlot(slot).handleReleased(point);
        const bool model = press ? model::handlePressed(modelSlot(slot), point)
                                 : model::handleReleased(modelSlot(slot), point);
        expectEq(Field(kSlotNames[slot], press ? "handlePressed result" : "handleReleased result"), lib,
                 model);
    }

    void setEnabled() {
        const std::size_t slot = readSlot();
        const bool enabled = in_.flag();
        libSlot(slot).setEnabled(enabled);
        model::setEnabled(modelSlot(slot), enabled);
    }

    void computeState() {
        const std::size_t slot = readSlot();
        expectEq(Field(kSlotNames[slot], "computeState()"), libSlot(slot).computeState(),
                 model::computeState(modelSlot(slot)));
    }

    void applyStateActions() {
        const std::size_t slot = readSlot();
        const InteractableState state = readState();
        libSlot(slot).applyStateActions(state);
        model::applyStateActions(modelSlot(slot), state);
    }

    void writeInteractable() {
        const std::size_t slot = readSlot();
        Interactable& lib = libSlot(slot);
        model::Interactable& model = modelSlot(slot);
        auto both = [&](auto write) {
            write(lib);
            write(model);
        };
        switch (in_.byte() % 14) {
            case 0: {
                const std::uint64_t v = in_.anyId();
                both([&](auto& w) { w.element_id = v; });
                break;
            }
            case 1: {
                const InteractableState v = readState();
                both([&](auto& w) { w.state = v; });
                break;
            }
            case 2: {
                const bool v = in_.flag();
                both([&](auto& w) { w.is_hover = v; });
                break;
            }
            case 3: {
                const bool v = in_.flag();
                both([&](auto& w) { w.is_pressed = v; });
                break;
            }
            case 4: {
                const bool v = in_.flag();
                both([&](auto& w) { w.is_handling_events = v; });
                break;
            }
            case 5: {
                const bool v = in_.flag();
                both([&](auto& w) { w.is_handling_multi_touch = v; });
                break;
            }
            case 6: {
                const bool v = in_.flag();
                both([&](auto& w) { w.is_auto_activation_enabled = v; });
                break;
            }
            case 7: {
                const Vec2 v = readPoint();
                both([&](auto& w) { w.pressed_point = v; });
                break;
            }
            case 8: {
                const auto v = static_cast<std::int32_t>(in_.bits32());
                both([&](auto& w) { w.pressed_multi_touch_index = v; });
                break;
            }
            case 9: {
                const auto v = readName();
                both([&](auto& w) { w.hover_start_action = v; });
                break;
            }
            case 10: {
                const auto v = readName();
                both([&](auto& w) { w.hover_end_action = v; });
                break;
            }
            case 11: {
                const auto v = readName();
                both([&](auto& w) { w.pressed_action = v; });
                break;
            }
            case 12: {
                const auto v = readName();
                both([&](auto& w) { w.released_action = v; });
                break;
            }
            default: {
                const auto v = readName();
                both([&](auto& w) { w.outside_released_action = v; });
                break;
            }
        }
    }

    void setCallback() {
        const std::size_t slot = readSlot();
        const std::uint8_t field = in_.byte() % 4;
        const std::size_t choice = in_.byte() % std::size(kLibCallbacks);
        Interactable& lib = libSlot(slot);
        model::Interactable& model = modelSlot(slot);
        const ActionCallback lib_callback = kLibCallbacks[choice];
        const model::Callback model_callback = kModelCallbacks[choice];
        switch (field) {
            case 0:
                lib.hover_start_callback = lib_callback;
                model.hover_start_callback = model_callback;
                break;
            case 1:
                lib.hover_end_callback = lib_callback;
                model.hover_end_callback = model_callback;
                break;
            case 2:
                lib.pressed_callback = lib_callback;
                model.pressed_callback = model_callback;
                break;
            default:
                lib.released_callback = lib_callback;
                model.released_callback = model_callback;
                break;
        }
    }

    // ---- state action lists -----------------------------------------------------------

    void addAction() {
        const std::size_t list = in_.byte() % kLists;
        const StateAction action = readAction();
        lib_lists_[list]->add(action);
        model::add(*model_lists_[list], action);
    }

    // A host may write count, within the capacity: later adds overwrite.
    void writeListCount() {
        const std::size_t list = in_.byte() % kLists;
        const std::uint32_t count = in_.byte() % (model::kListCapacity + 1);
        lib_lists_[list]->count = count;
        model_lists_[list]->count = count;
    }

    void listItems() {
        const std::size_t list = in_.byte() % kLists;
        const std::span<const StateAction> lib = lib_lists_[list]->items();
        const std::span<const StateAction> model = model::items(*model_lists_[list]);
        expectEq(Field(kListNames[list], "items().size()"), lib.size(), model.size());
        expectSamePointer(Field(kListNames[list], "items().data()"), lib.data(),
                          lib_lists_[list]->actions.data());
    }

    // ---- draggables and drop targets --------------------------------------------------

    void dragPressOrRelease(bool press) {
        const std::size_t index = in_.byte() % 2;
        const Vec2 point = readPoint();
        g_lib_current = &lib_draggables_[index].interactable;
        g_model_current = &model_draggables_[index].interactable;
        g_lib_draggable = &lib_draggables_[index];
        g_model_draggable = &model_draggables_[index];
        const bool lib = press ? lib_draggables_[index].handlePressed(point)
                               : lib_draggables_[index].handleReleased(point);
        const bool model = press ? model::handlePressed(model_draggables_[index], point)
                                 : model::handleReleased(model_draggables_[index], point);
        expectEq(Field("draggable", index, press ? "handlePressed result" : "handleReleased result"), lib,
                 model);
    }

    void dragComputeState() {
        const std::size_t index = in_.byte() % 2;
        expectEq(Field("draggable", index, "computeInteractableState()"),
                 lib_draggables_[index].computeInteractableState(),
                 model::computeInteractableState(model_draggables_[index]));
    }

    void dragIsProxy() {
        const std::size_t index = in_.byte() % 2;
        expectEq(Field("draggable", index, "isProxy()"), lib_draggables_[index].isProxy(),
                 model::isProxy(model_draggables_[index]));
    }

    void writeDraggable() {
        const std::size_t index = in_.byte() % 2;
        Draggable& lib = lib_draggables_[index];
        model::Draggable& model = model_draggables_[index];
        auto both = [&](auto write) {
            write(lib);
            write(model);
        };
        switch (in_.byte() % 6) {
            case 0: {
                const auto v = static_cast<DragState>(in_.byte() % 3);
                both([&](auto& w) { w.drag_state = v; });
                break;
            }
            case 1: {
                const bool v = in_.flag();
                both([&](auto& w) { w.is_dragging = v; });
                break;
            }
            case 2: {
                const bool v = in_.flag();
                both([&](auto& w) { w.is_active = v; });
                break;
            }
            case 3: {
                const std::uint64_t v = in_.anyId();
                both([&](auto& w) { w.hover_drop_target = v; });
                break;
            }
            case 4: {
                const std::uint64_t v = in_.anyId();
                both([&](auto& w) { w.is_proxy_for = v; });
                break;
            }
            default: {
                const bool v = in_.flag();
                both([&](auto& w) { w.can_drop_on_any_canvas = v; });
                break;
            }
        }
    }

    void dropHover(bool start) {
        const std::size_t index = in_.byte() % 2;
        if (start) {
            const auto argument = static_cast<std::int64_t>(in_.anyId());
            lib_targets_[index].handleDropHoverStart(argument);
            model::handleDropHoverStart(model_targets_[index], argument);
        } else {
            lib_targets_[index].handleDropHoverEnd();
            model::handleDropHoverEnd(model_targets_[index]);
        }
    }

    void writeDropTarget() {
        const std::size_t index = in_.byte() % 2;
        if (in_.flag()) {
            const auto state = static_cast<DropState>(in_.byte() % 3);
            lib_targets_[index].drop_state = state;
            model_targets_[index].drop_state = state;
        } else {
            const std::string_view name = readName();
            lib_targets_[index].on_drop_action = name;
            model_targets_[index].on_drop_action = name;
        }
    }

    // ---- dropdowns, states, masks -----------------------------------------------------

    void dropdownCall(int which) {
        const std::size_t index = in_.byte() % 2;
        Dropdown& lib = lib_dropdowns_[index];
        model::Dropdown& model = model_dropdowns_[index];
        if (which == 0) {
            lib.expand();
            model::expand(model);
        } else if (which == 1) {
            lib.collapse();
            model::collapse(model);
        } else {
            const std::uint64_t option = in_.anyId();
            lib.selectOption(option);
            model::selectOption(model, option);
        }
    }

    void writeDropdown() {
        const std::size_t index = in_.byte() % 2;
        Dropdown& lib = lib_dropdowns_[index];
        model::Dropdown& model = model_dropdowns_[index];
        auto both = [&](auto write) {
            write(lib);
            write(model);
        };
        switch (in_.byte() % 14) {
            case 0: {
                const std::uint64_t v = in_.anyId();
                both([&](auto& w) { w.value = v; });
                break;
            }
            case 1: {
                const std::uint64_t v = in_.anyId();
                both([&](auto& w) { w.content_entity = v; });
                break;
            }
            case 2: {
                const std::uint64_t v = in_.anyId();
                both([&](auto& w) { w.expanded_parent_id = v; });
                break;
            }
            case 3: {
                const bool v = in_.flag();
                both([&](auto& w) { w.expand_on_hover = v; });
                break;
            }
            case 4: {
                const float v = in_.anyFloat();
                both([&](auto& w) { w.wait_time = v; });
                break;
            }
            case 5: {
                const bool v = in_.flag();
                both([&](auto& w) { w.collapse_on_outside_click = v; });
                break;
            }
            case 6: {
                const bool v = in_.flag();
                both([&](auto& w) { w.is_expanded = v; });
                break;
            }
            case 7: {
                const float v = in_.anyFloat();
                both([&](auto& w) { w.delay_timer = v; });
                break;
            }
            case 8: {
                const bool v = in_.flag();
                both([&](auto& w) { w.expanded_by_click = v; });
                break;
            }
            case 9: {
                const std::uint64_t v = in_.anyId();
                both([&](auto& w) { w.text_entity = v; });
                break;
            }
            case 10: {
                const std::uint64_t v = in_.anyId();
                both([&](auto& w) { w.icon_entity = v; });
                break;
            }
            case 11: {
                const auto v = readName();
                both([&](auto& w) { w.expanded_action = v; });
                break;
            }
            case 12: {
                const auto v = readName();
                both([&](auto& w) { w.collapsed_action = v; });
                break;
            }
            default: {
                const auto v = readName();
                both([&](auto& w) { w.option_selected_action = v; });
                break;
            }
        }
    }

    void toElementStateCall() {
        const InteractableState state = readState();
        expectEq(Field("toElementState", "result"), toElementState(state), model::toElementState(state));
    }

    void maskInit() {
        const Mask lib = Mask::init();
        const model::Mask model = model::initMask();
        expectEq(Field("Mask", "is_masking_enabled"), lib.is_masking_enabled, model.is_masking_enabled);
        expectEq(Field("Mask", "use_alpha_test"), lib.use_alpha_test, model.use_alpha_test);
        expectEq(Field("Mask", "draw_behind"), lib.draw_behind, model.draw_behind);
        expectEq(Field("Mask", "draw_in_front"), lib.draw_in_front, model.draw_in_front);
    }

    // ---- the full comparison -------------------------------------------------------------

    void compareAll() {
        compareLogs(logged_);
        logged_ = g_lib_side.log.size();
        for (std::size_t slot = 0; slot < kSlots; ++slot) {
            compareInteractable(slot, libSlot(slot), modelSlot(slot));
        }
        for (std::size_t i = 0; i < 2; ++i) {
            const Draggable& lib = lib_draggables_[i];
            const model::Draggable& model = model_draggables_[i];
            expectEq(Field("draggable", i, "drag_state"), lib.drag_state, model.drag_state);
            expectEq(Field("draggable", i, "is_dragging"), lib.is_dragging, model.is_dragging);
            expectEq(Field("draggable", i, "is_active"), lib.is_active, model.is_active);
            expectEq(Field("draggable", i, "hover_drop_target"), lib.hover_drop_target,
                     model.hover_drop_target);
            expectEq(Field("draggable", i, "is_proxy_for"), lib.is_proxy_for, model.is_proxy_for);
            expectEq(Field("draggable", i, "can_drop_on_any_canvas"), lib.can_drop_on_any_canvas,
                     model.can_drop_on_any_canvas);
        }
        for (std::size_t i = 0; i < 2; ++i) {
            expectEq(Field("drop_target", i, "drop_state"), lib_targets_[i].drop_state,
                     model_targets_[i].drop_state);
            expectSameView(Field("drop_target", i, "on_drop_action"), lib_targets_[i].on_drop_action,
                           model_targets_[i].on_drop_action);
        }
        for (std::size_t i = 0; i < 2; ++i) {
            const Dropdown& lib = lib_dropdowns_[i];
            const model::Dropdown& model = model_dropdowns_[i];
            expectEq(Field("dropdown", i, "value"), lib.value, model.value);
            expectEq(Field("dropdown", i, "content_entity"), lib.content_entity, model.content_entity);
            expectEq(Field("dropdown", i, "expanded_parent_id"), lib.expanded_parent_id,
                     model.expanded_parent_id);
            expectEq(Field("dropdown", i, "expand_on_hover"), lib.expand_on_hover, model.expand_on_hover);
            expectBits(Field("dropdown", i, "wait_time"), lib.wait_time, model.wait_time);
            expectEq(Field("dropdown", i, "collapse_on_outside_click"), lib.collapse_on_outside_click,
                     model.collapse_on_outside_click);
            expectEq(Field("dropdown", i, "is_expanded"), lib.is_expanded, model.is_expanded);
            expectBits(Field("dropdown", i, "delay_timer"), lib.delay_timer, model.delay_timer);
            expectEq(Field("dropdown", i, "expanded_by_click"), lib.expanded_by_click,
                     model.expanded_by_click);
            expectEq(Field("dropdown", i, "text_entity"), lib.text_entity, model.text_entity);
            expectEq(Field("dropdown", i, "icon_entity"), lib.icon_entity, model.icon_entity);
            expectSameView(Field("dropdown", i, "expanded_action"), lib.expanded_action,
                           model.expanded_action);
            expectSameView(Field("dropdown", i, "collapsed_action"), lib.collapsed_action,
                           model.collapsed_action);
            expectSameView(Field("dropdown", i, "option_selected_action"), lib.option_selected_action,
                           model.option_selected_action);
        }
        // The lists outside the interactables (theirs are compared above).
        for (std::size_t list = kSlots * 3; list < kLists; ++list) {
            compareList(kListNames[list], *lib_lists_[list], *model_lists_[list]);
        }
    }

    FuzzInput& in_;
    std::array<Interactable, 2> lib_interactables_{};
    std::array<model::Interactable, 2> model_interactables_{};
    std::array<Draggable, 2> lib_draggables_{};
    std::array<model::Draggable, 2> model_draggables_{};
    std::array<DropTarget, 2> lib_targets_{};
    std::array<model::DropTarget, 2> model_targets_{};
    std::array<Dropdown, 2> lib_dropdowns_{};
    std::array<model::Dropdown, 2> model_dropdowns_{};
    std::array<StateActionList*, kLists> lib_lists_{};
    std::array<StateActionList*, kLists> model_lists_{};
    std::size_t logged_ = 0;
};

}  // namespace
}  // namespace zelvo::ui::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return zelvo::ui::fuzz::runInput<zelvo::ui::fuzz::WidgetHarness>("fuzz_widgets", data, size);
}
