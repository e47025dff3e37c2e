/*
 * Exercises the canvas of UI elements: element defaults and the hit test, the growable element
 * store and its id counter, the layout pass that places each element in its parent's rectangle,
 * lookups when the host writes ids itself, and the routing of mouse events into hover and pressed
 * states. Each test builds a canvas over a counting resource, sometimes with a failing resource
 * wrapped around it, and calls deinit before that resource goes away. Layout results are compared
 * bit for bit with a reference pass defined here, which scans from the first element for each
 * parent. Routing tests feed move, down and up events to handleInput and read hovered_id,
 * pressed_id and element states back.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string_view>
#include <vector>

#include "test_resources.hpp"
#include "zelvo_ui_canvas.hpp"

namespace zelvo::ui {
namespace {

using test::FailingResource;
using test::LeakCheckResource;

// A NaN coordinate must never hit: it checks that the hit test rejects it rather than letting it
// slip through an inclusive edge check.
constexpr double nan = std::numeric_limits<double>::quiet_NaN();
// Rectangles are left, top, right, bottom, so this is an 800 by 600 viewport at the origin;
// fromSize(10, 20, 100, 50) gives (10, 20, 110, 70).
constexpr Rect screen{0, 0, 800, 600};

bool sameRect(const Rect& a, const Rect& b) {
    // Unlike ==, which fails on equal NaNs and treats 0.0 and -0.0 as the same, a byte comparison
    // matches NaNs with identical bits and tells the two zeros apart, so any difference in
    // rounding or sign shows.
    return std::memcmp(&a, &b, sizeof(Rect)) == 0;  // bit for bit, NaN included
}

// ---------------------------------------------------------------------------
// Elements and the hit test

TEST(UiElement, InitDefaults) {
    // Static storage gives the characters a fixed address, so the data() comparison below proves
    // that init keeps a view of the caller's string and doesn't copy it.
    static constexpr std::string_view name = "button";
    const UiElement e = UiElement::init(1, name);
    EXPECT_EQ(e.id, 1U);
    // Same pointer, not just equal text: the element's name refers to the caller's characters,
    // which therefore have to outlive the element.
    EXPECT_EQ(e.name.data(), name.data());
    EXPECT_EQ(e.name.size(), 6U);
    EXPECT_EQ(e.state, ElementState::normal);
    EXPECT_TRUE(e.visible);
    EXPECT_TRUE(e.enabled);
    // A new element is not interactable, so it can't be hit until the host opts in.
    EXPECT_FALSE(e.interactable);
    EXPECT_TRUE(sameRect(e.computed_rect, Rect{}));
    EXPECT_EQ(e.draw_order, 0);
    EXPECT_EQ(e.parent_id, 0U);
    EXPECT_EQ(e.user_data, 0U);
    // The default transform has scale 1 and zero anchors; a later test shows that such a transform
    // collapses to the viewport's top-left corner.
    EXPECT_EQ(e.transform.scale.x, 1);
    EXPECT_EQ(e.transform.anchors.right, 0);
}

// Only the three flags and computed_rect decide a hit. Edges count as inside, so all four corners
// hit, and the element's state plays no part.
TEST(UiElement, HitTestTable) {
    UiElement base = UiElement::init(1, "e");
    base.computed_rect = Rect::fromSize(10, 20, 100, 50);  // (10, 20, 110, 70)
    base.interactable = true;
    // The next double above each edge is the nearest point that can lie outside, so these cases
    // pin the edge check to inclusive with no tolerance.
    const double above_110 = std::nextafter(110.0, 200.0);
    const double above_70 = std::nextafter(70.0, 200.0);

    struct Case {
        const char* name;
        bool visible, enabled, interactable;
        ElementState state;
        Vec2 point;
        bool hits;
    };
    // The state is varied in just the last two cases; pressed and disabled still hit, which shows
    // that only the enabled flag blocks a hit.
    const ElementState normal = ElementState::normal;
    const Case cases[] = {
        {"inside", true, true, true, normal, {50, 40}, true},
        {"outside", true, true, true, normal, {200, 200}, false},
        {"disabled", true, false, true, normal, {50, 40}, false},
        {"invisible", false, true, true, normal, {50, 40}, false},
        {"not interactable", true, true, false, normal, {50, 40}, false},
        {"top-left corner", true, true, true, normal, {10, 20}, true},
        {"top-right corner", true, true, true, normal, {110, 20}, true},
        {"bottom-left corner", true, true, true, normal, {10, 70}, true},
        {"bottom-right corner", true, true, true, normal, {110, 70}, true},
        {"just right of the edge", true, true, true, normal, {above_110, 40}, false},
        {"just below the edge", true, true, true, normal, {50, above_70}, false},
        {"NaN x", true, true, true, normal, {nan, 40}, false},
        {"NaN y", true, true, true, normal, {50, nan}, false},
        {"pressed still hits", true, true, true, ElementState::pressed, {50, 40}, true},
        {"state disabled still hits", true, true, true, ElementState::disabled, {50, 40}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a fresh copy of base, so no flag set by one case carries over into
        // the next.
        UiElement e = base;
        e.visible = c.visible;
        e.enabled = c.enabled;
        e.interactable = c.interactable;
        e.state = c.state;
        EXPECT_EQ(e.hitTest(c.point), c.hits);
    }
}

// A fresh element's rectangle is all zeros, so once it is interactable only the single point (0,
// 0) hits and (0, 0.5) misses.
TEST(UiElement, HitTestUsesTheRectangleAlone) {
    UiElement fresh = UiElement::init(1, "e");
    EXPECT_FALSE(fresh.hitTest({0, 0}));
    fresh.interactable = true;
    EXPECT_TRUE(fresh.hitTest({0, 0}));
    EXPECT_FALSE(fresh.hitTest({0, 0.5}));

    UiElement e = fresh;
    // An inverted rectangle is not normalized: with left 110 and right 10, no x can be both at
    // least 110 and at most 10, so even its stored corner misses.
    e.computed_rect = {110, 20, 10, 70};  // left > right: contains nothing
    EXPECT_FALSE(e.hitTest({50, 40}));
    EXPECT_FALSE(e.hitTest({110, 20}));
    e.computed_rect = {10, 70, 110, 20};  // top > bottom
    EXPECT_FALSE(e.hitTest({50, 40}));
    // A zero-width rectangle still contains its own line: x = 10 hits and x = 11 misses.
    e.computed_rect = {10, 20, 10, 70};  // a vertical segment
    EXPECT_TRUE(e.hitTest({10, 45}));
    EXPECT_FALSE(e.hitTest({11, 45}));

    e.computed_rect = Rect::fromSize(10, 20, 100, 50);
    // Rotation and scale on the transform don't change the answer, because the hit test reads
    // computed_rect only and nothing here has run the layout.
    e.transform.rotation = 1.0;
    e.transform.scale = {3, 3};
    EXPECT_TRUE(e.hitTest({50, 40}));
    EXPECT_FALSE(e.hitTest({200, 200}));
}

// ---------------------------------------------------------------------------
// The element store

TEST(UiCanvas, InitAllocatesNothing) {
    // Init, a layout pass over no elements, a failed lookup and deinit must all leave both
    // counters at zero.
    LeakCheckResource mem;
    UiCanvas canvas = UiCanvas::init(&mem, screen);
    EXPECT_EQ(canvas.size(), 0U);
    // Ids start at 1, so 0 is left free; elsewhere it means no parent, no hovered element and no
    // pressed element.
    EXPECT_EQ(canvas.next_id, 1U);
    EXPECT_EQ(canvas.hovered_id, 0U);
    EXPECT_EQ(canvas.pressed_id, 0U);
    EXPECT_EQ(canvas.allocator, &mem);
    EXPECT_TRUE(sameRect(canvas.viewport, screen));
    canvas.updateLayout();
    EXPECT_EQ(canvas.findElement(1), nullptr);
    canvas.deinit();
    EXPECT_EQ(mem.allocations(), 0U);
    EXPECT_EQ(mem.deallocations(), 0U);
}

// createElement gives the first stored element parent 0 and every later one parent 1. createChild
// stores whatever parent it is given without checking it: 0, an id that never exists (99), and the
// element's own id (6).
TEST(UiCanvas, IdsAndParents) {
    LeakCheckResource mem;
    UiCanvas canvas = UiCanvas::init(&mem, screen);
    static constexpr std::string_view root_name = "root";
    EXPECT_EQ(canvas.createElement(root_name), 1U);
    EXPECT_EQ(canvas.findElement(2), nullptr);
    EXPECT_EQ(canvas.createChild(1, "child"), 2U);
    EXPECT_EQ(canvas.createElement("a"), 3U);
    EXPECT_EQ(canvas.createChild(0, "top"), 4U);
    EXPECT_EQ(canvas.createChild(99, "orphan"), 5U);
    // The id handed out here turns out to be 6, so this element becomes its own parent.
    EXPECT_EQ(canvas.createChild(6, "itself"), 6U);
    EXPECT_EQ(canvas.size(), 6U);
    EXPECT_EQ(canvas.next_id, 7U);

    const std::uint64_t parents[] = {0, 1, 1, 0, 99, 6};
    for (std::uint64_t id = 1; id <= 6; ++id) {
        const UiElement* e = canvas.findElement(id);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->id, id);
        EXPECT_EQ(e->parent_id, parents[id - 1]);
    }
    EXPECT_EQ(canvas.findElement(1)->name.data(), root_name.data());
    EXPECT_EQ(canvas.findElement(0), nullptr);
    EXPECT_EQ(canvas.findElement(7), nullptr);
    // A lookup of the largest id just finds nothing.
    EXPECT_EQ(canvas.findElement(std::numeric_limits<std::uint64_t>::max()), nullptr);
    canvas.deinit();
}

// Two creates fill a capacity of 2, so the third has to grow the store. With that allocation
// failing, the create still spends id 3, while the elements, storage block, capacity and hover and
// press ids stay as they were.
TEST(UiCanvas, FailedCreateUsesUpItsIdAndChangesNothingElse) {
    LeakCheckResource mem;
    FailingResource failing(&mem);
    UiCanvas canvas = UiCanvas::init(&failing, screen);
    ASSERT_EQ(canvas.createElement("root"), 1U);
    ASSERT_EQ(canvas.createElement("a"), 2U);  // capacity 2, full
    canvas.hovered_id = 2;
    canvas.pressed_id = 1;
    // The block address and capacity are taken now to prove afterwards that the failed grow left
    // the old block in place.
    const UiElement* storage = canvas.elements.data();
    const std::uint64_t capacity = canvas.elements.capacity();

    // failAt(1) makes the next allocation fail, which is the grow the next create needs.
    failing.failAt(1);
    const auto failed = canvas.createChild(1, "lost");
    ASSERT_FALSE(failed);
    EXPECT_EQ(failed.error(), std::errc::not_enough_memory);
    EXPECT_EQ(canvas.size(), 2U);
    EXPECT_EQ(canvas.elements.data(), storage);
    EXPECT_EQ(canvas.elements.capacity(), capacity);
    // next_id went from 3 to 4 although nothing was stored, so id 3 is never handed out.
    EXPECT_EQ(canvas.next_id, 4U);
    EXPECT_EQ(canvas.hovered_id, 2U);
    EXPECT_EQ(canvas.pressed_id, 1U);
    EXPECT_EQ(canvas.findElement(3), nullptr);
    EXPECT_EQ(canvas.findElement(2)->id, 2U);

    // The following create succeeds with id 4, skipping the spent 3, and as a createElement it
    // takes parent 1.
    EXPECT_EQ(canvas.createElement("next"), 4U);
    EXPECT_EQ(canvas.findElement(4)->parent_id, 1U);
    EXPECT_EQ(canvas.findElement(3), nullptr);
    canvas.deinit();
}

// The resource is built to fail its first allocation, which the first create needs, so id 1 is
// spent and no element 1 ever exists. Later elements still get their parents by the usual rule:
// parent 0 for the first stored, parent 1 after that.
TEST(UiCanvas, FailedFirstCreateLeavesNoElementOne) {
    LeakCheckResource mem;
    FailingResource failing(&mem, 1);
    UiCanvas canvas = UiCanvas::init(&failing, screen);
    EXPECT_FALSE(canvas.createElement("lost"));
    EXPECT_EQ(canvas.size(), 0U);
    EXPECT_EQ(canvas.createElement("first"), 2U);
    EXPECT_EQ(canvas.createElement("second"), 3U);
    EXPECT_EQ(canvas.findElement(2)->parent_id, 0U);
    EXPECT_EQ(canvas.findElement(3)->parent_id, 1U);

    // Element 1 does not exist, so element 3 is laid out against the viewport.
    canvas.findElement(2)->transform = UiTransform2d::init(Anchors::stretch(), {10, 10, -10, -10});
    // Element 2 would lay out to (10, 10, 790, 590); element 3's rectangle equal to the whole
    // screen shows that it fell back to the viewport, not to element 2.
    canvas.findElement(3)->transform = UiTransform2d::init(Anchors::stretch(), Offsets::zero());
    canvas.updateLayout();
    EXPECT_TRUE(sameRect(canvas.findElement(3)->computed_rect, screen));
    canvas.deinit();
}

// With next_id at the maximum, handing out that id would overflow the counter, so the create stops
// with "integer overflow". Each EXPECT_DEATH runs in a child process, so this canvas still has
// next_id at the maximum afterwards.
TEST(UiCanvasDeathTest, IdOverflowStopsBeforeAnyChange) {
    LeakCheckResource mem;
    UiCanvas canvas = UiCanvas::init(&mem, screen);
    canvas.next_id = std::numeric_limits<std::uint64_t>::max();
    EXPECT_DEATH((void)canvas.createElement("x"), "integer overflow");
    EXPECT_DEATH((void)canvas.createChild(0, "x"), "integer overflow");
    canvas.next_id = std::numeric_limits<std::uint64_t>::max() - 1;
    // An id of max - 1 can still be handed out; it moves next_id to max, so the largest id a
    // create ever returns is max - 1.
    EXPECT_EQ(canvas.createElement("last"), std::numeric_limits<std::uint64_t>::max() - 1);
    canvas.deinit();
}

// ---------------------------------------------------------------------------
// The layout pass

TEST(UiCanvasLayout, ChainsCreatedParentFirstSettleInOnePass) {
    // Parents are stored before their children here, so one pass in storage order settles the
    // whole chain. Root stretches to (10, 10, 790, 590). The child's centre anchors put it around
    // (400, 300) at 100 by 50, giving (350, 275, 450, 325). The grandchild adds its offsets to
    // that, giving (351, 277, 447, 321). The sibling's top-left anchors add (5, 5, 15, 15) to
    // root's corner (10, 10).
    LeakCheckResource mem;
    UiCanvas canvas = UiCanvas::init(&mem, screen);
    const std::uint64_t root = *canvas.createElement("root");
    const std::uint64_t child = *canvas.createChild(root, "child");
    const std::uint64_t grandchild = *canvas.createChild(child, "grandchild");
    const std::uint64_t sibling = *canvas.createElement("sibling");  // parent 1
    canvas.findElement(root)->transform = UiTransform2d::init(Anchors::stretch(), {10, 10, -10, -10});
    canvas.findElement(child)->transform = UiTransform2d::init(Anchors::center(), Offsets::fromSize(100, 50));
    canvas.findElement(grandchild)->transform = UiTransform2d::init(Anchors::stretch(), {1, 2, -3, -4});
    canvas.findElement(sibling)->transform = UiTransform2d::init(Anchors::default_(), {5, 5, 15, 15});

    // Hidden and disabled elements are laid out like all others.
    canvas.findElement(child)->visible = false;
    // The visible and enabled flags don't affect the layout; the expected rectangles below are the
    // same as with both flags on.
    canvas.findElement(grandchild)->enabled = false;

    canvas.updateLayout();
    EXPECT_TRUE(sameRect(canvas.findElement(root)->computed_rect, {10, 10, 790, 590}));
    EXPECT_TRUE(sameRect(canvas.findElement(child)->computed_rect, {350, 275, 450, 325}));
    EXPECT_TRUE(sameRect(canvas.findElement(grandchild)->computed_rect, {351, 277, 447, 321}));
    EXPECT_TRUE(sameRect(canvas.findElement(sibling)->computed_rect, {15, 15, 25, 25}));
    canvas.deinit();
}

// The rectangle preset to (1, 2, 3, 4) is overwritten: with default anchors and zero offsets the
// element shrinks to the viewport's corner (30, 40).
TEST(UiCanvasLayout, DefaultTransformSitsAtTheViewportCorner) {
    LeakCheckResource mem;
    UiCanvas canvas = UiCanvas::init(&mem, Rect::fromSize(30, 40, 800, 600));
    canvas.findElement(*canvas.createElement("root"))->computed_rect = {1, 2, 3, 4};
    canvas.updateLayout();
    EXPECT_TRUE(sameRect(canvas.findElement(1)->computed_rect, {30, 40, 30, 40}));
    canvas.deinit();
}

// Element 2's parent, element 3, is stored after it. The first pass therefore reads element 3's
// rectangle before computing it, still (0, 0, 0, 0), and insetting that by 1 gives (1, 1, -1, -1).
// The second pass reads (100, 100, 200, 200) and gives (101, 101, 199, 199).
TEST(UiCanvasLayout, ParentCreatedLaterReachesTheChildInTheNextPass) {
    LeakCheckResource mem;
    UiCanvas canvas = UiCanvas::init(&mem, screen);
    ASSERT_EQ(canvas.createElement("root"), 1U);
    ASSERT_EQ(canvas.createChild(3, "early child"), 2U);
    ASSERT_EQ(canvas.createChild(1, "late parent"), 3U);
    canvas.findElement(1)->transform = UiTransform2d::init(Anchors::stretch(), Offsets::zero());
    canvas.findElement(2)->transform = UiTransform2d::init(Anchors::stretch(), {1, 1, -1, -1});
    canvas.findElement(3)->transform = UiTransform2d::init(Anchors::default_(), {100, 100, 200, 200});

    canvas.updateLayout();
    EXPECT_TRUE(sameRect(canvas.findElement(2)->computed_rect, {1, 1, -1, -1}));  // inside (0,0,0,0)
    canvas.updateLayout();
    EXPECT_TRUE(sameRect(canvas.findElement(2)->computed_rect, {101, 101, 199, 199}));
    canvas.deinit();
}

// An element that is its own parent reads its own rectangle from the previous pass, so each pass
// moves it 10 to the right: (0, 0, 100, 50), then (10, 0, 110, 50), then (20, 0, 120, 50).
TEST(UiCanvasLayout, SelfParentUsesItsOwnPreviousRectangle) {
    LeakCheckResource mem;
    UiCanvas canvas = UiCanvas::init(&mem, screen);
    ASSERT_EQ(canvas.createChild(1, "self"), 1U);
    UiElement& e = *canvas.findElement(1);
    e.transform = UiTransform2d::init(Anchors::stretch(), {10, 0, 10, 0});
    e.computed_rect = {0, 0, 100, 50};
    canvas.updateLayout();
    EXPECT_TRUE(sameRect(e.computed_rect, {10, 0, 110, 50}));
    canvas.updateLayout();
    EXPECT_TRUE(sameRect(e.computed_rect, {20, 0, 120, 50}));
    canvas.deinit();
}

// Element 2 was made by createElement, so its parent is 1 and it fills root's (100, 100, 200,
// 200). Parent 0 and the missing parent 99 both fall back to the full viewport.
TEST(UiCanvasLayout, OrphansAndTopLevelChildrenUseTheViewport) {
    LeakCheckResource mem;
    UiCanvas canvas = UiCanvas::init(&mem, screen);
    ASSERT_EQ(canvas.createElement("root"), 1U);
    ASSERT_EQ(canvas.createElement("inside root"), 2U);
    ASSERT_EQ(canvas.createChild(0, "top"), 3U);
    ASSERT_EQ(canvas.createChild(99, "orphan"), 4U);
    canvas.findElement(1)->transform = UiTransform2d::init(Anchors::default_(), {100, 100, 200, 200});
    for (std::uint64_t id = 2; id <= 4; ++id) {
        canvas.findElement(id)->transform = UiTransform2d::init(Anchors::stretch(), Offsets::zero());
    }
    canvas.updateLayout();
    EXPECT_TRUE(sameRect(canvas.findElement(2)->computed_rect, {100, 100, 200, 200}));
    EXPECT_TRUE(sameRect(canvas.findElement(3)->computed_rect, screen));
    EXPECT_TRUE(sameRect(canvas.findElement(4)->computed_rect, screen));
    canvas.deinit();
}

// findElement points into the contiguous store. Layout and input leave the block where it is, but
// a create that grows the capacity moves it, so a pointer held across a create dangles.
TEST(UiCanvas, ReferencesSurviveLayoutAndInputButNotCreates) {
    LeakCheckResource mem;
    UiCanvas canvas = UiCanvas::init(&mem, screen);
    ASSERT_TRUE(canvas.createElement("root"));
    UiElement* before = canvas.findElement(1);
    canvas.updateLayout();
    canvas.handleInput({InputEventType::mouse_move, {0, 0}});
    EXPECT_EQ(canvas.findElement(1), before);
    ASSERT_TRUE(canvas.createElement("grows"));  // capacity 1 -> 2: the block moves
    EXPECT_NE(canvas.findElement(1), before);
    canvas.deinit();
}

// Lookups must agree with a scan from the first element on every canvas the
// canvas itself numbered, with failed creates and raised next_id gaps mixed in.
TEST(UiCanvas, LookupAgreesWithALinearScan) {
    LeakCheckResource mem;
    FailingResource failing(&mem);
    // A fixed seed makes every round reproducible.
    std::mt19937_64 rng(42);
    for (int round = 0; round < 20; ++round) {
        UiCanvas canvas = UiCanvas::init(&failing, screen);
        const int creates = static_cast<int>(rng() % 300);
        for (int i = 0; i < creates; ++i) {
            const std::uint64_t roll = rng() % 100;
            if (roll < 5) {
                // A create that fits in the current capacity allocates nothing, so an armed
                // failure may not be used; failAt(0) after the create keeps it from landing on a
                // later create.
                failing.failAt(1);  // the next allocation, if any, fails
            } else if (roll < 8) {
                canvas.next_id += rng() % 1000;  // the host skips ids
            }
            (void)canvas.createChild(rng() % (canvas.next_id + 2), "e");
            failing.failAt(0);
        }
        // The probes cover 0, every gap left by a raise or a failed create, and a few ids past the
        // end.
        const std::uint64_t probe_max = canvas.next_id + 3;
        for (std::uint64_t id = 0; id <= probe_max; ++id) {
            const UiElement* expected = nullptr;
            for (const UiElement& e : canvas.elements) {
                if (e.id == id) {
                    expected = &e;
                    break;
                }
            }
            ASSERT_EQ(canvas.findElement(id), expected) << "id " << id;
        }
        canvas.deinit();
    }
}

// ---------------------------------------------------------------------------
// Ids the host writes

constexpr std::size_t none = std::numeric_limits<std::size_t>::max();

// The storage index of the first element with `id`, or `none`.
std::size_t firstWithId(const std::vector<UiElement>& items, std::uint64_t id) {
    // The first match wins, so with duplicate ids the element with the lowest storage index is the
    // one that counts.
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (items[i].id == id) {
            return i;
        }
    }
    return none;
}

// The pass as defined, one scan from the first element per parent, on a copy.
void referenceLayout(std::vector<UiElement>& items, Rect viewport) {
    // Updating in place and in storage order means a parent stored earlier gives its new
    // rectangle, while a parent stored later, or the element itself, gives the previous pass's
    // rectangle. This matches what the layout tests above show for the canvas. Parent 0 or an id
    // not found falls back to the viewport.
    for (UiElement& e : items) {
        Rect parent = viewport;
        if (e.parent_id != 0) {
            if (const std::size_t p = firstWithId(items, e.parent_id); p != none) {
                parent = items[p].computed_rect;
            }
        }
        e.computed_rect = e.transform.computeLocalRect(parent);
    }
}

// Fractional viewport, anchors and offsets, so that taking the wrong parent
// or rounding differently shows in the bits.
constexpr Rect odd_viewport{0.1, 0.2, 800.3, 600.7};

void giveDistinctGeometry(UiCanvas& canvas) {
    // Each element gets its own offsets and previous rectangle from k = 1, 2, and so on. For k = 2
    // the offsets are about (0.6, 2, -1.4, -0.2) and the previous rectangle is (20, 40, 27.3,
    // 43.1). A wrong parent, stale or fresh, therefore gives a different result.
    double k = 1;
    for (UiElement& e : canvas.elements) {
        e.transform = UiTransform2d::init({0.1, 0.3, 0.7, 0.9}, {k * 0.3, k, -k * 0.7, -k * 0.1});
        e.computed_rect = {k * 10, k * 20, k * 10 + 7.3, k * 20 + 3.1};  // the rectangle before the pass
        k += 1;
    }
}

// Runs two passes on the canvas and on a copy with the reference, and
// compares every rectangle bit for bit, then every lookup.
void expectLikeTheReference(UiCanvas& canvas, std::uint64_t probe_max) {
    // The copy is taken before the first pass, so both sides start from the same previous
    // rectangles.
    std::vector<UiElement> expected(canvas.elements.begin(), canvas.elements.end());
    // Two passes: the first shows which parents are read stale, and the second checks the results
    // again once every rectangle has been updated once.
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        canvas.updateLayout();
        referenceLayout(expected, canvas.viewport);
        for (std::size_t i = 0; i < expected.size(); ++i) {
            ASSERT_TRUE(sameRect(canvas.elements[i].computed_rect, expected[i].computed_rect))
                << "element " << i;
        }
    }
    // Going through a const reference calls the const overload of findElement, so both overloads
    // are checked against the same answer.
    const UiCanvas& read_only = canvas;
    for (std::uint64_t id = 0; id <= probe_max; ++id) {
        const std::size_t index = firstWithId(expected, id);
        // The expected pointer is rebuilt from an index into the canvas's own storage, since the
        // copy lives in a different block.
        const UiElement* want = index == none ? nullptr : canvas.elements.data() + index;
        ASSERT_EQ(canvas.findElement(id), want) << "id " << id;
        ASSERT_EQ(read_only.findElement(id), want) << "id " << id;
    }
}

// The ids and parents are written straight over elements the canvas created. For example, in
// "duplicate stored before the parent", element 0 (id 2) takes its parent from element 1, which is
// stored later and so is stale in the first pass. Element 2 (id 2, parent 2) takes its parent from
// element 0, not from itself.
TEST(UiCanvasHostIds, LookupsAndLayoutFollowTheFirstElementWithTheId) {
    constexpr std::uint64_t max = std::numeric_limits<std::uint64_t>::max();
    struct Case {
        const char* name;
        std::vector<std::uint64_t> ids;
        std::vector<std::uint64_t> parents;
    };
    const Case cases[] = {
        {"out of order", {10, 2, 3}, {0, 10, 2}},
        {"descending", {3, 2, 1}, {0, 3, 2}},
        {"duplicates", {1, 2, 2}, {0, 1, 2}},
        {"duplicate stored before the parent", {2, 1, 2}, {1, 2, 2}},
        {"zero id", {1, 0, 2}, {0, 1, 1}},
        {"id above next_id, parent stored later", {1, 2, 50}, {50, 1, 2}},
        {"parent names an id rewritten away", {1, 7, 3}, {0, 1, 2}},
        {"self parent, duplicated", {4, 4, 4}, {4, 4, 4}},
        {"ascending with gaps", {5, 9, 30, 31}, {30, 5, 9, 40}},
        {"ascending up to the largest id", {1, 2, max}, {max, 1, max}},
        {"one out of order at the end", {1, 2, 3, 4, 5, 6, 7, 8, 2}, {0, 1, 1, 2, 3, 9, 2, 5, 8}},
        {"parents beyond the break in the order", {1, 5, 3, 7, 3}, {7, 3, 5, 3, 1}},
        {"orphans on an ascending canvas", {2, 3, 4, 6}, {1, 5, 99, 7}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LeakCheckResource mem;
        UiCanvas canvas = UiCanvas::init(&mem, odd_viewport);
        for (std::size_t i = 0; i < c.ids.size(); ++i) {
            (void)*canvas.createChild(0, "e");
        }
        giveDistinctGeometry(canvas);
        for (std::size_t i = 0; i < c.ids.size(); ++i) {
            // These writes bypass next_id altogether, so the store may hold ids that are
            // duplicate, zero, descending, or far beyond the counter.
            canvas.elements[i].id = c.ids[i];
            canvas.elements[i].parent_id = c.parents[i];
        }
        expectLikeTheReference(canvas, 60);
        canvas.deinit();
    }
}

// A lowered next_id hands ids out a second time; createElement still makes
// children of element 1, which is the first element with id 1.
TEST(UiCanvasHostIds, LoweredNextIdHandsAnIdOutTwice) {
    // Resetting next_id to 1 makes the next creates return 1 and 2 again, at storage indices 3 and
    // 4. Lookups still land on indices 0 and 1, the first elements with those ids.
    LeakCheckResource mem;
    UiCanvas canvas = UiCanvas::init(&mem, odd_viewport);
    ASSERT_EQ(canvas.createElement("root"), 1U);
    ASSERT_EQ(canvas.createElement("a"), 2U);
    ASSERT_EQ(canvas.createChild(2, "b"), 3U);
    canvas.next_id = 1;
    ASSERT_EQ(canvas.createChild(3, "second 1"), 1U);
    ASSERT_EQ(canvas.createElement("second 2"), 2U);
    EXPECT_EQ(canvas.next_id, 3U);
    EXPECT_EQ(canvas.findElement(1), canvas.elements.data());
    EXPECT_EQ(canvas.findElement(2), canvas.elements.data() + 1);
    giveDistinctGeometry(canvas);
    expectLikeTheReference(canvas, 5);
    canvas.deinit();
}

// Many canvases whose ids and parents the host rewrote from a small range (so
// that duplicates, 0, out-of-order and ascending runs all occur), some left
// ascending so the pass takes its fast path, some with next_id lowered.
TEST(UiCanvasHostIds, RandomWritesMatchTheReference) {
    // Up to 39 elements, with ids drawn from a range of at most 2n + 2 so that collisions are
    // common. Mode 0 rewrites every id, mode 1 rewrites them all into an ascending run, and mode 2
    // rewrites about a quarter of them.
    std::mt19937_64 rng(2024);
    for (int round = 0; round < 300; ++round) {
        SCOPED_TRACE(round);
        LeakCheckResource mem;
        UiCanvas canvas = UiCanvas::init(&mem, odd_viewport);
        const std::uint64_t n = rng() % 40;
        const std::uint64_t range = 1 + rng() % (2 * n + 2);
        for (std::uint64_t i = 0; i < n; ++i) {
            if (rng() % 8 == 0) {
                // The new value lies between 1 and next_id + 1, so the counter is mostly lowered
                // and is raised by at most one.
                canvas.next_id = 1 + rng() % (canvas.next_id + 1);  // lowered as often as raised
            }
            (void)*(rng() % 2 == 0 ? canvas.createElement("e") : canvas.createChild(rng() % range, "e"));
        }
        giveDistinctGeometry(canvas);
        const std::uint64_t mode = rng() % 3;
        for (UiElement& e : canvas.elements) {
            if (mode == 0 || rng() % 4 == 0) {
                e.id = rng() % range;
            }
            if (rng() % 3 == 0) {
                e.parent_id = rng() % (range + 1);
            }
        }
        if (mode == 1) {  // ascending ids with gaps: the fast path must stay exact
            // Starting at 0 to 2 and stepping by 1 to 3 keeps the ids strictly ascending and at
            // most 2 + 3n, below probe_max.
            std::uint64_t id = rng() % 3;
            for (UiElement& e : canvas.elements) {
                id += 1 + rng() % 3;
                e.id = id;
            }
        }
        expectLikeTheReference(canvas, 3 * n + 4);
        canvas.deinit();
    }
}

// Random trees the canvas numbered itself, with ids skipped as a raised
// next_id leaves them (a failed create skips one the same way): the ids stay
// ascending, and the pass searches for every parent past the first gap. Some
// parents name an id in a gap, above the last or 0. Ids beyond 2^53 round
// together as doubles.
TEST(UiCanvasHostIds, AscendingIdsWithGapsMatchTheReference) {
    // The ids stay ascending because only the canvas assigns them. The layout comparison covers
    // every parent lookup, while the probe of ids 0 to 3 checks only the low end.
    struct Case {
        const char* name;
        std::uint64_t skip_one_in;  // a raise before one create in this many
        std::uint64_t max_skip;
    };
    const Case cases[] = {
        {"a few single gaps", 200, 1},
        {"many small gaps", 4, 4},
        {"a few large gaps", 100, 100'000},
        {"gaps beyond 2^53", 50, std::uint64_t{1} << 58},
    };
    std::mt19937_64 rng(99);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (int round = 0; round < 4; ++round) {
            SCOPED_TRACE(round);
            LeakCheckResource mem;
            UiCanvas canvas = UiCanvas::init(&mem, odd_viewport);
            const std::uint64_t n = 1 + rng() % 600;
            for (std::uint64_t i = 0; i < n; ++i) {
                if (rng() % c.skip_one_in == 0) {
                    canvas.next_id += 1 + rng() % c.max_skip;
                }
                std::uint64_t parent = 0;
                // In seven cases out of eight the parent is the id of an element already stored.
                // Otherwise it is either 0 or a random id up to next_id + 1, which may fall in a
                // gap or lie beyond the last id.
                if (i != 0 && rng() % 8 != 0) {
                    parent = canvas.elements[rng() % i].id;
                } else if (rng() % 2 == 0) {
                    parent = rng() % (canvas.next_id + 2);
                }
                (void)*canvas.createChild(parent, "e");
            }
            giveDistinctGeometry(canvas);
            expectLikeTheReference(canvas, 3);
            canvas.deinit();
        }
    }
}

// All three elements carry id 5. The hit test picks the element under the pointer, but every later
// lookup by id finds the first element, so hover, press and release can act on different elements.
TEST(UiCanvasHostIds, RoutingActsOnTheFirstElementWithTheId) {
    LeakCheckResource mem;
    UiCanvas canvas = UiCanvas::init(&mem, screen);
    for (int i = 0; i < 3; ++i) {
        (void)*canvas.createChild(0, "e");
        canvas.elements[canvas.size() - 1].interactable = true;
    }
    UiElement& first = canvas.elements[0];
    UiElement& middle = canvas.elements[1];
    UiElement& last = canvas.elements[2];
    first.computed_rect = {0, 0, 10, 10};
    middle.computed_rect = {100, 0, 110, 10};
    last.computed_rect = {200, 0, 210, 10};
    first.id = 5;
    middle.id = 5;
    last.id = 5;

    // The hit is the last element, but every lookup of id 5 finds the first.
    EXPECT_TRUE(canvas.handleInput({InputEventType::mouse_move, {205, 5}}));
    EXPECT_EQ(canvas.hovered_id, 5U);
    EXPECT_EQ(last.state, ElementState::hover);
    // The press looks up hovered_id 5 and so presses the first element; the last element, which
    // was actually hit, stays in hover.
    EXPECT_TRUE(canvas.handleInput({InputEventType::mouse_down, {}}));
    EXPECT_EQ(first.state, ElementState::pressed);
    EXPECT_EQ(last.state, ElementState::hover);
    EXPECT_EQ(canvas.pressed_id, 5U);
    EXPECT_TRUE(canvas.handleInput({InputEventType::mouse_up, {5, 5}}));
    // The release looks up pressed_id 5, finds the first element, and hit-tests its own rectangle,
    // which contains (5, 5), so it goes back to hover.
    EXPECT_EQ(first.state, ElementState::hover);  // the first element's own rectangle is hit
    EXPECT_EQ(last.state, ElementState::hover);

    // Moving onto another id restores the first element with the old one.
    middle.id = 6;
    EXPECT_TRUE(canvas.handleInput({InputEventType::mouse_move, {105, 5}}));
    // Leaving id 5 looks up the first element and sets it back from hover to normal. The last
    // element is never looked up, so it stays in hover.
    EXPECT_EQ(first.state, ElementState::normal);
    EXPECT_EQ(middle.state, ElementState::hover);
    EXPECT_EQ(last.state, ElementState::hover);

    // Id 0 on an element: hovering it leaves hovered_id 0, so no later event
    // looks it up.
    middle.id = 0;
    // An element with id 0 is hit and set to hover, yet hovered_id stays 0 and the move answers
    // false, as a move onto no element does. The next press then finds nothing.
    EXPECT_FALSE(canvas.handleInput({InputEventType::mouse_move, {105, 5}}));
    EXPECT_EQ(canvas.hovered_id, 0U);
    EXPECT_EQ(middle.state, ElementState::hover);
    EXPECT_FALSE(canvas.handleInput({InputEventType::mouse_down, {}}));
    canvas.deinit();
}

// ---------------------------------------------------------------------------
// Input routing

InputEvent move(double x, double y) { return {InputEventType::mouse_move, {x, y}}; }
// The press position defaults to the origin, because a press goes to the hovered element and its
// coordinates are not read.
InputEvent down(double x = 0, double y = 0) { return {InputEventType::mouse_down, {x, y}}; }
InputEvent up(double x, double y) { return {InputEventType::mouse_up, {x, y}}; }

// A canvas whose elements have their rectangles set directly.
class Routing : public ::testing::Test {
protected:
    // mem is declared first, so it is built before the canvas that uses it, and the destructor
    // calls deinit before either member is destroyed.
    LeakCheckResource mem;
    UiCanvas canvas = UiCanvas::init(&mem, screen);

    ~Routing() override { canvas.deinit(); }

    // Each element is a top-level child, so its parent is the viewport. Its rectangle is set by
    // hand, with no layout pass, and the id is returned for later lookups.
    std::uint64_t add(Rect rect, bool interactable = true) {
        const std::uint64_t id = *canvas.createChild(0, "e");
        UiElement& e = *canvas.findElement(id);
        e.computed_rect = rect;
        e.interactable = interactable;
        return id;
    }
    ElementState state(std::uint64_t id) { return canvas.findElement(id)->state; }
};

// One click: move sets hover, down sets pressed and pressed_id, and up clears pressed_id and,
// because the pointer is still inside, goes back to hover.
TEST_F(Routing, TheRoadOfOneClick) {
    const std::uint64_t button = add({100, 100, 300, 150});
    EXPECT_TRUE(canvas.handleInput(move(150, 120)));
    EXPECT_EQ(canvas.hovered_id, button);
    EXPECT_EQ(state(button), ElementState::hover);

    EXPECT_TRUE(canvas.handleInput(down(150, 120)));
    EXPECT_EQ(canvas.pressed_id, button);
    EXPECT_EQ(state(button), ElementState::pressed);

    EXPECT_TRUE(canvas.handleInput(up(150, 120)));
    EXPECT_EQ(canvas.pressed_id, 0U);
    EXPECT_EQ(canvas.hovered_id, button);
    EXPECT_EQ(state(button), ElementState::hover);

    // With pressed_id already 0 there is nothing to release, so the event answers false and the
    // hover state stays.
    EXPECT_FALSE(canvas.handleInput(up(150, 120)));  // a second release
    EXPECT_EQ(state(button), ElementState::hover);
}

TEST_F(Routing, ReleaseOutsideGoesBackToNormal) {
    const std::uint64_t button = add({100, 100, 300, 150});
    canvas.handleInput(move(150, 120));
    canvas.handleInput(down(900, 900));  // the press position is not read
    EXPECT_EQ(canvas.pressed_id, button);
    // The release hit-tests the pressed element at the release point. (400, 400) is outside it, so
    // the element goes back to normal, while hovered_id stays as it was because a release doesn't
    // move the hover.
    EXPECT_TRUE(canvas.handleInput(up(400, 400)));
    EXPECT_EQ(state(button), ElementState::normal);
    EXPECT_EQ(canvas.pressed_id, 0U);
    EXPECT_EQ(canvas.hovered_id, button);
}

TEST_F(Routing, OnlyReachableElementsAreHovered) {
    const std::uint64_t passive = add({0, 0, 100, 100}, false);
    EXPECT_FALSE(canvas.handleInput(move(50, 50)));
    EXPECT_EQ(canvas.hovered_id, 0U);
    EXPECT_EQ(state(passive), ElementState::normal);

    // The rectangle is left at all zeros, so only the exact point (0, 0) reaches the element.
    const std::uint64_t unset = add({0, 0, 0, 0});
    EXPECT_FALSE(canvas.handleInput(move(0.5, 0)));
    EXPECT_TRUE(canvas.handleInput(move(0, 0)));
    EXPECT_EQ(canvas.hovered_id, unset);
    EXPECT_FALSE(canvas.handleInput(move(nan, 0)));
}

// Where the two overlap, the element stored later wins, whatever draw_order says. Moving the hover
// on puts the old element back to normal.
TEST_F(Routing, LaterElementWinsAndHoverMovesOn) {
    const std::uint64_t a = add({0, 0, 100, 100});
    const std::uint64_t b = add({50, 50, 150, 150});
    canvas.findElement(a)->draw_order = 10;  // draw order plays no part
    canvas.findElement(b)->draw_order = -10;

    EXPECT_TRUE(canvas.handleInput(move(25, 25)));
    EXPECT_EQ(canvas.hovered_id, a);
    EXPECT_TRUE(canvas.handleInput(move(75, 75)));  // the overlap
    EXPECT_EQ(canvas.hovered_id, b);
    EXPECT_EQ(state(b), ElementState::hover);
    EXPECT_EQ(state(a), ElementState::normal);

    EXPECT_TRUE(canvas.handleInput(move(140, 140)));  // within b
    EXPECT_EQ(canvas.hovered_id, b);
    EXPECT_EQ(state(b), ElementState::hover);

    EXPECT_FALSE(canvas.handleInput(move(500, 500)));
    EXPECT_EQ(canvas.hovered_id, 0U);
    EXPECT_EQ(state(b), ElementState::normal);
}

// Leaving an element resets its state only when that state is hover. A state the host wrote
// (disabled, active or pressed) survives the pointer leaving, although entering overwrites it with
// hover.
TEST_F(Routing, LeavingAnElementRestoresOnlyHover) {
    const std::uint64_t a = add({0, 0, 100, 100});
    const std::uint64_t b = add({200, 0, 300, 100});
    for (ElementState kept : {ElementState::disabled, ElementState::active, ElementState::pressed}) {
        SCOPED_TRACE(static_cast<int>(kept));
        canvas.findElement(a)->state = kept;
        EXPECT_TRUE(canvas.handleInput(move(50, 50)));
        EXPECT_EQ(state(a), ElementState::hover);  // the host's state is overwritten
        canvas.findElement(a)->state = kept;
        EXPECT_TRUE(canvas.handleInput(move(250, 50)));
        EXPECT_EQ(state(a), kept);
        EXPECT_EQ(state(b), ElementState::hover);
        canvas.handleInput(move(500, 500));
    }
}

// A press with nothing hovered answers false. Once something is hovered, the press reaches it even
// when it is invisible, since the flags aren't checked. The release then hit-tests, the invisible
// element misses, and it drops to normal.
TEST_F(Routing, PressGoesToTheHoveredElementWhateverItsFlags) {
    const std::uint64_t a = add({0, 0, 100, 100});
    EXPECT_FALSE(canvas.handleInput(down()));
    EXPECT_EQ(canvas.pressed_id, 0U);

    canvas.handleInput(move(50, 50));
    canvas.findElement(a)->visible = false;
    EXPECT_TRUE(canvas.handleInput(down()));
    EXPECT_EQ(state(a), ElementState::pressed);
    EXPECT_TRUE(canvas.handleInput(up(50, 50)));
    EXPECT_EQ(state(a), ElementState::normal);  // the hit test now fails
}

// Hover moves freely while a press is held, and the pressed element keeps its state until the
// release. Moving back onto it sets hover over pressed, but pressed_id still names it, so the
// release reaches it.
TEST_F(Routing, PressedElementStaysPressedWhileThePointerWanders) {
    const std::uint64_t a = add({0, 0, 100, 100});
    const std::uint64_t b = add({200, 0, 300, 100});
    canvas.handleInput(move(50, 50));
    canvas.handleInput(down());
    EXPECT_TRUE(canvas.handleInput(move(250, 50)));
    EXPECT_EQ(state(a), ElementState::pressed);
    EXPECT_EQ(state(b), ElementState::hover);
    EXPECT_TRUE(canvas.handleInput(up(250, 50)));
    EXPECT_EQ(state(a), ElementState::normal);
    EXPECT_EQ(state(b), ElementState::hover);

    // Coming back onto the pressed element shows hover; the release still lands.
    canvas.handleInput(move(50, 50));
    canvas.handleInput(down());
    canvas.handleInput(move(250, 50));
    EXPECT_TRUE(canvas.handleInput(move(60, 60)));
    EXPECT_EQ(state(a), ElementState::hover);
    EXPECT_EQ(canvas.pressed_id, a);
    EXPECT_TRUE(canvas.handleInput(up(60, 60)));
    EXPECT_EQ(canvas.pressed_id, 0U);
}

// The element added after the press wins the hover. The release still goes to the pressed element
// underneath, whose rectangle contains (50, 50), so both elements end up in hover.
TEST_F(Routing, ReleaseTouchesOnlyThePressedElement) {
    const std::uint64_t below = add({0, 0, 100, 100});
    canvas.handleInput(move(10, 10));
    canvas.handleInput(down());
    const std::uint64_t above = add({40, 40, 60, 60});
    canvas.handleInput(move(50, 50));
    EXPECT_EQ(canvas.hovered_id, above);
    EXPECT_TRUE(canvas.handleInput(up(50, 50)));
    EXPECT_EQ(state(below), ElementState::hover);
    EXPECT_EQ(state(above), ElementState::hover);  // two in hover at once
    EXPECT_EQ(canvas.hovered_id, above);
}

// A second press doesn't release the first: both elements show pressed, and only pressed_id moves
// on.
TEST_F(Routing, SecondPressMovesPressedIdOnly) {
    const std::uint64_t a = add({0, 0, 100, 100});
    const std::uint64_t b = add({200, 0, 300, 100});
    canvas.handleInput(move(50, 50));
    canvas.handleInput(down());
    canvas.handleInput(move(250, 50));
    EXPECT_TRUE(canvas.handleInput(down()));
    EXPECT_EQ(state(a), ElementState::pressed);
    EXPECT_EQ(state(b), ElementState::pressed);
    EXPECT_EQ(canvas.pressed_id, b);
}

TEST_F(Routing, StaleIdsFindNothing) {
    add({0, 0, 100, 100});
    // An id that names no element finds nothing. The press answers false, and the next move
    // restores nothing and just replaces it.
    canvas.hovered_id = 77;
    EXPECT_FALSE(canvas.handleInput(down()));
    EXPECT_EQ(canvas.pressed_id, 0U);
    EXPECT_TRUE(canvas.handleInput(move(50, 50)));  // the stale id is just dropped
    EXPECT_EQ(canvas.hovered_id, 1U);

    // The release finds nothing for a stale pressed_id and answers false, but it still clears
    // pressed_id to 0.
    canvas.pressed_id = 77;
    EXPECT_FALSE(canvas.handleInput(up(50, 50)));
    EXPECT_EQ(canvas.pressed_id, 0U);
}

// The routing ignores parents: a child outside its invisible parent's rectangle is hovered as if
// it had no parent.
TEST_F(Routing, HierarchyIsIgnored) {
    const std::uint64_t parent = add({0, 0, 100, 100});
    canvas.findElement(parent)->visible = false;
    const std::uint64_t child = *canvas.createChild(parent, "child");
    canvas.findElement(child)->computed_rect = {150, 150, 200, 200};  // outside its parent
    canvas.findElement(child)->interactable = true;
    EXPECT_TRUE(canvas.handleInput(move(175, 175)));
    EXPECT_EQ(canvas.hovered_id, child);
}

TEST_F(Routing, OtherEventKindsAnswerFalseAndChangeNothing) {
    const std::uint64_t a = add({0, 0, 100, 100});
    canvas.handleInput(move(50, 50));
    canvas.handleInput(down());
    for (InputEventType kind :
         {InputEventType::key_down, InputEventType::key_up, InputEventType::scroll, InputEventType::touch}) {
        // The extra fields of the event don't matter; these kinds answer false and leave the
        // hover, the press and the element's state as they were.
        EXPECT_FALSE(canvas.handleInput({kind, {500, 500}, 1, 2, 3.0}));
        EXPECT_EQ(canvas.hovered_id, a);
        EXPECT_EQ(canvas.pressed_id, a);
        EXPECT_EQ(state(a), ElementState::pressed);
    }
}

using RoutingDeathTest = Routing;

TEST_F(RoutingDeathTest, CorruptEventKindStops) {
    // A value that isn't one of the enumerators stops the program with this message instead of
    // being treated as some other kind.
    EXPECT_DEATH(canvas.handleInput({static_cast<InputEventType>(7), {0, 0}}), "switch on corrupt value");
    EXPECT_DEATH(canvas.handleInput({static_cast<InputEventType>(255), {0, 0}}), "switch on corrupt value");
}

}  // namespace
}  // namespace zelvo::ui
