// Out of memory at every allocation point: a scripted build-up of a canvas
// (creates and child creates) and of a draw queue (pushes) is run once for
// each k = 1, 2, ..., with the k-th allocation failing, until a run no
// longer reaches a k-th allocation. At the failing call the container must be
// exactly as before (count, capacity, storage pointer and every stored byte),
// a canvas must have used the id up, and the rest of the script must
// complete and agree with the reference model.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <optional>
#include <string_view>
#include <vector>

#include "fuzz_check.hpp"
#include "fuzz_compare.hpp"
#include "model_canvas.hpp"
#include "model_draw.hpp"
#include "test_resources.hpp"
#include "zelvo_ui_canvas.hpp"
#include "zelvo_ui_draw.hpp"

namespace zelvo::ui {
namespace {

using test::FailingResource;
using test::LeakCheckResource;

/// The stored records as raw bytes: a failed growth must not touch one bit.
template <class T>
std::vector<unsigned char> storageBytes(const GrowableArray<T>& array) {
    std::vector<unsigned char> bytes(static_cast<std::size_t>(array.size()) * sizeof(T));
    if (!bytes.empty()) {
        std::memcpy(bytes.data(), array.data(), bytes.size());
    }
    return bytes;
}

template <class T>
bool sameBytes(const GrowableArray<T>& array, const std::vector<unsigned char>& bytes) {
    return static_cast<std::size_t>(array.size()) * sizeof(T) == bytes.size() &&
           (bytes.empty() || std::memcmp(array.data(), bytes.data(), bytes.size()) == 0);
}

void compareCanvas(const UiCanvas& canvas, const model::Canvas& model) {
    using fuzz::Field;
    fuzz::expectEq(Field("canvas", "size()"), canvas.size(), model::size(model));
    fuzz::expectEq(Field("canvas", "capacity"), canvas.elements.capacity(), model.elements.capacity);
    fuzz::expectEq(Field("canvas", "next_id"), canvas.next_id, model.next_id);
    fuzz::expectEq(Field("canvas", "hovered_id"), canvas.hovered_id, model.hovered_id);
    fuzz::expectEq(Field("canvas", "pressed_id"), canvas.pressed_id, model.pressed_id);
    for (std::size_t i = 0; i < model.elements.items.size(); ++i) {
        fuzz::compareElement(i, canvas.elements[i], model.elements.items[i]);
    }
}

void compareQueue(const DrawQueue& queue, const model::Queue& model) {
    using fuzz::Field;
    fuzz::expectEq(Field("queue", "len()"), queue.len(), model::len(model));
    fuzz::expectEq(Field("queue", "capacity"), queue.commands.capacity(), model.commands.capacity);
    for (std::size_t i = 0; i < model.commands.items.size(); ++i) {
        fuzz::compareCommand(i, queue.commands[i], model.commands.items[i]);
    }
}

// ---------------------------------------------------------------------------
// Canvas

struct CreateStep {
    bool child;  // createChild, else createElement
    std::uint64_t parent;
};

// Top-level and child creates with parents past, absent, the element itself
// and yet to come: enough creates for eight growths of the array.
std::vector<CreateStep> canvasScript() {
    std::vector<CreateStep> steps;
    for (std::uint64_t i = 0; i < 60; ++i) {
        switch (i % 5) {
            case 0: steps.push_back({false, 0}); break;
            case 1: steps.push_back({true, 1}); break;
            case 2: steps.push_back({true, i}); break;      // around the new id
            case 3: steps.push_back({true, i + 3}); break;  // an element to come
            default: steps.push_back({true, 0}); break;
        }
    }
    return steps;
}

constexpr std::string_view kNames[] = {"root", "child", "leaf"};

TEST(OutOfMemory, EveryCanvasAllocationPoint) {
    fuzz::context().target = "OutOfMemory.EveryCanvasAllocationPoint";
    const std::vector<CreateStep> script = canvasScript();
    std::uint64_t k = 1;
    for (;; ++k) {
        SCOPED_TRACE(testing::Message() << "allocation " << k << " fails");
        LeakCheckResource leak_check;
        FailingResource failing(&leak_check, k);
        const Rect viewport{0, 0, 800, 600};
        UiCanvas canvas = UiCanvas::init(&failing, viewport);
        model::Canvas model = model::initCanvas(viewport);
        std::optional<std::uint64_t> lost_id;

        for (std::size_t i = 0; i < script.size(); ++i) {
            fuzz::beginOp(i, script[i].child ? "createChild" : "createElement");
            const std::string_view name = kNames[i % std::size(kNames)];
            const bool fails = failing.attempts() + 1 == k;
            const std::uint64_t size_before = canvas.size();
            const std::uint64_t capacity_before = canvas.elements.capacity();
            const UiElement* storage_before = canvas.elements.data();
            const std::uint64_t next_id_before = canvas.next_id;
            const std::vector<unsigned char> bytes_before = storageBytes(canvas.elements);

            const auto lib = script[i].child ? canvas.createChild(script[i].parent, name)
                                             : canvas.createElement(name);
            const auto expected = script[i].child ? model::createChild(model, script[i].parent, name, fails)
                                                  : model::createElement(model, name, fails);
            ASSERT_EQ(lib.has_value(), expected.has_value()) << "create " << i;
            if (lib.has_value()) {
                EXPECT_EQ(*lib, *expected);
            } else {
                EXPECT_EQ(lib.error(), std::errc::not_enough_memory);
                EXPECT_EQ(canvas.size(), size_before);
                EXPECT_EQ(canvas.elements.capacity(), capacity_before);
                EXPECT_EQ(canvas.elements.data(), storage_before);
                EXPECT_TRUE(sameBytes(canvas.elements, bytes_before)) << "stored elements changed";
                EXPECT_EQ(canvas.next_id, next_id_before + 1) << "the failed create must use its id up";
                EXPECT_EQ(canvas.findElement(next_id_before), nullptr);
                lost_id = next_id_before;
            }
            compareCanvas(canvas, model);
        }

        // Still fully usable: layout, routing, lookups, and the lost id is
        // never handed out.
        canvas.updateLayout();
        model::updateLayout(model);
        for (UiElement& element : canvas.elements) {
            element.interactable = true;
        }
        for (UiElement& element : model.elements.items) {
            element.interactable = true;
        }
        const InputEvent move{InputEventType::mouse_move, Vec2{0, 0}, 0, 0, 0};
        EXPECT_EQ(canvas.handleInput(move), model::handleInput(model, move));
        compareCanvas(canvas, model);
        if (lost_id) {
            EXPECT_EQ(canvas.findElement(*lost_id), nullptr);
            for (const UiElement& element : canvas.elements) {
                EXPECT_NE(element.id, *lost_id);
            }
        }
        canvas.deinit();

        if (failing.failures() == 0) {
            break;  // the script no longer reaches a k-th allocation
        }
        EXPECT_TRUE(lost_id.has_value());
    }
    // One run per growth of the array (capacities 1, 2, 4, 7, 11, 17, 26, 40
    // and 61 for 60 elements), then the run that failed nothing.
    EXPECT_EQ(k, 10U);
}

// ---------------------------------------------------------------------------
// Draw queue

TEST(OutOfMemory, EveryQueueAllocationPoint) {
    fuzz::context().target = "OutOfMemory.EveryQueueAllocationPoint";
    constexpr std::size_t kPushes = 300;
    std::uint64_t k = 1;
    for (;; ++k) {
        SCOPED_TRACE(testing::Message() << "allocation " << k << " fails");
        LeakCheckResource leak_check;
        FailingResource failing(&leak_check, k);
        DrawQueue queue = DrawQueue::init(&failing);
        model::Queue model;
        bool failed_once = false;

        for (std::size_t i = 0; i < kPushes; ++i) {
            fuzz::beginOp(i, "push");
            // A few distinct orders, so that a later sort has ties to keep.
            const DrawCommand cmd = DrawCommand::drawLine(Vec2{static_cast<double>(i), 0}, Vec2{0, 1}, 1.0,
                                                          Color::white(),
                                                          static_cast<std::int32_t>(i % 3) - 1);
            const bool fails = failing.attempts() + 1 == k;
            const std::uint64_t len_before = queue.len();
            const std::uint64_t capacity_before = queue.commands.capacity();
            const DrawCommand* storage_before = queue.commands.data();
            const std::vector<unsigned char> bytes_before = storageBytes(queue.commands);

            const auto lib = queue.push(cmd);
            const bool expected = model::push(model, cmd, fails);
            ASSERT_EQ(lib.has_value(), expected) << "push " << i;
            if (!lib.has_value()) {
                failed_once = true;
                EXPECT_EQ(lib.error(), std::errc::not_enough_memory);
                EXPECT_EQ(queue.len(), len_before);
                EXPECT_EQ(queue.commands.capacity(), capacity_before);
                EXPECT_EQ(queue.commands.data(), storage_before);
                EXPECT_TRUE(sameBytes(queue.commands, bytes_before)) << "queued commands changed";
            }
            compareQueue(queue, model);
        }

        queue.sort();
        model::sort(model);
        compareQueue(queue, model);
        queue.clear();
        model::clear(model);
        compareQueue(queue, model);
        queue.deinit();

        if (failing.failures() == 0) {
            break;
        }
        EXPECT_TRUE(failed_once);
    }
    // Capacities 1, 2, 4, 7, 11, 17, 26, 40, 61, 92, 139, 209, 314 for 300
    // commands: thirteen growths, then the run that failed nothing.
    EXPECT_EQ(k, 14U);
}

}  // namespace
}  // namespace zelvo::ui
