// Differential fuzz target: interactables, draggables, drop targets,
// dropdowns, masks and state action lists against the reference model.
//
// The input is any sequence of handler calls on two widgets of each kind
// (the embedded interactables of draggables and dropdowns included), host
// writes to their fields within range, state action list adds, and callback
// changes. Callbacks are recording functions that log (which callback,
// element id, point bits); some of them call back into the interactable or
// draggable that called them, once. After every call the results, both logs
// and every field of every widget must agree.
//
// Both sides hold the library's records; the library side is driven through
// their operations, the model side through the model's functions.
#include <array>
#include <bit>
#include <cinttypes>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <span>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "field_count.hpp"
#include "fuzz_check.hpp"
#include "fuzz_compare.hpp"
#include "fuzz_input.hpp"
#include "fuzz_run.hpp"
#include "model_widgets.hpp"
#include "zelvo_ui_canvas.hpp"
#include "zelvo_ui_dragdrop.hpp"
#include "zelvo_ui_interactable.hpp"

namespace zelvo::ui::fuzz {
namespace {

// ---- the widgets of one side ----------------------------------------------------

// Interactable slots: the two interactables, then the embedded ones of the
// two draggables and of the two dropdowns.
constexpr std::size_t kSlots = 6;
// Index i here must match what Widgets::slot(i) returns: 0 and 1 are the standalone interactables,
// 2 and 3 the draggables' embedded ones, 4 and 5 the dropdowns'. The name is the scope of every
// report about that slot.
constexpr const char* kSlotNames[kSlots] = {
    "interactable[0]",           "interactable[1]",          "draggable[0].interactable",
    "draggable[1].interactable", "dropdown[0].interactable", "dropdown[1].interactable",
};

// The state action lists of each kind of record.
constexpr StateActionList Interactable::* kInteractableLists[] = {&Interactable::hover_state_actions,
                                                                  &Interactable::pressed_state_actions,
                                                                  &Interactable::disabled_state_actions};
// The order of these member pointers fixes which list a list index reaches, so it has to agree
// with kListNames.
constexpr StateActionList Draggable::* kDragLists[] = {&Draggable::drag_normal_state_actions,
                                                       &Draggable::drag_valid_state_actions,
                                                       &Draggable::drag_invalid_state_actions};
constexpr StateActionList DropTarget::* kDropLists[] = {&DropTarget::drop_valid_state_actions,
                                                        &DropTarget::drop_invalid_state_actions};
constexpr StateActionList Dropdown::* kDropdownLists[] = {&Dropdown::expanded_state_actions};

// The counts come from the arrays themselves. Adding a member pointer above changes kLists, and
// the static_assert on kListNames then needs a name for it. With 3, 3, 2 and 1 lists, kLists = 6 *
// 3 + 2 * (3 + 2 + 1) = 30.
constexpr std::size_t kPerSlot = std::size(kInteractableLists);
constexpr std::size_t kPerDraggable = std::size(kDragLists);
constexpr std::size_t kPerTarget = std::size(kDropLists);
constexpr std::size_t kPerDropdown = std::size(kDropdownLists);

// Every state action list: those of each interactable slot, then the drag
// lists, the drop lists and the expanded lists.
constexpr std::size_t kLists = kSlots * kPerSlot + 2 * (kPerDraggable + kPerTarget + kPerDropdown);
// Same order as Widgets::list: eighteen slot lists (three per slot), then the six drag lists, the
// four drop lists and the two expanded lists.
constexpr const char* kListNames[] = {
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
static_assert(std::size(kListNames) == kLists, "kListNames does not name every state action list");

// One side's full set of records. The harness holds two of them, lib_ and model_, and every op
// touches the same index in both.
struct Widgets {
    std::array<Interactable, 2> interactables{};
    std::array<Draggable, 2> draggables{};
    std::array<DropTarget, 2> targets{};
    std::array<Dropdown, 2> dropdowns{};

    // Callers keep i below kSlots (readSlot takes a byte modulo kSlots, and the loops stop at
    // kSlots). Indices 2 and 3 give the draggables' embedded interactables, 4 and 5 the
    // dropdowns'.
    Interactable& slot(std::size_t i) {
        if (i < 2) {
            return interactables[i];
        }
        return i < 4 ? draggables[i - 2].interactable : dropdowns[i - 4].interactable;
    }

    // Peels off each group's size in turn. For example, i = 20 is not below 18, so it becomes 2;
    // that is below 6, so the result is draggables[0].*kDragLists[2], the drag_invalid list,
    // matching kListNames[20]. i = 25 becomes 7, then 1, giving targets[0]'s drop_invalid list.
    StateActionList& list(std::size_t i) {
        if (i < kSlots * kPerSlot) {
            return slot(i / kPerSlot).*kInteractableLists[i % kPerSlot];
        }
        i -= kSlots * kPerSlot;
        if (i < 2 * kPerDraggable) {
            return draggables[i / kPerDraggable].*kDragLists[i % kPerDraggable];
        }
        i -= 2 * kPerDraggable;
        if (i < 2 * kPerTarget) {
            return targets[i / kPerTarget].*kDropLists[i % kPerTarget];
        }
        i -= 2 * kPerTarget;
        return dropdowns[i / kPerDropdown].*kDropdownLists[i % kPerDropdown];
    }
};

// ---- the two sides' operations ----------------------------------------------------

template <bool Model>
struct Calls;

// The library side forwards to member functions. Both specializations expose the same static
// names, so a generic lambda taking `auto calls` compiles once per side. The press, release and
// computeState overloads are chosen by the record type passed in: Interactable or Draggable.
template <>
struct Calls<false> {
    static Interactable initInteractable(std::uint64_t id) { return Interactable::init(id); }
    static Draggable initDraggable(std::uint64_t id) { return Draggable::init(id); }
    static DropTarget initDropTarget() { return DropTarget::init(); }
    static Dropdown initDropdown(std::uint64_t id) { return Dropdown::init(id); }
    static Mask initMask() { return Mask::init(); }
    static ElementState toElementState(InteractableState s) { return ui::toElementState(s); }
    static void add(StateActionList& l, const StateAction& a) { l.add(a); }
    static std::span<const StateAction> items(const StateActionList& l) { return l.items(); }
    static void hoverStart(Interactable& w) { w.handleHoverStart(); }
    static void hoverEnd(Interactable& w) { w.handleHoverEnd(); }
    static bool press(Interactable& w, Vec2 p) { return w.handlePressed(p); }
    static bool release(Interactable& w, Vec2 p) { return w.handleReleased(p); }
    static void lostActive(Interactable& w) { w.lostActiveStatus(); }
    static void setEnabled(Interactable& w, bool on) { w.setEnabled(on); }
    static InteractableState computeState(const Interactable& w) { return w.computeState(); }
    static void apply(const Interactable& w, InteractableState s) { w.applyStateActions(s); }
    static bool press(Draggable& d, Vec2 p) { return d.handlePressed(p); }
    static bool release(Draggable& d, Vec2 p) { return d.handleReleased(p); }
    // For a Draggable, computeState maps to computeInteractableState, so dragQuery can use one
    // name on both sides.
    static InteractableState computeState(const Draggable& d) { return d.computeInteractableState(); }
    static bool isProxy(const Draggable& d) { return d.isProxy(); }
    static void dropHoverStart(DropTarget& t, std::int64_t v) { t.handleDropHoverStart(v); }
    static void dropHoverEnd(DropTarget& t) { t.handleDropHoverEnd(); }
    static void expand(Dropdown& d) { d.expand(); }
    static void collapse(Dropdown& d) { d.collapse(); }
    static void selectOption(Dropdown& d, std::uint64_t option) { d.selectOption(option); }
};

// The model side forwards to the model's free functions, with the same names and signatures as
// Calls<false>.
template <>
struct Calls<true> {
    static Interactable initInteractable(std::uint64_t id) { return model::initInteractable(id); }
    static Draggable initDraggable(std::uint64_t id) { return model::initDraggable(id); }
    static DropTarget initDropTarget() { return model::initDropTarget(); }
    static Dropdown initDropdown(std::uint64_t id) { return model::initDropdown(id); }
    static Mask initMask() { return model::initMask(); }
    static ElementState toElementState(InteractableState s) { return model::toElementState(s); }
    static void add(StateActionList& l, const StateAction& a) { model::add(l, a); }
    static std::span<const StateAction> items(const StateActionList& l) { return model::items(l); }
    static void hoverStart(Interactable& w) { model::handleHoverStart(w); }
    static void hoverEnd(Interactable& w) { model::handleHoverEnd(w); }
    static bool press(Interactable& w, Vec2 p) { return model::handlePressed(w, p); }
    static bool release(Interactable& w, Vec2 p) { return model::handleReleased(w, p); }
    static void lostActive(Interactable& w) { model::lostActiveStatus(w); }
    static void setEnabled(Interactable& w, bool on) { model::setEnabled(w, on); }
    static InteractableState computeState(const Interactable& w) { return model::computeState(w); }
    static void apply(const Interactable& w, InteractableState s) { model::applyStateActions(w, s); }
    static bool press(Draggable& d, Vec2 p) { return model::handlePressed(d, p); }
    static bool release(Draggable& d, Vec2 p) { return model::handleReleased(d, p); }
    static InteractableState computeState(const Draggable& d) { return model::computeInteractableState(d); }
    static bool isProxy(const Draggable& d) { return model::isProxy(d); }
    static void dropHoverStart(DropTarget& t, std::int64_t v) { model::handleDropHoverStart(t, v); }
    static void dropHoverEnd(DropTarget& t) { model::handleDropHoverEnd(t); }
    static void expand(Dropdown& d) { model::expand(d); }
    static void collapse(Dropdown& d) { model::collapse(d); }
    static void selectOption(Dropdown& d, std::uint64_t option) { model::selectOption(d, option); }
};

// ---- recording callbacks ------------------------------------------------------

// What a callback saw: its arguments and the widget that called it, so that
// the order of a handler's steps around its callback is compared too.
struct LogEntry {
    // 0 to 8 for a callback's own entry. A re-entering callback adds a second entry numbered 100 +
    // answer: 101 or 100 for a nested handler that answered true or false, and 99 when nothing
    // answered (callback 8, or callbacks 6 and 7 with no draggable).
    int which = 0;
    std::uint64_t element_id = 0;
    // The raw bits of the doubles, so that the defaulted == below tells NaNs and signed zeros
    // apart rather than using floating-point equality.
    std::uint64_t x_bits = 0;
    std::uint64_t y_bits = 0;
    // The calling interactable.
    InteractableState state{};
    bool is_hover = false;
    bool is_pressed = false;
    bool is_handling_events = false;
    std::uint64_t pressed_x_bits = 0;
    std::uint64_t pressed_y_bits = 0;
    // The calling draggable, when a draggable forwarded the call.
    bool from_draggable = false;
    DragState drag_state{};
    bool is_dragging = false;
    bool is_active = false;
    std::uint64_t hover_drop_target = 0;

    // Compares every member. compareLogs uses it to find the first entry where the sides part.
    bool operator==(const LogEntry&) const = default;
};

// Only runs for a pair of unequal entries. snprintf cuts the text at 255 characters if it runs
// longer.
void describe(const LogEntry& e, char (&text)[256]) {
    std::snprintf(text, sizeof text,
                  "which %d, id %" PRIu64 ", point 0x%016" PRIx64 " 0x%016" PRIx64
                  "; widget state %d hover %d pressed %d handling %d pressed_point 0x%016" PRIx64
                  " 0x%016" PRIx64 "; draggable %d drag_state %d dragging %d active %d target %" PRIu64,
                  e.which, e.element_id, e.x_bits, e.y_bits, static_cast<int>(e.state), e.is_hover,
                  e.is_pressed, e.is_handling_events, e.pressed_x_bits, e.pressed_y_bits, e.from_draggable,
                  static_cast<int>(e.drag_state), e.is_dragging, e.is_active, e.hover_drop_target);
}

// One log and one re-entry target per side (0 the library, 1 the model); the
// callbacks can only reach them through globals, as a host's plain function
// callbacks would.
struct CallbackSide {
    // The log grows over the whole input, and only the constructor and destructor reset it. depth
    // holds re-entry to one level. current and draggable point into the harness's lib_ or model_
    // records. They are set before a handler runs and remain in place until the next readSlot or
    // draggable call.
    std::vector<LogEntry> log;
    int depth = 0;
    Interactable* current = nullptr;
    Draggable* draggable = nullptr;
};
// Index 0 is the library, 1 the model, matching Model ? 1 : 0 in recordingCallback.
std::array<CallbackSide, 2> g_sides;

// Callbacks 0 to 3 only record. The others also call back, once (not from
// within a nested call), and record the nested handler's answer: 4 presses
// and 5 releases the interactable that called it (at the point with x and y
// swapped), 6 presses and 7 releases the draggable that forwarded the call
// (when one did), and 8 disables the interactable.
constexpr int kReentrantPress = 4;
// Callbacks numbered below kReentrantPress only record.
constexpr int kReentrantRelease = 5;
constexpr int kReentrantDragPress = 6;
constexpr int kReentrantDragRelease = 7;
constexpr int kReentrantDisable = 8;

// A snapshot taken when the callback runs. With no current interactable or draggable, those fields
// keep their zero defaults and from_draggable stays false, so the two sides must agree on that
// too.
LogEntry entry(int which, std::uint64_t element_id, Vec2 point, const CallbackSide& side) {
    LogEntry e{};
    e.which = which;
    e.element_id = element_id;
    e.x_bits = std::bit_cast<std::uint64_t>(point.x);
    e.y_bits = std::bit_cast<std::uint64_t>(point.y);
    if (const Interactable* widget = side.current) {
        e.state = widget->state;
        e.is_hover = widget->is_hover;
        e.is_pressed = widget->is_pressed;
        e.is_handling_events = widget->is_handling_events;
        e.pressed_x_bits = std::bit_cast<std::uint64_t>(widget->pressed_point.x);
        e.pressed_y_bits = std::bit_cast<std::uint64_t>(widget->pressed_point.y);
    }
    if (const Draggable* draggable = side.draggable) {
        e.from_draggable = true;
        e.drag_state = draggable->drag_state;
        e.is_dragging = draggable->is_dragging;
        e.is_active = draggable->is_active;
        e.hover_drop_target = draggable->hover_drop_target;
    }
    return e;
}

// One instantiation per callback number and side, so each table entry is a distinct plain function
// pointer.
template <int Which, bool Model>
void recordingCallback(std::uint64_t element_id, Vec2 point) {
    using C = Calls<Model>;
    CallbackSide& side = g_sides[Model ? 1 : 0];
    // The entry is pushed before any nested call, so it shows the widget as the outer handler left
    // it.
    side.log.push_back(entry(Which, element_id, point, side));
    if constexpr (Which >= kReentrantPress) {
        // Nested handlers run with depth 1, so callbacks they fire only record. This bounds the
        // recursion to one level. With no current interactable there is nothing to call back into.
        if (side.depth != 0 || side.current == nullptr) {
            return;
        }
        ++side.depth;
        // Whenever x and y differ, the nested call gets a different point from the outer one, so
        // the log and pressed_point show whose point the widget kept.
        const Vec2 swapped{point.y, point.x};
        int answer = -1;
        if constexpr (Which == kReentrantPress) {
            answer = C::press(*side.current, swapped) ? 1 : 0;
        } else if constexpr (Which == kReentrantRelease) {
            answer = C::release(*side.current, swapped) ? 1 : 0;
        } else if constexpr (Which == kReentrantDragPress || Which == kReentrantDragRelease) {
            // readSlot clears draggable, so reaching a draggable's embedded interactable directly
            // leaves answer at -1.
            if (side.draggable != nullptr) {
                const bool press = Which == kReentrantDragPress;
                answer = (press ? C::press(*side.draggable, swapped) : C::release(*side.draggable, swapped))
                             ? 1
                             : 0;
            }
        } else {
            static_assert(Which == kReentrantDisable);
            C::setEnabled(*side.current, false);
        }
        // A second snapshot, taken after the nested call, records the widget's state after
        // re-entry together with the nested answer.
        side.log.push_back(entry(100 + answer, element_id, swapped, side));
        --side.depth;
    }
}

// Entry 0 is the side's no-op callback, followed by recordingCallback<0> to
// recordingCallback<N-1>. Being constexpr, the tables are fixed before any input runs.
template <bool Model, std::size_t... Which>
constexpr std::array<ActionCallback, 1 + sizeof...(Which)> callbackTable(std::index_sequence<Which...>) {
    const ActionCallback noop = Model ? ActionCallback{model::noopCallback}
                                      : ActionCallback{noopActionCallback};
    return {noop, recordingCallback<static_cast<int>(Which), Model>...};
}

// Entry k of one table stands for entry k of the other.
constexpr std::array<ActionCallback, 10> kLibCallbacks = callbackTable<false>(std::make_index_sequence<9>());
// make_index_sequence<9> gives callbacks 0 to 8 after the no-op: ten entries in each table.
constexpr std::array<ActionCallback, 10> kModelCallbacks = callbackTable<true>(std::make_index_sequence<9>());

// A linear search. Any pointer in neither table, including a null one, maps to N. Two such
// pointers on the two sides therefore compare equal even if they are different functions.
template <std::size_t N>
std::size_t callbackIndex(const std::array<ActionCallback, N>& table, ActionCallback callback) {
    for (std::size_t i = 0; i < N; ++i) {
        if (table[i] == callback) {
            return i;
        }
    }
    return N;  // none of the table: compared as such
}

// ---- the records' fields -------------------------------------------------------------

// A field of a record by its member pointer. The host writes every one but
// the callbacks (those are set through the callback tables, one value per
// side), in the order of the table.
template <class R>
using Member = std::variant<std::uint64_t R::*, std::int32_t R::*, bool R::*, float R::*, Vec2 R::*,
                            std::string_view R::*, InteractableState R::*, DragState R::*, DropState R::*,
                            ActionCallback R::*>;

// A display name for reports, plus a member pointer whose alternative carries the field's type.
template <class R>
struct NamedMember {
    const char* name;
    Member<R> member;
};

// Used in constant expressions, so a mismatch stops the build rather than a run.
template <class R, std::size_t N>
constexpr std::size_t callbackCount(const NamedMember<R> (&fields)[N]) {
    std::size_t count = 0;
    for (const NamedMember<R>& f : fields) {
        count += std::holds_alternative<ActionCallback R::*>(f.member) ? 1U : 0U;
    }
    return count;
}

// The records' fields but the state action lists (compared by kListNames)
// and the embedded interactables (compared as slots). Beside each table a
// check stops the build when the record has a field that neither the table,
// nor its lists, nor its interactable accounts for.
using I = Interactable;
// The order matters beyond display: writeField counts only the fourteen non-callback entries, in
// this order. For example, a byte of 20 gives 20 % 14 = 6, so the seventh writable field,
// is_auto_activation_enabled, is written.
constexpr NamedMember<I> kInteractableFields[] = {
    {"element_id", &I::element_id},
    {"state", &I::state},
    {"is_hover", &I::is_hover},
    {"is_pressed", &I::is_pressed},
    {"is_handling_events", &I::is_handling_events},
    {"is_handling_multi_touch", &I::is_handling_multi_touch},
    {"is_auto_activation_enabled", &I::is_auto_activation_enabled},
    {"pressed_point", &I::pressed_point},
    {"pressed_multi_touch_index", &I::pressed_multi_touch_index},
    {"hover_start_callback", &I::hover_start_callback},
    {"hover_end_callback", &I::hover_end_callback},
    {"pressed_callback", &I::pressed_callback},
    {"released_callback", &I::released_callback},
    {"hover_start_action", &I::hover_start_action},
    {"hover_end_action", &I::hover_end_action},
    {"pressed_action", &I::pressed_action},
    {"released_action", &I::released_action},
    {"outside_released_action", &I::outside_released_action},
};
// The 18 entries plus the 3 lists must equal the number of fields that fieldCount reports for
// Interactable.
static_assert(std::size(kInteractableFields) + kPerSlot == test::fieldCount<I>(),
              "kInteractableFields and kInteractableLists leave out a field of Interactable");
// setCallback chooses among these with a byte modulo 4. The check below ties their number to the
// callbacks in kInteractableFields.
constexpr ActionCallback I::* kCallbackFields[] = {&I::hover_start_callback, &I::hover_end_callback,
                                                   &I::pressed_callback, &I::released_callback};
static_assert(std::size(kCallbackFields) == callbackCount(kInteractableFields),
              "kCallbackFields leaves out a callback of kInteractableFields");

// None of these entries is a callback, so writeField chooses among all six with a byte modulo 6.
constexpr NamedMember<Draggable> kDraggableFields[] = {
    {"drag_state", &Draggable::drag_state},
    {"is_dragging", &Draggable::is_dragging},
    {"is_active", &Draggable::is_active},
    {"hover_drop_target", &Draggable::hover_drop_target},
    {"is_proxy_for", &Draggable::is_proxy_for},
    {"can_drop_on_any_canvas", &Draggable::can_drop_on_any_canvas},
};
// The 1 stands for the embedded interactable, which compareAll checks as slots 2 and 3.
static_assert(1 + std::size(kDraggableFields) + kPerDraggable == test::fieldCount<Draggable>(),
              "kDraggableFields and kDragLists leave out a field of Draggable");

// The name first: an even choice byte writes it, an odd one the state.
constexpr NamedMember<DropTarget> kDropTargetFields[] = {
    {"on_drop_action", &DropTarget::on_drop_action},
    {"drop_state", &DropTarget::drop_state},
};
// Unlike the other records, a drop target embeds no interactable, so there is no extra 1 in the
// sum.
static_assert(std::size(kDropTargetFields) + kPerTarget == test::fieldCount<DropTarget>(),
              "kDropTargetFields and kDropLists leave out a field of DropTarget");

using D = Dropdown;
// The same table drives the checks in compareAll and, in this order, writeOne's choice of field.
constexpr NamedMember<D> kDropdownFields[] = {
    {"value", &D::value},
    {"content_entity", &D::content_entity},
    {"expanded_parent_id", &D::expanded_parent_id},
    {"expand_on_hover", &D::expand_on_hover},
    {"wait_time", &D::wait_time},
    {"collapse_on_outside_click", &D::collapse_on_outside_click},
    {"is_expanded", &D::is_expanded},
    {"delay_timer", &D::delay_timer},
    {"expanded_by_click", &D::expanded_by_click},
    {"text_entity", &D::text_entity},
    {"icon_entity", &D::icon_entity},
    {"expanded_action", &D::expanded_action},
    {"collapsed_action", &D::collapsed_action},
    {"option_selected_action", &D::option_selected_action},
};
// The 1 is the embedded interactable, which compareAll checks as slots 4 and 5.
static_assert(1 + std::size(kDropdownFields) + kPerDropdown == test::fieldCount<D>(),
              "kDropdownFields and kDropdownLists leave out a field of Dropdown");

// Widgets holds no mask. Only maskInit uses this table, to compare two freshly initialised masks.
constexpr NamedMember<Mask> kMaskFields[] = {
    {"is_masking_enabled", &Mask::is_masking_enabled},
    {"use_alpha_test", &Mask::use_alpha_test},
    {"draw_behind", &Mask::draw_behind},
    {"draw_in_front", &Mask::draw_in_front},
};
static_assert(std::size(kMaskFields) == test::fieldCount<Mask>(), "kMaskFields leaves out a field of Mask");

// Copied values must match bit for bit; ids, flags and enumerations exactly;
// callbacks by their place in the tables.
template <class T>
void compareValue(const char* scope, std::size_t index, const char* field, const T& lib, const T& model) {
    // Floats are compared by bits, so NaN payloads and signed zeros must match. Callbacks are
    // compared as table positions, because the two sides hold different functions for the same
    // choice.
    if constexpr (std::is_same_v<T, float>) {
        expectBits(Field(scope, index, field), lib, model);
    } else if constexpr (std::is_same_v<T, Vec2>) {
        exactVec2(scope, index, field, lib, model);
    } else if constexpr (std::is_same_v<T, std::string_view>) {
        expectSameView(Field(scope, index, field), lib, model);
    } else if constexpr (std::is_same_v<T, ActionCallback>) {
        expectEq(Field(scope, index, field), callbackIndex(kLibCallbacks, lib),
                 callbackIndex(kModelCallbacks, model));
    } else {
        // Everything else (ids, int32 values, flags and the state enumerations) is compared with
        // ==.
        expectEq(Field(scope, index, field), lib, model);
    }
}

// std::visit calls the generic lambda with the concrete member pointer, so lib.*member has the
// field's own type and compareValue picks the matching branch.
template <class R, std::size_t N>
void compareFields(const char* scope, std::size_t index, const NamedMember<R> (&fields)[N], const R& lib,
                   const R& model) {
    for (const NamedMember<R>& f : fields) {
        std::visit([&](auto member) { compareValue(scope, index, f.name, lib.*member, model.*member); },
                   f.member);
    }
}

// Every slot of a list, also those beyond count: they hold what init and the
// adds wrote.
void compareAction(const char* list, std::size_t slot, const StateAction& lib, const StateAction& model) {
    // The kind is checked first. The visit then runs on the library's alternative and fetches the
    // same alternative from the model's action.
    expectEq(Field(list, slot, "kind"), lib.index(), model.index());
    std::visit(
        [&](const auto& a) {
            using A = std::decay_t<decltype(a)>;
            const A& b = std::get<A>(model);
            expectEq(Field(list, slot, "target_id"), a.target_id, b.target_id);
            if constexpr (std::is_same_v<A, ColorAction>) {
                compareColor(list, slot, "color", a.color, b.color);
            } else if constexpr (std::is_same_v<A, AlphaAction>) {
                expectBits(Field(list, slot, "alpha"), a.alpha, b.alpha);
            } else if constexpr (std::is_same_v<A, SpriteAction>) {
                expectSameView(Field(list, slot, "sprite_path"), a.sprite_path, b.sprite_path);
                expectEq(Field(list, slot, "cell_index"), a.cell_index, b.cell_index);
            } else if constexpr (std::is_same_v<A, FontAction>) {
                expectSameView(Field(list, slot, "font_path"), a.font_path, b.font_path);
                expectEq(Field(list, slot, "effect_index"), a.effect_index, b.effect_index);
            } else if constexpr (std::is_same_v<A, VisibilityAction>) {
                expectEq(Field(list, slot, "visible"), a.visible, b.visible);
            } else {
                static_assert(std::is_same_v<A, ProjectiveTransformAction>);
                // All nine cells of the 3×3 matrix are compared bit for bit, row by row.
                for (std::size_t row = 0; row < 3; ++row) {
                    for (std::size_t column = 0; column < 3; ++column) {
                        expectBits(Field(list, slot, "m"), a.m[row][column], b.m[row][column]);
                    }
                }
            }
        },
        lib);
}

void compareList(const char* name, const StateActionList& lib, const StateActionList& model) {
    // Equal bytes mean equal lists: the quick answer after every call.
    // Unequal bytes may differ in padding only, so they get the slot-by-slot look.
    if (std::memcmp(&lib, &model, sizeof(StateActionList)) == 0) {
        return;
    }
    // Once the bytes differ, count and every slot up to kListCapacity are compared field by field.
    // A real difference is then reported with a name, while padding-only differences pass.
    expectEq(Field(name, "count"), lib.count, model.count);
    for (std::size_t slot = 0; slot < model::kListCapacity; ++slot) {
        compareAction(name, slot, lib.actions[slot], model.actions[slot]);
    }
}

// Entries are only ever appended: those before `from` have been compared.
void compareLogs(std::size_t from) {
    // Entries are only ever appended, so compareAll passes the index it reached last time.
    const std::vector<LogEntry>& lib = g_sides[0].log;
    const std::vector<LogEntry>& model = g_sides[1].log;
    expectEq(Field("callback log", "length"), lib.size(), model.size());
    // The loop follows the library log's length. Each unequal pair is printed through describe for
    // the report.
    for (std::size_t i = from; i < lib.size(); ++i) {
        if (lib[i] != model[i]) {
            char lib_text[256];
            char model_text[256];
            describe(lib[i], lib_text);
            describe(model[i], model_text);
            disagree(Field("callback log", i, "entry"), lib_text, model_text);
        }
    }
}

// ---- values -------------------------------------------------------------------------

constexpr char kNameText[] = "hover_start released drop";
// Five views: a default one (null data, size zero), "hover_start", "released", an empty view with
// non-null data, and "drop". The two empty views differ only in their data pointer.
const std::string_view kNames[] = {
    std::string_view{},
    std::string_view(kNameText, 11),
    std::string_view(kNameText + 12, 8),
    std::string_view(kNameText, 0),
    std::string_view(kNameText + 21, 4),
};

// ---- the harness ------------------------------------------------------------------

class WidgetHarness {
public:
    // g_sides is global and outlives any one input, so it is reset here: logs, depth and re-entry
    // pointers. Each index reads one id; the interactable gets id, the draggable id + 1 and the
    // dropdown id + 2, with unsigned wrap-around at the top. compareAll then checks that the two
    // init paths agree before any op runs.
    explicit WidgetHarness(FuzzInput& input) : in_(input) {
        g_sides = {};
        for (std::size_t i = 0; i < 2; ++i) {
            const std::uint64_t id = in_.anyId();
            each([&](Widgets& w, auto calls) {
                w.interactables[i] = calls.initInteractable(id);
                w.draggables[i] = calls.initDraggable(id + 1);
                w.targets[i] = calls.initDropTarget();
                w.dropdowns[i] = calls.initDropdown(id + 2);
            });
        }
        compareAll();
    }

    WidgetHarness(const WidgetHarness&) = delete;
    WidgetHarness& operator=(const WidgetHarness&) = delete;

    // Clears the re-entry pointers, which point into this harness's records, and the logs, so
    // nothing refers to a harness that no longer exists.
    ~WidgetHarness() { g_sides = {}; }

    // Widget operations are all constant time: the input's length bounds the work.
    [[nodiscard]] bool exhausted() const noexcept { return false; }

    // A byte modulo 28 picks the op. Every field, list and new log entry is compared after each
    // one.
    void step() {
        kOps[in_.byte() % kOps.size()].run(*this);
        compareAll();
    }

    // Uses the same modulo as step, so a reported name is the op that byte actually ran.
    static const char* opName(std::uint8_t raw) noexcept { return kOps[raw % kOps.size()].name; }

private:
    /// One call a host can make, picked by an input byte.
    struct Op {
        const char* name;
        void (*run)(WidgetHarness& harness);
    };
    // Defined after the class, in op-code order. The size is written in both places.
    static const std::array<Op, 28> kOps;

    /// Runs `f(widgets, calls)` on the library's side, then on the model's.
    template <class F>
    void each(F f) {
        // Calls<false>{} and Calls<true>{} are empty tags. They only select which set of functions
        // the generic lambda's second instantiation calls.
        f(lib_, Calls<false>{});
        f(model_, Calls<true>{});
    }

    /// The same, comparing what the two runs answer.
    template <class F>
    void compared(const Field& where, F f) {
        // Both runs must return the same type, since expectEq compares the two results directly.
        const auto lib = f(lib_, Calls<false>{});
        const auto model = f(model_, Calls<true>{});
        expectEq(where, lib, model);
    }

    /// Picks a slot and makes its interactables the callbacks' re-entry targets.
    std::size_t readSlot() {
        // Also clears the draggable pointers. A callback fired from here therefore never re-enters
        // a draggable, even when the slot is a draggable's embedded interactable.
        const std::size_t slot = in_.byte() % kSlots;
        g_sides[0].current = &lib_.slot(slot);
        g_sides[1].current = &model_.slot(slot);
        g_sides[0].draggable = nullptr;
        g_sides[1].draggable = nullptr;
        return slot;
    }

    // Used by hover_start, hover_end and lost_active. These return nothing, so only the records
    // and logs are compared afterwards.
    template <class F>
    void onSlot(F f) {
        const std::size_t slot = readSlot();
        each([&](Widgets& w, auto calls) { f(w.slot(slot), calls); });
    }

    Vec2 readPoint() { return Vec2{in_.anyDouble(), in_.anyDouble()}; }
    // One of ten values, taken from a byte modulo 10.
    InteractableState readState() { return static_cast<InteractableState>(in_.byte() % 10); }
    std::string_view readName() { return kNames[in_.byte() % std::size(kNames)]; }
    Color readColor() { return Color{in_.anyFloat(), in_.anyFloat(), in_.anyFloat(), in_.anyFloat()}; }

    /// A value for a host write, in range for its type.
    template <class T>
    T readValue() {
        // Each branch reads only as much input as its type needs. DragState and DropState both
        // take a byte modulo 3.
        if constexpr (std::is_same_v<T, std::uint64_t>) {
            return in_.anyId();
        } else if constexpr (std::is_same_v<T, std::int32_t>) {
            return static_cast<std::int32_t>(in_.bits32());
        } else if constexpr (std::is_same_v<T, bool>) {
            return in_.flag();
        } else if constexpr (std::is_same_v<T, float>) {
            return in_.anyFloat();
        } else if constexpr (std::is_same_v<T, Vec2>) {
            return readPoint();
        } else if constexpr (std::is_same_v<T, std::string_view>) {
            return readName();
        } else if constexpr (std::is_same_v<T, InteractableState>) {
            return readState();
        } else {
            static_assert(std::is_same_v<T, DragState> || std::is_same_v<T, DropState>);
            return static_cast<T>(in_.byte() % 3);
        }
    }

    /// Writes one field of `fields` other than a callback, chosen by the
    /// next byte, with the same value on both sides.
    template <class R, std::size_t N>
    void writeField(R& lib, R& model, const NamedMember<R> (&fields)[N]) {
        // The caller must pass a table with at least one non-callback field, or the modulo below
        // divides by zero. Every table passed here has one.
        std::size_t writable = 0;
        for (const NamedMember<R>& f : fields) {
            writable += std::holds_alternative<ActionCallback R::*>(f.member) ? 0U : 1U;
        }
        std::size_t pick = in_.byte() % writable;
        for (const NamedMember<R>& f : fields) {
            // Callbacks are skipped without using up the pick. The post-decrement means the
            // writable field reached when pick is zero is the one written.
            if (std::holds_alternative<ActionCallback R::*>(f.member) || pick-- != 0) {
                continue;
            }
            std::visit(
                [&](auto member) {
                    using T = std::remove_reference_t<decltype(lib.*member)>;
                    // The lambda is instantiated for every alternative of the variant. This guard
                    // keeps the ActionCallback instantiation, which the loop above never reaches,
                    // from asking readValue for a callback.
                    if constexpr (!std::is_same_v<T, ActionCallback>) {
                        // The value is read once and written to both sides, so they hold the same
                        // bits.
                        const T value = readValue<T>();
                        lib.*member = value;
                        model.*member = value;
                    }
                },
                f.member);
            return;
        }
    }

    /// A host write to one of the two records of a kind.
    template <class R, std::size_t N>
    void writeOne(std::array<R, 2> Widgets::* records, const NamedMember<R> (&fields)[N]) {
        // The member pointer selects which array of Widgets (draggables, targets or dropdowns) is
        // written, and a byte picks which of its two records.
        const std::size_t index = in_.byte() % 2;
        writeField((lib_.*records)[index], (model_.*records)[index], fields);
    }

    // The case numbers are the variant indices passed to in_place_index, so they must match
    // StateAction's alternatives in order. compareAction expects exactly these six kinds.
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
        // The whole record is replaced. Re-initialising a draggable or dropdown therefore also
        // resets its embedded interactable and its lists. The id is read even for a drop target,
        // which takes none, so the input's layout does not depend on the kind.
        const std::uint8_t kind = in_.byte() % 4;
        const std::size_t i = in_.byte() % 2;
        const std::uint64_t id = in_.anyId();
        each([&](Widgets& w, auto calls) {
            switch (kind) {
                case 0: w.interactables[i] = calls.initInteractable(id); break;
                case 1: w.draggables[i] = calls.initDraggable(id); break;
                case 2: w.targets[i] = calls.initDropTarget(); break;
                default: w.dropdowns[i] = calls.initDropdown(id); break;
            }
        });
    }

    // readSlot runs before the point is read, and it also sets the re-entry target for any
    // callback the handler fires.
    void pressOrRelease(bool press) {
        const std::size_t slot = readSlot();
        const Vec2 point = readPoint();
        compared(Field(kSlotNames[slot], press ? "handlePressed result" : "handleReleased result"),
                 [&](Widgets& w, auto calls) {
                     return press ? calls.press(w.slot(slot), point) : calls.release(w.slot(slot), point);
                 });
    }

    void setEnabled() {
        const std::size_t slot = readSlot();
        const bool enabled = in_.flag();
        each([&](Widgets& w, auto calls) { calls.setEnabled(w.slot(slot), enabled); });
    }

    void computeState() {
        const std::size_t slot = readSlot();
        compared(Field(kSlotNames[slot], "computeState()"),
                 [&](Widgets& w, auto calls) { return calls.computeState(w.slot(slot)); });
    }

    // The state comes from the input, not from computeState, so every one of the ten values is
    // applied. There is no result to compare; compareAll afterwards checks records and logs.
    void applyStateActions() {
        const std::size_t slot = readSlot();
        const InteractableState state = readState();
        each([&](Widgets& w, auto calls) { calls.apply(w.slot(slot), state); });
    }

    // Going through readSlot also moves the re-entry target to this slot.
    void writeInteractable() {
        const std::size_t slot = readSlot();
        writeField(lib_.slot(slot), model_.slot(slot), kInteractableFields);
    }

    // The same choice index goes into both tables, so compareValue sees equal positions. Choice 0
    // installs the side's no-op callback.
    void setCallback() {
        const std::size_t slot = readSlot();
        ActionCallback Interactable::* const field = kCallbackFields[in_.byte() % std::size(kCallbackFields)];
        const std::size_t choice = in_.byte() % kLibCallbacks.size();
        lib_.slot(slot).*field = kLibCallbacks[choice];
        model_.slot(slot).*field = kModelCallbacks[choice];
    }

    // ---- state action lists -----------------------------------------------------------

    void addAction() {
        // A byte modulo 30 picks any list, embedded interactables' lists included, and the same
        // action goes to both sides.
        const std::size_t list = in_.byte() % kLists;
        const StateAction action = readAction();
        each([&](Widgets& w, auto calls) { calls.add(w.list(list), action); });
    }

    // A host may write count, within the capacity: later adds overwrite.
    void writeListCount() {
        // The count is written directly, with no library or model function in between, in the
        // range 0 to kListCapacity inclusive.
        const std::size_t list = in_.byte() % kLists;
        const std::uint32_t count = in_.byte() % (model::kListCapacity + 1);
        each([&](Widgets& w, auto /*calls*/) { w.list(list).count = count; });
    }

    // Only the sizes are compared across sides. The library's span must also start at its list's
    // own actions array. The model's data pointer is not checked.
    void listItems() {
        const std::size_t list = in_.byte() % kLists;
        const std::span<const StateAction> lib = lib_.list(list).items();
        const std::span<const StateAction> model = model::items(model_.list(list));
        expectEq(Field(kListNames[list], "items().size()"), lib.size(), model.size());
        expectSamePointer(Field(kListNames[list], "items().data()"), lib.data(),
                          lib_.list(list).actions.data());
    }

    // ---- draggables and drop targets --------------------------------------------------

    void dragPressOrRelease(bool press) {
        // Sets both pointers on each side, the embedded interactable and the draggable, so
        // callbacks 6 and 7 can call back into the draggable that forwarded the call.
        const std::size_t i = in_.byte() % 2;
        const Vec2 point = readPoint();
        for (std::size_t side = 0; side < 2; ++side) {
            Draggable& drag = (side == 0 ? lib_ : model_).draggables[i];
            g_sides[side].current = &drag.interactable;
            g_sides[side].draggable = &drag;
        }
        compared(Field("draggable", i, press ? "handlePressed result" : "handleReleased result"),
                 [&](Widgets& w, auto calls) {
                     return press ? calls.press(w.draggables[i], point)
                                  : calls.release(w.draggables[i], point);
                 });
    }

    // Neither query takes input beyond the index, so only their answers are compared here.
    void dragQuery(bool is_proxy) {
        const std::size_t i = in_.byte() % 2;
        if (is_proxy) {
            compared(Field("draggable", i, "isProxy()"),
                     [&](Widgets& w, auto calls) { return calls.isProxy(w.draggables[i]); });
        } else {
            compared(Field("draggable", i, "computeInteractableState()"),
                     [&](Widgets& w, auto calls) { return calls.computeState(w.draggables[i]); });
        }
    }

    // The id is read only for a start. The conversion to int64 wraps large ids into negatives. The
    // 0 for an end is never passed on.
    void dropHover(bool start) {
        const std::size_t i = in_.byte() % 2;
        const auto argument = start ? static_cast<std::int64_t>(in_.anyId()) : 0;
        each([&](Widgets& w, auto calls) {
            if (start) {
                calls.dropHoverStart(w.targets[i], argument);
            } else {
                calls.dropHoverEnd(w.targets[i]);
            }
        });
    }

    // ---- dropdowns, states, masks -----------------------------------------------------

    void dropdownCall(int which) {
        // 0 expands, 1 collapses, 2 selects an option; only selection reads an option from the
        // input.
        const std::size_t i = in_.byte() % 2;
        const std::uint64_t option = which == 2 ? in_.anyId() : 0;
        each([&](Widgets& w, auto calls) {
            if (which == 0) {
                calls.expand(w.dropdowns[i]);
            } else if (which == 1) {
                calls.collapse(w.dropdowns[i]);
            } else {
                calls.selectOption(w.dropdowns[i], option);
            }
        });
    }

    // A pure mapping with no record involved, so the lambda ignores the widgets.
    void toElementStateCall() {
        const InteractableState state = readState();
        compared(Field("toElementState", "result"),
                 [&](Widgets& /*w*/, auto calls) { return calls.toElementState(state); });
    }

    // Nothing is stored: the two fresh masks are compared and discarded.
    void maskInit() {
        compareFields("Mask", Field::kNoIndex, kMaskFields, Calls<false>::initMask(),
                      Calls<true>::initMask());
    }

    // ---- the full comparison -------------------------------------------------------------

    void compareAll() {
        // Logs are checked first, from the first entry not yet compared, and logged_ then moves to
        // the library log's end. Then every slot, the other records' fields and all thirty lists
        // follow.
        compareLogs(logged_);
        logged_ = g_sides[0].log.size();
        for (std::size_t slot = 0; slot < kSlots; ++slot) {
            compareFields(kSlotNames[slot], Field::kNoIndex, kInteractableFields, lib_.slot(slot),
                          model_.slot(slot));
        }
        for (std::size_t i = 0; i < 2; ++i) {
            compareFields("draggable", i, kDraggableFields, lib_.draggables[i], model_.draggables[i]);
            compareFields("drop_target", i, kDropTargetFields, lib_.targets[i], model_.targets[i]);
            compareFields("dropdown", i, kDropdownFields, lib_.dropdowns[i], model_.dropdowns[i]);
        }
        for (std::size_t list = 0; list < kLists; ++list) {
            compareList(kListNames[list], lib_.list(list), model_.list(list));
        }
    }

    FuzzInput& in_;
    Widgets lib_;
    Widgets model_;
    // How many log entries compareAll has already checked. It is zero for each new harness,
    // matching the logs just reset.
    std::size_t logged_ = 0;
};

// In the order of the input's op codes: the seeds (corpus/make_seeds.py)
// depend on it.
const std::array<WidgetHarness::Op, 28> WidgetHarness::kOps = std::to_array<WidgetHarness::Op>({
    {"init_widget", [](WidgetHarness& h) { h.initWidget(); }},
    {"hover_start",
     [](WidgetHarness& h) { h.onSlot([](Interactable& w, auto calls) { calls.hoverStart(w); }); }},
    {"hover_end", [](WidgetHarness& h) { h.onSlot([](Interactable& w, auto calls) { calls.hoverEnd(w); }); }},
    {"pressed", [](WidgetHarness& h) { h.pressOrRelease(true); }},
    {"released", [](WidgetHarness& h) { h.pressOrRelease(false); }},
    {"lost_active",
     [](WidgetHarness& h) { h.onSlot([](Interactable& w, auto calls) { calls.lostActive(w); }); }},
    {"set_enabled", [](WidgetHarness& h) { h.setEnabled(); }},
    {"compute_state", [](WidgetHarness& h) { h.computeState(); }},
    {"apply_state_actions", [](WidgetHarness& h) { h.applyStateActions(); }},
    {"write_interactable", [](WidgetHarness& h) { h.writeInteractable(); }},
    {"set_callback", [](WidgetHarness& h) { h.setCallback(); }},
    {"add_action", [](WidgetHarness& h) { h.addAction(); }},
    {"write_list_count", [](WidgetHarness& h) { h.writeListCount(); }},
    {"list_items", [](WidgetHarness& h) { h.listItems(); }},
    {"drag_pressed", [](WidgetHarness& h) { h.dragPressOrRelease(true); }},
    {"drag_released", [](WidgetHarness& h) { h.dragPressOrRelease(false); }},
    {"drag_compute_state", [](WidgetHarness& h) { h.dragQuery(false); }},
    {"drag_is_proxy", [](WidgetHarness& h) { h.dragQuery(true); }},
    {"write_draggable", [](WidgetHarness& h) { h.writeOne(&Widgets::draggables, kDraggableFields); }},
    {"drop_hover_start", [](WidgetHarness& h) { h.dropHover(true); }},
    {"drop_hover_end", [](WidgetHarness& h) { h.dropHover(false); }},
    {"write_drop_target", [](WidgetHarness& h) { h.writeOne(&Widgets::targets, kDropTargetFields); }},
    {"expand", [](WidgetHarness& h) { h.dropdownCall(0); }},
    {"collapse", [](WidgetHarness& h) { h.dropdownCall(1); }},
    {"select_option", [](WidgetHarness& h) { h.dropdownCall(2); }},
    {"write_dropdown", [](WidgetHarness& h) { h.writeOne(&Widgets::dropdowns, kDropdownFields); }},
    {"to_element_state", [](WidgetHarness& h) { h.toElementStateCall(); }},
    {"mask_init", [](WidgetHarness& h) { h.maskInit(); }},
});

}  // namespace
}  // namespace zelvo::ui::fuzz

// libFuzzer calls this once per input. runInput gets the bytes and the target's name and drives a
// WidgetHarness over them.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return zelvo::ui::fuzz::runInput<zelvo::ui::fuzz::WidgetHarness>("fuzz_widgets", data, size);
}
