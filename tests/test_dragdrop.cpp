/*
 * Tests the drag-and-drop widgets: the defaults each `init` gives, how a `Draggable` turns its
 * enabled, pressed and hover flags and its drag state into one displayed `InteractableState`, and
 * its press/release cycle with the callbacks it forwards. A fixture registers one draggable with a
 * static callback log, and each call the draggable forwards is recorded with a copy of its fields
 * at that moment. Most tests are tables; each row starts from a fresh draggable, reaches its
 * phase, then checks every drag field. Small tests cover `DropTarget` hover, `Dropdown`
 * expand/collapse/select and `Mask` defaults, and a death test feeds in a corrupt drag state.
 */
#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <span>
#include <string_view>
#include <tuple>

#include "widget_fixture.hpp"
#include "zelvo_ui_dragdrop.hpp"
#include "zelvo_ui_interactable.hpp"

namespace zelvo::ui {
namespace {

using S = InteractableState;

// Compares every field at once through `fieldsOf`; the embedded interactable must equal a plain
// `Interactable::init` with the same id.
TEST(Draggable, InitDefaults) {
    const Draggable drag = Draggable::init(1);
    EXPECT_EQ(test::fieldsOf(drag),
              std::tuple(test::fieldsOf(Interactable::init(1)), DragState::normal, false, false,
                         std::uint64_t{0}, std::uint64_t{0}, false, 0U, 0U, 0U));
    EXPECT_FALSE(drag.isProxy());
}

// Every non-zero id, up to the largest `uint64_t`, makes the draggable a proxy; together with
// `InitDefaults`, a fresh draggable is not one.
TEST(Draggable, IsProxyForEveryNonZeroId) {
    const std::uint64_t ids[] = {1, 7, std::numeric_limits<std::uint64_t>::max()};
    for (std::uint64_t id : ids) {
        Draggable drag = Draggable::init(1);
        drag.is_proxy_for = id;
        EXPECT_TRUE(drag.isProxy()) << id;
    }
}

// Crosses 8 flag rows with 3 drag states, 24 checks in all. Not handling events gives disabled
// whatever else is set, pressed outranks hover, and only a handling, unpressed, unhovered
// draggable shows its drag state. For example: handling, not pressed, not hovered, with
// `DragState::valid`, gives `drag_valid`.
TEST(Draggable, ComputeInteractableStateOverFlagsAndDragState) {
    struct Row {
        bool handling, pressed, hover;
        std::optional<S> expected;  // empty: the drag state decides
    };
    const Row rows[] = {
        {true, false, false, std::nullopt}, {true, false, true, S::hover},
        {true, true, false, S::pressed},    {true, true, true, S::pressed},
        {false, false, false, S::disabled}, {false, false, true, S::disabled},
        {false, true, false, S::disabled},  {false, true, true, S::disabled},
    };
    struct Drag {
        DragState drag_state;
        S shown;
    };
    const Drag drags[] = {
        {DragState::normal, S::drag_normal},
        {DragState::valid, S::drag_valid},
        {DragState::invalid, S::drag_invalid},
    };
    for (const Row& row : rows) {
        for (const Drag& d : drags) {
            Draggable drag = Draggable::init(1);
            drag.interactable.is_handling_events = row.handling;
            drag.interactable.is_pressed = row.pressed;
            drag.interactable.is_hover = row.hover;
            drag.drag_state = d.drag_state;
            // Fields the answer must not depend on.
            drag.interactable.state = S::expanded;
            drag.is_dragging = true;
            drag.is_active = true;
            drag.hover_drop_target = 7;
            // `value_or` takes the row's fixed answer, or falls back to the state the current drag
            // state maps to.
            EXPECT_EQ(drag.computeInteractableState(), row.expected.value_or(d.shown))
                << "handling " << row.handling << " pressed " << row.pressed << " hover " << row.hover
                << " drag_state " << static_cast<int>(d.drag_state);
        }
    }
}

using test::Callback;
using Log = test::CallbackLog<Draggable>;

// Each test gets a draggable with id 5 that the log watches. `TearDown` unwatches it, so the
// static log never keeps watching a member of a fixture that has been destroyed.
class DraggableCallbacks : public ::testing::Test {
protected:
    void SetUp() override { reset(); }
    void TearDown() override { Log::unwatch(); }

    // Table tests call this once per row, so each row starts from a freshly initialised draggable
    // and the log watches the new object.
    void reset() {
        drag = Draggable::init(5);
        Log::watch(drag, drag.interactable);
    }

    static std::span<const Log::Call> calls() { return Log::calls(); }

    Draggable drag;
};

// Press and release, from idle and from dragging, with events handled or refused. A handled press
// starts or continues the drag, resets `drag_state` to normal, keeps the hover target and forwards
// `pressed`. A refused press changes nothing. A release while dragging always ends the drag,
// answers true, clears `drag_state` and the target, and forwards `released`, even when events are
// not handled. A release while idle answers false and touches nothing.
TEST_F(DraggableCallbacks, PhaseTable) {
    enum class Phase : std::uint8_t { idle, dragging };
    enum class Event : std::uint8_t { press, release };
    struct Row {
        const char* name;
        Phase phase;
        Event event;
        bool handles_events;
        bool answer;
        Phase next;
        DragState drag_state;
        std::uint64_t hover_drop_target;
        std::optional<Callback> callback;
        bool is_pressed;  // the interactable's
    };
    const Row rows[] = {
        {"idle press, handled", Phase::idle, Event::press, true, true, Phase::dragging, DragState::normal, 7,
         Callback::pressed, true},
        {"idle press, refused", Phase::idle, Event::press, false, false, Phase::idle, DragState::valid, 7,
         std::nullopt, false},
        {"dragging press, handled", Phase::dragging, Event::press, true, true, Phase::dragging,
         DragState::normal, 7, Callback::pressed, true},
        {"dragging press, refused", Phase::dragging, Event::press, false, false, Phase::dragging,
         DragState::valid, 7, std::nullopt, true},
        {"dragging release", Phase::dragging, Event::release, true, true, Phase::idle, DragState::normal, 0,
         Callback::released, false},
        {"dragging release, not handling", Phase::dragging, Event::release, false, true, Phase::idle,
         DragState::normal, 0, Callback::released, false},
        {"idle release", Phase::idle, Event::release, true, false, Phase::idle, DragState::valid, 7,
         std::nullopt, false},
        {"idle release, not handling", Phase::idle, Event::release, false, false, Phase::idle,
         DragState::valid, 7, std::nullopt, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        reset();
        // The dragging phase is reached by a real handled press at (1, 1), made before the row's
        // event and before events may be turned off.
        if (row.phase == Phase::dragging) {
            ASSERT_TRUE(drag.handlePressed(Vec2::init(1, 1)));
        }
        // Non-default values, so that each row shows which of these fields its event resets;
        // `is_proxy_for` must survive every event.
        drag.drag_state = DragState::valid;
        drag.hover_drop_target = 7;
        drag.is_proxy_for = 3;
        drag.interactable.is_handling_events = row.handles_events;
        // Drops the setup press's callback, so only the row's own event is counted.
        Log::clear();

        // A point distinct from the setup press, so `point.x` of a logged call shows which event
        // produced it.
        const Vec2 point = Vec2::init(100, 100);
        const bool answer = row.event == Event::press ? drag.handlePressed(point)
                                                      : drag.handleReleased(point);

        EXPECT_EQ(answer, row.answer);
        EXPECT_EQ(drag.is_dragging, row.next == Phase::dragging);
        EXPECT_EQ(drag.is_active, row.next == Phase::dragging);
        EXPECT_EQ(drag.drag_state, row.drag_state);
        EXPECT_EQ(drag.hover_drop_target, row.hover_drop_target);
        EXPECT_EQ(drag.is_proxy_for, 3U);
        EXPECT_EQ(drag.interactable.is_pressed, row.is_pressed);
        // `ASSERT` guards the `calls()[0]` reads below.
        ASSERT_EQ(calls().size(), row.callback ? 1U : 0U);
        if (row.callback) {
            EXPECT_EQ(calls()[0].which, *row.callback);
            EXPECT_EQ(calls()[0].element_id, 5U);
            EXPECT_EQ(calls()[0].point.x, 100.0);
        }
    }
}

// Each callback sees a snapshot of its own step. The press is logged before the drag starts but
// after the interactable is pressed. The release is logged after the drag ends but before
// `drag_state` and the hover target are cleared.
TEST_F(DraggableCallbacks, CallbacksSeeTheDragFieldsOfTheirStep) {
    drag.drag_state = DragState::invalid;
    ASSERT_TRUE(drag.handlePressed(Vec2::init(100, 100)));
    // A handled press overwrites the `invalid` that was set before it.
    EXPECT_EQ(drag.drag_state, DragState::normal);
    // The host judges the place under the dragged item.
    drag.drag_state = DragState::valid;
    drag.hover_drop_target = 7;
    // While the pointer is held down, pressed outranks `drag_valid`.
    EXPECT_EQ(drag.computeInteractableState(), S::pressed);
    ASSERT_TRUE(drag.handleReleased(Vec2::init(150, 100)));

    ASSERT_EQ(calls().size(), 2U);
    const Log::Call& pressed = calls()[0];
    EXPECT_EQ(pressed.which, Callback::pressed);
    EXPECT_EQ(pressed.element_id, 5U);
    EXPECT_EQ(pressed.point.x, 100.0);
    EXPECT_EQ(pressed.point.y, 100.0);
    // The press is forwarded before the drag starts.
    EXPECT_FALSE(pressed.seen.is_dragging);
    EXPECT_FALSE(pressed.seen.is_active);
    EXPECT_EQ(pressed.seen.drag_state, DragState::invalid);
    EXPECT_EQ(pressed.seen.interactable.state, S::pressed);
    EXPECT_TRUE(pressed.seen.interactable.is_pressed);

    const Log::Call& released = calls()[1];
    EXPECT_EQ(released.which, Callback::released);
    EXPECT_EQ(released.element_id, 5U);
    EXPECT_EQ(released.point.x, 150.0);
    EXPECT_EQ(released.point.y, 100.0);
    // The drag has ended, but where it ended is still there to read.
    EXPECT_FALSE(released.seen.is_dragging);
    EXPECT_FALSE(released.seen.is_active);
    EXPECT_EQ(released.seen.drag_state, DragState::valid);
    EXPECT_EQ(released.seen.hover_drop_target, 7U);
    EXPECT_EQ(released.seen.interactable.state, S::normal);
    EXPECT_FALSE(released.seen.interactable.is_pressed);

    // After the release returns, the drop fields are cleared, so the unpressed, unhovered widget
    // derives `drag_normal`.
    EXPECT_EQ(drag.drag_state, DragState::normal);
    EXPECT_EQ(drag.hover_drop_target, 0U);
    EXPECT_EQ(drag.computeInteractableState(), S::drag_normal);
    // `pressed_point` still holds the press at x = 100, not the release at 150.
    EXPECT_EQ(drag.interactable.pressed_point.x, 100.0);
}

// Disabling in the middle of a drag must not leave it stuck: the release is still accepted and
// forwarded, but the stored state stays disabled and later presses are refused.
TEST_F(DraggableCallbacks, DragEndsOnReleaseAfterTheWidgetIsDisabled) {
    ASSERT_TRUE(drag.handlePressed(Vec2::init(100, 100)));
    drag.interactable.setEnabled(false);
    EXPECT_EQ(drag.computeInteractableState(), S::disabled);
    Log::clear();

    EXPECT_TRUE(drag.handleReleased(Vec2::init(150, 100)));
    EXPECT_FALSE(drag.is_dragging);
    ASSERT_EQ(calls().size(), 1U);
    EXPECT_EQ(calls()[0].which, Callback::released);
    EXPECT_EQ(drag.interactable.state, S::disabled);
    // Still refused while disabled.
    EXPECT_FALSE(drag.handlePressed(Vec2::init(100, 100)));
    EXPECT_FALSE(drag.is_dragging);
}

// A hover that began before the press survives the drag. On release, both the derived state and
// the stored `interactable.state` return to hover.
TEST_F(DraggableCallbacks, ShowsHoverAfterTheDragWhileHovered) {
    drag.interactable.handleHoverStart();
    ASSERT_TRUE(drag.handlePressed(Vec2::init(0, 0)));
    drag.drag_state = DragState::invalid;
    // Pressed outranks `drag_invalid` as well.
    EXPECT_EQ(drag.computeInteractableState(), S::pressed);
    ASSERT_TRUE(drag.handleReleased(Vec2::init(0, 0)));
    EXPECT_EQ(drag.computeInteractableState(), S::hover);
    EXPECT_EQ(drag.interactable.state, S::hover);
}

// `handleDropHoverStart` sets valid and `handleDropHoverEnd` sets normal, whatever state came
// before.
TEST(DropTarget, InitAndHover) {
    EXPECT_EQ(test::fieldsOf(DropTarget::init()), std::tuple(DropState::normal, 0U, 0U, std::string_view{}));

    for (DropState from : {DropState::normal, DropState::valid, DropState::invalid}) {
        DropTarget target = DropTarget::init();
        target.drop_state = from;
        target.handleDropHoverStart(1);
        EXPECT_EQ(target.drop_state, DropState::valid) << static_cast<int>(from);
        target.drop_state = from;
        target.handleDropHoverEnd();
        EXPECT_EQ(target.drop_state, DropState::normal) << static_cast<int>(from);
    }
}

TEST(Dropdown, InitDefaults) {
    const Dropdown dropdown = Dropdown::init(1);
    const std::string_view none;
    EXPECT_EQ(test::fieldsOf(dropdown),
              std::tuple(test::fieldsOf(Interactable::init(1)), std::uint64_t{0}, std::uint64_t{0},
                         std::uint64_t{0}, false, 0.3f, true, false, 0.0f, false, std::uint64_t{0},
                         std::uint64_t{0}, 0U, none, none, none));
    // The two times bit for bit: the float nearest 0.3, and +0.
    EXPECT_EQ(std::bit_cast<std::uint32_t>(dropdown.wait_time), std::bit_cast<std::uint32_t>(0.3f));
    EXPECT_EQ(std::bit_cast<std::uint32_t>(dropdown.delay_timer), 0U);
}

// Each row runs up to two operations. `selectOption` stores the value and collapses, whether or
// not the list was expanded; repeating expand, or collapsing while collapsed, is harmless.
TEST(Dropdown, ExpandCollapseSelect) {
    enum class Op : std::uint8_t { expand, collapse, select5 };
    struct Row {
        const char* name;
        std::array<std::optional<Op>, 2> ops;
        bool expanded;
        std::uint64_t value;
    };
    const Row rows[] = {
        {"expand", {Op::expand, std::nullopt}, true, 0},
        {"expand, collapse", {Op::expand, Op::collapse}, false, 0},
        {"expand, select", {Op::expand, Op::select5}, false, 5},
        {"select while collapsed", {Op::select5, std::nullopt}, false, 5},
        {"expand twice", {Op::expand, Op::expand}, true, 0},
        {"collapse while collapsed", {Op::collapse, std::nullopt}, false, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Dropdown dropdown = Dropdown::init(1);
        // A non-default timer, so that a change to it by any operation shows.
        dropdown.delay_timer = 2.0f;
        // An empty slot lets a row hold one operation in the same two-slot array.
        for (const std::optional<Op>& op : row.ops) {
            if (!op) {
                continue;
            }
            switch (*op) {
                case Op::expand: dropdown.expand(); break;
                case Op::collapse: dropdown.collapse(); break;
                case Op::select5: dropdown.selectOption(5); break;
            }
        }
        EXPECT_EQ(dropdown.is_expanded, row.expanded);
        EXPECT_EQ(dropdown.value, row.value);
        // Nothing else moves.
        EXPECT_FALSE(dropdown.expanded_by_click);
        EXPECT_EQ(dropdown.delay_timer, 2.0f);
        EXPECT_EQ(test::fieldsOf(dropdown.interactable), test::fieldsOf(Interactable::init(1)));
    }
}

TEST(Mask, InitDefaults) {
    constexpr Mask mask = Mask::init();
    EXPECT_EQ(test::fieldsOf(mask), std::tuple(true, false, false, true));
}

// 3 lies outside the three drag states used in this file; `computeInteractableState` must stop
// with its message rather than return a state.
TEST(DraggableDeathTest, CorruptDragStateStops) {
    Draggable drag = Draggable::init(1);
    drag.drag_state = static_cast<DragState>(3);
    EXPECT_DEATH(static_cast<void>(drag.computeInteractableState()), "switch on corrupt value");
}

}  // namespace
}  // namespace zelvo::ui
