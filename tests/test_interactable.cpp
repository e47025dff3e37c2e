/*
 * Checks the Interactable widget and its StateActionList with GoogleTest. Table tests cover how
 * each InteractableState maps to an ElementState and how computeState derives a state from the
 * three flags. A fixture runs scripted handler calls against a callback log registered in SetUp
 * and removed in TearDown. After each step it checks the widget's fields and the copy of the
 * widget each callback saw. Death tests set an action list's count to 9 against a capacity of 8,
 * so the bounds stop shows which list a state or handler selects, and that the selection happens
 * before the callback.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string_view>
#include <tuple>
#include <variant>

#include "widget_fixture.hpp"
#include "zelvo_ui_canvas.hpp"
#include "zelvo_ui_interactable.hpp"
#include "zelvo_ui_platform.hpp"

namespace zelvo::ui {
namespace {

using S = InteractableState;

// Only normal, hover, pressed and disabled map to their own ElementState; every drag, drop and
// expanded state maps to normal.
TEST(InteractableState, ToElementStateTable) {
    struct Row {
        S state;
        ElementState expected;
    };
    const Row rows[] = {
        {S::normal, ElementState::normal},       {S::hover, ElementState::hover},
        {S::pressed, ElementState::pressed},     {S::disabled, ElementState::disabled},
        {S::drag_normal, ElementState::normal},  {S::drag_valid, ElementState::normal},
        {S::drag_invalid, ElementState::normal}, {S::expanded, ElementState::normal},
        {S::drop_valid, ElementState::normal},   {S::drop_invalid, ElementState::normal},
    };
    for (const Row& row : rows) {
        // The cast prints the enum's numeric value, so a failing row can be identified in the
        // output.
        EXPECT_EQ(toElementState(row.state), row.expected) << "state " << static_cast<int>(row.state);
    }
}

// Unused slots are not left indeterminate: each holds the colour alternative with target 0 and an
// all-zero colour, while count and items() report nothing.
TEST(StateActionList, NewListIsEmptyAndSlotsReadAsZeroColour) {
    const StateActionList list = StateActionList::init();
    EXPECT_EQ(list.count, 0U);
    EXPECT_TRUE(list.items().empty());
    for (const StateAction& slot : list.actions) {
        ASSERT_EQ(kind(slot), StateActionKind::color);
        const ColorAction& action = std::get<ColorAction>(slot);
        EXPECT_EQ(action.target_id, 0U);
        EXPECT_EQ(action.color.r, 0.0f);
        EXPECT_EQ(action.color.g, 0.0f);
        EXPECT_EQ(action.color.b, 0.0f);
        EXPECT_EQ(action.color.a, 0.0f);
    }
}

// One action of each kind is added in the order of StateActionKind's numeric values, which lets
// the loop below compare index i with kind i.
TEST(StateActionList, KeepsEveryKindInOrderAndBorrowsPaths) {
    static constexpr std::string_view sprite = "ui/button.png";
    static constexpr std::string_view font = "fonts/body.ttf";
    StateActionList list = StateActionList::init();
    list.add(ColorAction{1, Color::white()});
    list.add(AlphaAction{2, 0.5f});
    list.add(SpriteAction{3, sprite, 4});
    list.add(FontAction{5, font, 6});
    list.add(VisibilityAction{7, true});
    list.add(ProjectiveTransformAction{8, {{{1, 2, 3}, {4, 5, 6}, {7, 8, 9}}}});

    const std::span<const StateAction> items = list.items();
    ASSERT_EQ(items.size(), 6U);
    EXPECT_EQ(list.count, 6U);
    // A view of the list itself, not a copy.
    EXPECT_EQ(items.data(), list.actions.data());
    // For example, items[2] holds the SpriteAction, so its kind must be
    // static_cast<StateActionKind>(2).
    for (std::size_t i = 0; i < items.size(); ++i) {
        EXPECT_EQ(kind(items[i]), static_cast<StateActionKind>(i));
    }

    const auto& color = std::get<ColorAction>(items[0]);
    EXPECT_EQ(color.target_id, 1U);
    EXPECT_EQ(color.color.r, 1.0f);
    EXPECT_EQ(color.color.a, 1.0f);
    const auto& alpha = std::get<AlphaAction>(items[1]);
    EXPECT_EQ(alpha.target_id, 2U);
    EXPECT_EQ(alpha.alpha, 0.5f);
    const auto& sprite_action = std::get<SpriteAction>(items[2]);
    EXPECT_EQ(sprite_action.target_id, 3U);
    // Comparing data pointers, not contents, shows the list keeps a view into the caller's string
    // rather than its own copy, so the string must outlive the list.
    EXPECT_EQ(sprite_action.sprite_path.data(), sprite.data());
    EXPECT_EQ(sprite_action.sprite_path.size(), sprite.size());
    EXPECT_EQ(sprite_action.cell_index, 4U);
    const auto& font_action = std::get<FontAction>(items[3]);
    EXPECT_EQ(font_action.target_id, 5U);
    EXPECT_EQ(font_action.font_path.data(), font.data());
    EXPECT_EQ(font_action.effect_index, 6U);
    const auto& visibility = std::get<VisibilityAction>(items[4]);
    EXPECT_EQ(visibility.target_id, 7U);
    EXPECT_TRUE(visibility.visible);
    const auto& projective = std::get<ProjectiveTransformAction>(items[5]);
    EXPECT_EQ(projective.target_id, 8U);
    EXPECT_EQ(projective.m[0][0], 1.0f);
    // The matrix is stored row by row: m[1][2] is row {4, 5, 6}, column 2, which is 6; m[2][1] is
    // row {7, 8, 9}, column 1, which is 8.
    EXPECT_EQ(projective.m[1][2], 6.0f);
    EXPECT_EQ(projective.m[2][1], 8.0f);
}

// The capacity is eight slots: of targets 0 to 9, only 0 to 7 are kept and the last two adds are
// ignored without error.
TEST(StateActionList, DropsActionsBeyondEight) {
    StateActionList list = StateActionList::init();
    for (std::uint64_t target = 0; target < 10; ++target) {
        list.add(VisibilityAction{target, true});
    }
    ASSERT_EQ(list.count, 8U);
    const std::span<const StateAction> items = list.items();
    ASSERT_EQ(items.size(), 8U);
    for (std::uint64_t target = 0; target < 8; ++target) {
        EXPECT_EQ(std::get<VisibilityAction>(items[target]).target_id, target);
    }

    // A count the host wrote past the capacity must not make `add` write
    // beyond the slots.
    list.count = 200;
    // With count at 200, add leaves both the count and all eight stored slots unchanged.
    list.add(AlphaAction{99, 1.0f});
    EXPECT_EQ(list.count, 200U);
    for (std::uint64_t target = 0; target < 8; ++target) {
        EXPECT_EQ(std::get<VisibilityAction>(list.actions[target]).target_id, target);
    }
}

// fieldsOf gives every field of a fresh widget in declaration order: the id passed to init, state
// normal, the flag and number defaults, four callbacks all set to noopActionCallback, and five
// empty string views.
TEST(Interactable, InitDefaults) {
    const std::string_view none;
    EXPECT_EQ(test::fieldsOf(Interactable::init(1)),
              std::tuple(std::uint64_t{1}, S::normal, false, false, true, false, true, 0.0, 0.0, -1, 0U, 0U,
                         0U, &noopActionCallback, &noopActionCallback, &noopActionCallback,
                         &noopActionCallback, none, none, none, none, none));
}

// All eight flag combinations are covered: any row with handling off gives disabled, otherwise
// pressed outranks hover, and with neither the result is normal.
TEST(Interactable, ComputeStateOverAllFlags) {
    struct Row {
        bool handling, pressed, hover;
        S expected;
    };
    const Row rows[] = {
        {true, false, false, S::normal},    {true, false, true, S::hover},
        {true, true, false, S::pressed},    {true, true, true, S::pressed},
        {false, false, false, S::disabled}, {false, false, true, S::disabled},
        {false, true, false, S::disabled},  {false, true, true, S::disabled},
    };
    for (const Row& row : rows) {
        Interactable widget = Interactable::init(1);
        widget.is_handling_events = row.handling;
        widget.is_pressed = row.pressed;
        widget.is_hover = row.hover;
        // The stored state is set to a value no row expects, so a pass shows the result comes from
        // the flags alone.
        widget.state = S::drop_invalid;  // the stored state is not consulted
        EXPECT_EQ(widget.computeState(), row.expected)
            << "handling " << row.handling << " pressed " << row.pressed << " hover " << row.hover;
    }
}

// One value for each widget entry point the fixture can drive.
enum class Op : std::uint8_t { hover_start, hover_end, press, release, lose_active, disable, enable };

/// One handler call and the record it must leave behind.
struct Step {
    Op op;
    Vec2 point{};
    // Expected return value; left empty for ops whose handler returns nothing, because run only
    // fills it for press and release.
    std::optional<bool> answer{};  // press and release only
    // Expected state, flags and press point right after the handler returns.
    S state = S::normal;
    bool is_hover = false;
    bool is_pressed = false;
    bool is_handling_events = true;
    Vec2 pressed_point{};
    // Whether the step must log exactly one callback; when false it must log none.
    bool calls_back = false;
};

using test::Callback;
using Log = test::CallbackLog<Interactable>;

class InteractableCallbacks : public ::testing::Test {
protected:
    void SetUp() override { reset(); }
    void TearDown() override { Log::unwatch(); }

    // Each scenario starts from a new widget with id 42, re-registered with the log, so flags and
    // the press point never carry over between scenarios.
    void reset() {
        widget = Interactable::init(42);
        Log::watch(widget, widget);
    }

    // Only consulted when a step calls back; the ops that never do (lose_active, disable, enable)
    // fall into the released default.
    static Callback callbackOf(Op op) {
        switch (op) {
            case Op::hover_start: return Callback::hover_start;
            case Op::hover_end: return Callback::hover_end;
            case Op::press: return Callback::pressed;
            default: return Callback::released;
        }
    }

    /// Runs the steps on a fresh widget. Every callback must see the record
    /// exactly as the handler leaves it: the callback is the last step.
    void run(const char* name, std::initializer_list<Step> steps) {
        SCOPED_TRACE(name);
        reset();
        int index = 0;
        for (const Step& step : steps) {
            SCOPED_TRACE(::testing::Message() << "step " << index++);
            // Counting the log before the handler limits the checks to calls made by this step.
            const std::size_t calls_before = Log::calls().size();
            std::optional<bool> answer;
            switch (step.op) {
                case Op::hover_start: widget.handleHoverStart(); break;
                case Op::hover_end: widget.handleHoverEnd(); break;
                case Op::press: answer = widget.handlePressed(step.point); break;
                case Op::release: answer = widget.handleReleased(step.point); break;
                case Op::lose_active: widget.lostActiveStatus(); break;
                case Op::disable: widget.setEnabled(false); break;
                case Op::enable: widget.setEnabled(true); break;
            }
            EXPECT_EQ(answer, step.answer);
            expectFlags(widget, step);
            // ASSERT rather than EXPECT: a wrong count ends the scenario, so the index below
            // always refers to this step's call.
            ASSERT_EQ(Log::calls().size() - calls_before, step.calls_back ? 1U : 0U);
            if (!step.calls_back) {
                continue;
            }
            const Log::Call& call = Log::calls()[calls_before];
            const bool hover_callback = step.op == Op::hover_start || step.op == Op::hover_end;
            // Hover callbacks receive the stored press point, while press and release receive the
            // point passed to the handler.
            const Vec2 expected_point = hover_callback ? step.pressed_point : step.point;
            EXPECT_EQ(call.which, callbackOf(step.op));
            EXPECT_EQ(call.element_id, 42U);
            EXPECT_EQ(call.point.x, expected_point.x);
            EXPECT_EQ(call.point.y, expected_point.y);
            // call.seen is the widget as the callback saw it; matching the post-handler values
            // shows each handler finishes its updates before calling back.
            expectFlags(call.seen, step);
        }
    }

    static void expectFlags(const Interactable& seen, const Step& step) {
        EXPECT_EQ(seen.state, step.state);
        EXPECT_EQ(seen.is_hover, step.is_hover);
        EXPECT_EQ(seen.is_pressed, step.is_pressed);
        EXPECT_EQ(seen.is_handling_events, step.is_handling_events);
        EXPECT_EQ(seen.pressed_point.x, step.pressed_point.x);
        EXPECT_EQ(seen.pressed_point.y, step.pressed_point.y);
    }

    Interactable widget;
};

constexpr Vec2 kPress{100, 200};

TEST_F(InteractableCallbacks, HoverAndPress) {
    // clang-format off
    run("hover start then end",
        {
            {.op = Op::hover_start, .state = S::hover, .is_hover = true, .calls_back = true},
            {.op = Op::hover_end, .state = S::normal, .calls_back = true},
        });
    // A release after a press returns true, clears is_pressed and goes back to normal, but keeps
    // the press point.
    run("press then release at the same point",
        {
            {.op = Op::press, .point = kPress, .answer = true, .state = S::pressed, .is_pressed = true,
             .pressed_point = kPress, .calls_back = true},
            {.op = Op::release, .point = kPress, .answer = true, .state = S::normal, .pressed_point = kPress,
             .calls_back = true},
        });
    // Leaving while pressed keeps the state pressed; a release while hovered then settles on
    // hover, and the press point stays at the first press.
    run("hover callbacks pass the stored press point; release passes its own",
        {
            {.op = Op::hover_start, .state = S::hover, .is_hover = true, .calls_back = true},
            {.op = Op::press, .point = kPress, .answer = true, .state = S::pressed, .is_hover = true,
             .is_pressed = true, .pressed_point = kPress, .calls_back = true},
            {.op = Op::hover_end, .state = S::pressed, .is_pressed = true, .pressed_point = kPress,
             .calls_back = true},
            {.op = Op::hover_start, .state = S::pressed, .is_hover = true, .is_pressed = true,
             .pressed_point = kPress, .calls_back = true},
            {.op = Op::release, .point = {150, 250}, .answer = true, .state = S::hover, .is_hover = true,
             .pressed_point = kPress, .calls_back = true},
        });
    run("a second press replaces the point and calls back again",
        {
            {.op = Op::press, .point = kPress, .answer = true, .state = S::pressed, .is_pressed = true,
             .pressed_point = kPress, .calls_back = true},
            {.op = Op::press, .point = {300, 400}, .answer = true, .state = S::pressed, .is_pressed = true,
             .pressed_point = {300, 400}, .calls_back = true},
        });
    // A release with is_pressed unset returns false yet still calls back and recomputes the state
    // (normal, then hover).
    run("a release without a press still calls back",
        {
            {.op = Op::release, .point = {5, 6}, .answer = false, .state = S::normal, .calls_back = true},
            {.op = Op::hover_start, .state = S::hover, .is_hover = true, .calls_back = true},
            {.op = Op::release, .point = {7, 8}, .answer = false, .state = S::hover, .is_hover = true,
             .calls_back = true},
        });
    // Losing active status clears hover and pressed and stores normal without calling back; the
    // press point is kept.
    run("lost active status clears both flags without a callback",
        {
            {.op = Op::hover_start, .state = S::hover, .is_hover = true, .calls_back = true},
            {.op = Op::press, .point = kPress, .answer = true, .state = S::pressed, .is_hover = true,
             .is_pressed = true, .pressed_point = kPress, .calls_back = true},
            {.op = Op::lose_active, .state = S::normal, .pressed_point = kPress},
        });
    // clang-format on
}

TEST_F(InteractableCallbacks, EnableAndDisable) {
    // clang-format off
    run("a disabled widget refuses a press",
        {
            {.op = Op::disable, .state = S::disabled, .is_handling_events = false},
            {.op = Op::press, .point = kPress, .answer = false, .state = S::disabled,
             .is_handling_events = false},
        });
    // Disabling clears both flags and stores disabled without a callback, so a press is refused
    // with false and no callback.
    run("disabling clears the flags and keeps the press point",
        {
            {.op = Op::hover_start, .state = S::hover, .is_hover = true, .calls_back = true},
            {.op = Op::press, .point = kPress, .answer = true, .state = S::pressed, .is_hover = true,
             .is_pressed = true, .pressed_point = kPress, .calls_back = true},
            {.op = Op::disable, .state = S::disabled, .is_handling_events = false, .pressed_point = kPress},
        });
    // A hover start while disabled still sets is_hover and calls back but keeps disabled. Enabling
    // stores normal even though is_hover is set, and only the next handler recomputes hover.
    run("hover while disabled, then enable shows normal until the next handler",
        {
            {.op = Op::disable, .state = S::disabled, .is_handling_events = false},
            {.op = Op::hover_start, .state = S::disabled, .is_hover = true, .is_handling_events = false,
             .calls_back = true},
            {.op = Op::enable, .state = S::normal, .is_hover = true},
            {.op = Op::hover_start, .state = S::hover, .is_hover = true, .calls_back = true},
        });
    // Enabling stores normal directly rather than recomputing, so a still-pressed widget shows
    // normal.
    run("enabling an enabled, pressed widget shows normal",
        {
            {.op = Op::press, .point = kPress, .answer = true, .state = S::pressed, .is_pressed = true,
             .pressed_point = kPress, .calls_back = true},
            {.op = Op::enable, .state = S::normal, .is_pressed = true, .pressed_point = kPress},
        });
    // lostActiveStatus stores normal even while events are off; the next handler recomputes
    // disabled, and a release still calls back while answering false.
    run("lost active status while disabled stores normal",
        {
            {.op = Op::disable, .state = S::disabled, .is_handling_events = false},
            {.op = Op::lose_active, .state = S::normal, .is_handling_events = false},
            {.op = Op::release, .point = {1, 2}, .answer = false, .state = S::disabled,
             .is_handling_events = false, .calls_back = true},
        });
    // clang-format on
}

TEST_F(InteractableCallbacks, ReleaseAnswerIsSettledBeforeTheCallback) {
    // The hook presses again at (-1, -1) from inside the release callback, so the widget's flags
    // change after the release has chosen its answer.
    Log::onCall([](Interactable& w, Callback which) {
        if (which == Callback::released) {
            static_cast<void>(w.handlePressed(Vec2::init(-1, -1)));
        }
    });
    ASSERT_TRUE(widget.handlePressed(kPress));
    // Returns true because the answer comes from is_pressed as it was before the callback, not
    // after the callback pressed again.
    EXPECT_TRUE(widget.handleReleased(Vec2::init(1, 1)));
    // The callback pressed again, so the widget is pressed once more.
    EXPECT_TRUE(widget.is_pressed);

    // With the flag cleared by hand, the release answers false even though its callback sets
    // is_pressed again and moves the press point to x = -1.
    widget.is_pressed = false;
    EXPECT_FALSE(widget.handleReleased(Vec2::init(2, 2)));
    EXPECT_TRUE(widget.is_pressed);
    EXPECT_EQ(widget.pressed_point.x, -1.0);
}

enum class Selected : std::uint8_t { none, hover, pressed, disabled };

// The none case falls into the disabled list, but the death test below only passes the three real
// selections.
StateActionList& listOf(Interactable& widget, Selected which) {
    switch (which) {
        case Selected::hover: return widget.hover_state_actions;
        case Selected::pressed: return widget.pressed_state_actions;
        default: return widget.disabled_state_actions;
    }
}

// The selection is dropped, so a corrupt count is the only way to see which
// list a state selects.
TEST(InteractableDeathTest, ApplyStateActionsSelectsTheListOfTheState) {
    struct Row {
        S state;
        Selected selected;
    };
    const Row rows[] = {
        {S::normal, Selected::none},       {S::hover, Selected::hover},      {S::pressed, Selected::pressed},
        {S::disabled, Selected::disabled}, {S::drag_normal, Selected::none}, {S::drag_valid, Selected::none},
        {S::drag_invalid, Selected::none}, {S::expanded, Selected::none},    {S::drop_valid, Selected::none},
        {S::drop_invalid, Selected::none},
    };
    // For each state, each list is corrupted in turn. Only the list the state selects should reach
    // the bounds stop; the others must apply without stopping. States marked none select no list
    // at all.
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << "state " << static_cast<int>(row.state));
        for (Selected list : {Selected::hover, Selected::pressed, Selected::disabled}) {
            Interactable widget = Interactable::init(1);
            listOf(widget, list).count = 9;
            if (list == row.selected) {
                EXPECT_DEATH(widget.applyStateActions(row.state), "index out of bounds: index 9, len 8");
            } else {
                widget.applyStateActions(row.state);
            }
        }
    }
}

// If a handler called back before applying its state actions, the process would stop with this
// message instead of the bounds message the tests expect.
void stopInCallback(std::uint64_t, Vec2) { contractStop("callback ran before the state actions"); }

// Each handler is paired with the list its resulting state selects. Release with is_hover set
// lands on hover, and hover end with is_pressed set stays pressed. The copies share the stopping
// callbacks.
TEST(InteractableDeathTest, HandlersSelectBeforeTheCallback) {
    constexpr const char* corrupt = "index out of bounds: index 9, len 8";
    Interactable widget = Interactable::init(1);
    widget.hover_start_callback = stopInCallback;
    widget.hover_end_callback = stopInCallback;
    widget.pressed_callback = stopInCallback;
    widget.released_callback = stopInCallback;

    Interactable hover = widget;
    hover.hover_state_actions.count = 9;
    EXPECT_DEATH(hover.handleHoverStart(), corrupt);
    hover.is_hover = true;
    EXPECT_DEATH(hover.handleReleased(kPress), corrupt);

    Interactable pressed = widget;
    pressed.pressed_state_actions.count = 9;
    EXPECT_DEATH(static_cast<void>(pressed.handlePressed(kPress)), corrupt);
    pressed.is_pressed = true;
    EXPECT_DEATH(pressed.handleHoverEnd(), corrupt);

    Interactable disabled = widget;
    disabled.disabled_state_actions.count = 9;
    EXPECT_DEATH(disabled.setEnabled(false), corrupt);
}

// Ten states appear in the tables above; 10 and 255 are values outside them, and both the mapping
// and applyStateActions stop on the switch before reading any list.
TEST(InteractableDeathTest, CorruptStateStops) {
    EXPECT_DEATH(static_cast<void>(toElementState(static_cast<S>(10))), "switch on corrupt value");
    EXPECT_DEATH(static_cast<void>(toElementState(static_cast<S>(255))), "switch on corrupt value");
    const Interactable widget = Interactable::init(1);
    EXPECT_DEATH(widget.applyStateActions(static_cast<S>(10)), "switch on corrupt value");
}

// items() checks count against the eight slots itself, so a count of 9 stops here rather than
// producing a span past the array.
TEST(StateActionListDeathTest, ItemsStopsOnACountPastTheCapacity) {
    StateActionList list = StateActionList::init();
    list.count = 9;
    EXPECT_DEATH(static_cast<void>(list.items()), "index out of bounds: index 9, len 8");
}

}  // namespace
}  // namespace zelvo::ui
