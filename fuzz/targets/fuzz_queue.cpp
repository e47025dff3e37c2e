// Differential fuzz target: the draw queue against the model's std::vector,
// plus the colour, command and pixel-snapping functions.
//
// The input is a sequence of pushes (single commands with every field chosen
// by the input, commands from the two constructors, and bulk pushes of up to
// 1,024 commands in patterns the sort cares about: few distinct orders, runs,
// ascending and descending input, the extremes), clears, sorts, host writes
// to queued draw orders, failing allocations and re-inits. Each pushed
// command carries its push number in `texture_id` and `slice_left`, so a sort
// that loses the order of equal keys shows up.
//
// The queue holds at most kMaxCommands: enough for the production sort's
// chunks and both of its merges, small enough that an input runs in
// milliseconds. The sort's paths for ranges larger than its buffer are
// driven by fuzz_sort, over a small buffer.
//
// After every call: the result, len, capacity, the allocator's view of the
// storage and, while the queue holds at most kFullCompareMax commands, every
// queued command field by field in order. Larger queues are compared whole
// after every sort, host write, move of the storage and at the end of the
// input; after a bulk push the commands it appended; and at both ends after
// the other calls (a push only appends; a corrupted earlier command stays
// corrupted until the next whole comparison).
#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <limits>

#include "fuzz_check.hpp"
#include "fuzz_compare.hpp"
#include "fuzz_input.hpp"
#include "fuzz_resource.hpp"
#include "fuzz_run.hpp"
#include "model_draw.hpp"
#include "zelvo_ui_draw.hpp"

namespace zelvo::ui::fuzz {
namespace {

// Over two production chunks, so that four-way merges happen too.
constexpr std::uint64_t kMaxCommands = std::uint64_t{1} << 14;
constexpr std::uint64_t kMaxBulk = 1024;
constexpr std::uint64_t kFullCompareMax = 1024;
// Commands pushed, sorted or compared per input, at most: enough to fill the
// queue, sort it and compare it a few times, while an input of repeated
// fills and sorts ends early rather than run for a second. The same in every
// build, so that an input does the same wherever it is replayed.
constexpr std::uint64_t kWorkBudget = std::uint64_t{1} << 17;

constexpr char kText[] = "label text";
struct Text {
    const char* ptr;
    std::uint64_t len;
};
constexpr Text kTexts[] = {{nullptr, 0}, {kText, 10}, {kText + 6, 4}, {kText, 0}};

enum class Op : std::uint8_t {
    push_command,
    push_quad,
    push_line,
    bulk_push,
    clear,
    sort,
    write_order,
    fail_allocations,
    reinit,
    round_to_pixel,
    color_math,
    count
};

constexpr const char* kOpNames[] = {
    "push_command", "push_quad",        "push_line", "bulk_push",      "clear",      "sort",
    "write_order",  "fail_allocations", "reinit",    "round_to_pixel", "color_math",
};
static_assert(std::size(kOpNames) == static_cast<std::size_t>(Op::count));

// One model for the whole run: it is reset for every input, but its storage
// stays, so that inputs do not pay for growing it again and again.
model::Queue& reusedModel() {
    static model::Queue queue;
    queue.commands.items.clear();
    queue.commands.capacity = 0;
    queue.commands.allocation_attempts = 0;
    return queue;
}

class QueueHarness {
public:
    explicit QueueHarness(FuzzInput& input) : in_(input), model_(reusedModel()) {
        queue_ = DrawQueue::init(&resource_);
        compareAll(true);
    }

    QueueHarness(const QueueHarness&) = delete;
    QueueHarness& operator=(const QueueHarness&) = delete;

    ~QueueHarness() {
        compareAll(true);
        queue_.deinit();
        model::deinitQueue(model_);
        expectEq(Field("resource", "bytes in use after deinit"), resource_.bytesInUse(), std::size_t{0});
    }

    void step() {
        const auto op = static_cast<Op>(in_.byte() % static_cast<std::uint8_t>(Op::count));
        const DrawCommand* storage_before = queue_.commands.data();
        const std::uint64_t attempts_before = resource_.attempts();
        bool whole = false;
        switch (op) {
            case Op::push_command: pushCommand(); break;
            case Op::push_quad: pushQuad(); break;
            case Op::push_line: pushLine(); break;
            case Op::bulk_push: bulkPush(); break;
            case Op::clear: clear(); break;
            case Op::sort:
                sort();
                whole = true;
                break;
            case Op::write_order:
                writeOrder();
                whole = true;
                break;
            case Op::fail_allocations: failAllocations(); break;
            case Op::reinit: reinit(); break;
            case Op::round_to_pixel: roundToPixel(); break;
            case Op::color_math: colorMath(); break;
            case Op::count: break;
        }
        if (op != Op::reinit && resource_.attempts() == attempts_before) {
            expectSamePointer(Field("queue", "commands.data() without an allocation"), queue_.commands.data(),
                              storage_before);
        }
        // A growth copies every command: compare them all where it happened.
        compareAll(whole || queue_.commands.data() != storage_before);
    }

    static const char* opName(std::uint8_t raw) noexcept {
        return kOpNames[raw % static_cast<std::uint8_t>(Op::count)];
    }

    /// The input's work budget is used up: the rest of it is ignored.
    [[nodiscard]] bool exhausted() const noexcept { return work_ > kWorkBudget; }

private:
    Vec2 readVec2() { return Vec2{in_.anyDouble(), in_.anyDouble()}; }
    Color readColor() { return Color{in_.anyFloat(), in_.anyFloat(), in_.anyFloat(), in_.anyFloat()}; }

    /// Tags a command with its push number, so that equal orders can be told apart.
    void tag(DrawCommand& cmd) {
        ++pushes_;
        cmd.texture_id = static_cast<std::uint32_t>(pushes_);
        cmd.slice_left = static_cast<double>(pushes_);
    }

    void push(const DrawCommand& lib_cmd, const DrawCommand& model_cmd) {
        if (model::len(model_) >= kMaxCommands) {
            return;
        }
        ++work_;
        const bool fails = resource_.nextAttemptFails();
        const std::uint64_t len_before = queue_.len();
        const std::uint64_t capacity_before = queue_.commands.capacity();
        const DrawCommand* storage_before = queue_.commands.data();
        const auto lib = queue_.push(lib_cmd);
        const bool model = model::push(model_, model_cmd, fails);
        expectEq(Field("push", "succeeded"), lib.has_value(), model);
        if (!lib.has_value()) {
            expectEq(Field("push", "error"), lib.error(), std::errc::not_enough_memory);
            expectEq(Field("push", "len after failure"), queue_.len(), len_before);
            expectEq(Field("push", "capacity after failure"), queue_.commands.capacity(), capacity_before);
            expectSamePointer(Field("push", "storage after failure"), queue_.commands.data(), storage_before);
        }
    }

    void pushCommand() {
        DrawCommand cmd;
        cmd.primitive_type = static_cast<DrawPrimitiveType>(in_.byte() % 5);
        cmd.draw_order = in_.anyOrder();
        cmd.blend_mode = static_cast<BlendMode>(in_.byte() % 4);
        cmd.clip_rect = Rect{in_.anyDouble(), in_.anyDouble(), in_.anyDouble(), in_.anyDouble()};
        cmd.position = readVec2();
        cmd.size = readVec2();
        cmd.color = readColor();
        cmd.uv_min = readVec2();
        cmd.uv_max = readVec2();
        cmd.line_start = readVec2();
        cmd.line_end = readVec2();
        cmd.line_width = in_.anyDouble();
        const Text text = kTexts[in_.byte() % std::size(kTexts)];
        cmd.text_ptr = text.ptr;
        cmd.text_len = text.len;
        cmd.font_size = in_.anyDouble();
        cmd.slice_top = in_.anyDouble();
        cmd.slice_right = in_.anyDouble();
        cmd.slice_bottom = in_.anyDouble();
        tag(cmd);
        push(cmd, cmd);
    }

    void pushQuad() {
        const Vec2 pos = readVec2();
        const Vec2 sz = readVec2();
        const Color clr = readColor();
        const std::uint32_t tex = in_.bits32();
        const Vec2 uv_min = readVec2();
        const Vec2 uv_max = readVec2();
        const std::int32_t order = in_.anyOrder();
        const auto blend = static_cast<BlendMode>(in_.byte() % 4);
        const DrawCommand lib = DrawCommand::drawQuad(pos, sz, clr, tex, uv_min, uv_max, order, blend);
        const DrawCommand model = model::drawQuad(pos, sz, clr, tex, uv_min, uv_max, order, blend);
        compareCommand(Field::kNoIndex, lib, model);
        push(lib, model);
    }

    void pushLine() {
        const Vec2 start = readVec2();
        const Vec2 end = readVec2();
        const double width = in_.anyDouble();
        const Color clr = readColor();
        const std::int32_t order = in_.anyOrder();
        const DrawCommand lib = DrawCommand::drawLine(start, end, width, clr, order);
        const DrawCommand model = model::drawLine(start, end, width, clr, order);
        compareCommand(Field::kNoIndex, lib, model);
        push(lib, model);
    }

    void bulkPush() {
        const std::uint8_t low = in_.byte();
        const std::uint8_t shift = in_.byte();
        // Half of the bulk pushes hold up to 256 commands, a quarter up to 512
        // and a quarter up to 1,024: most inputs stay small and quick.
        const std::uint64_t n = (std::uint64_t{low} + 1) << std::min(std::countr_one(shift), 2);
        static_assert((std::uint64_t{255} + 1) << 2 == kMaxBulk);
        const std::size_t first_new = model_.commands.items.size();
        const std::uint8_t pattern = in_.byte() % 10;
        const std::uint8_t parameter = in_.byte();
        std::uint64_t state = in_.bits32();
        const std::uint64_t run = 1 + parameter % 16;
        const std::uint64_t distinct = 1 + parameter % 4;
        for (std::uint64_t i = 0; i < n && model::len(model_) < kMaxCommands; ++i) {
            std::int64_t order = 0;
            const std::uint64_t r = nextRandom(state);
            switch (pattern) {
                case 0:  // few distinct orders; with bit 7 of `parameter` nearly all the lowest
                         // (with bit 6 too, the highest)
                    if ((parameter & 0x80) != 0 && r % 16 != 0) {
                        order = (parameter & 0x40) != 0 ? static_cast<std::int64_t>(distinct - 1) : 0;
                    } else {
                        order = static_cast<std::int64_t>((r >> 32) % distinct);
                    }
                    break;
                case 1:  // ascending
                    order = static_cast<std::int64_t>(i / run);
                    break;
                case 2:  // non-increasing
                    order = -static_cast<std::int64_t>(i / run);
                    break;
                case 3:  // anything
                    order = static_cast<std::int32_t>(static_cast<std::uint32_t>(r));
                    break;
                case 4:  // a short sawtooth
                    order = static_cast<std::int64_t>(i % (run + 1));
                    break;
                case 5:  // nearly ascending
                    order = static_cast<std::int64_t>(i / run) -
                            (r % 64 == 0 ? static_cast<std::int64_t>(r % 7) : 0);
                    break;
                case 6: {  // the extremes
                    constexpr std::int32_t kExtremes[] = {std::numeric_limits<std::int32_t>::min(), -1, 0, 1,
                                                          std::numeric_limits<std::int32_t>::max()};
                    order = kExtremes[r % 5];
                    break;
                }
                case 7:  // one byte of keys
                    order = static_cast<std::int8_t>(r);
                    break;
                case 8:  // ascending blocks of up to 2^14 over the input's pushes, across
                         // bulk pushes: sorted chunks and runs inside unsorted input
                    order = static_cast<std::int64_t>(pushes_ % (std::uint64_t{1} << (parameter % 15)));
                    break;
                default:  // ascending, with one command in 1,024 far out of place
                    order = r % 1024 == 0 ? static_cast<std::int64_t>(r % 97) : static_cast<std::int64_t>(i);
                    break;
            }
            DrawCommand cmd;
            cmd.draw_order = static_cast<std::int32_t>(order);
            cmd.primitive_type = static_cast<DrawPrimitiveType>(r % 5);
            cmd.position = Vec2{static_cast<double>(i), static_cast<double>(r >> 11)};
            tag(cmd);
            push(cmd, cmd);
        }
        compareScalars();
        const std::size_t count = model_.commands.items.size();
        work_ += count - first_new;
        for (std::size_t i = first_new; i < count; ++i) {
            compareCommand(i, queue_.commands[i], model_.commands.items[i]);
        }
    }

    void clear() {
        queue_.clear();
        model::clear(model_);
    }

    void sort() {
        work_ += model::len(model_);
        const std::uint64_t capacity_before = queue_.commands.capacity();
        queue_.sort();
        model::sort(model_);
        expectEq(Field("sort", "capacity"), queue_.commands.capacity(), capacity_before);
    }

    // The host may change a queued command's order; the queue caches nothing.
    void writeOrder() {
        const std::uint64_t count = model::len(model_);
        if (count == 0) {
            return;
        }
        const auto index = static_cast<std::size_t>(in_.bits32() % count);
        const std::int32_t order = in_.anyOrder();
        queue_.commands[index].draw_order = order;
        model_.commands.items[index].draw_order = order;
    }

    void failAllocations() { resource_.failAsChosen(in_.byte()); }

    void reinit() {
        compareAll(true);
        queue_.deinit();
        model::deinitQueue(model_);
        expectEq(Field("resource", "bytes in use after deinit"), resource_.bytesInUse(), std::size_t{0});
        queue_ = DrawQueue::init(&resource_);
    }

    void roundToPixel() {
        const double coord = in_.anyDouble();
        const double scale = in_.anyDouble();
        expectNumber(Field("roundToPixel", "result"), zelvo::ui::roundToPixel(coord, scale),
                     model::roundToPixel(coord, scale));
    }

    void colorMath() {
        compareColor("Color", Field::kNoIndex, "white", Color::white(), model::white());
        compareColor("Color", Field::kNoIndex, "black", Color::black(), model::black());
        compareColor("Color", Field::kNoIndex, "transparent", Color::transparent(), model::transparent());
        const Color a = readColor();
        const Color b = readColor();
        const float t = in_.anyFloat();
        const Color lib = Color::lerp(a, b, t);
        const Color model = model::lerp(a, b, t);
        expectNumber(Field("Color", Field::kNoIndex, "lerp", "r"), lib.r, model.r);
        expectNumber(Field("Color", Field::kNoIndex, "lerp", "g"), lib.g, model.g);
        expectNumber(Field("Color", Field::kNoIndex, "lerp", "b"), lib.b, model.b);
        expectNumber(Field("Color", Field::kNoIndex, "lerp", "a"), lib.a, model.a);
    }

    void compareScalars() {
        expectEq(Field("queue", "len()"), queue_.len(), model::len(model_));
        expectEq(Field("queue", "commands.size()"), queue_.commands.size(), model::len(model_));
        expectEq(Field("queue", "commands.capacity()"), queue_.commands.capacity(), model_.commands.capacity);
        expectSamePointer(Field("queue", "allocator"), queue_.allocator, &resource_);
        expectSamePointer(Field("queue", "commands.resource()"), queue_.commands.resource(), &resource_);
        expectEq(Field("resource", "allocation attempts"), resource_.attempts(),
                 model_.commands.allocation_attempts);
        expectEq(Field("resource", "bytes in use"), resource_.bytesInUse(),
                 static_cast<std::size_t>(model_.commands.capacity) * sizeof(DrawCommand));
        expectEq(Field("resource", "blocks in use"), resource_.blocksInUse(),
                 std::size_t{model_.commands.capacity != 0 ? 1U : 0U});
    }

    void compareEnds() {
        compareScalars();
        const std::size_t count = model_.commands.items.size();
        if (count != 0) {
            compareCommand(0, queue_.commands[0], model_.commands.items[0]);
            compareCommand(count - 1, queue_.commands[count - 1], model_.commands.items[count - 1]);
        }
    }

    void compareAll(bool whole) {
        if (!whole && model::len(model_) > kFullCompareMax) {
            compareEnds();
            return;
        }
        compareScalars();
        const std::size_t count = model_.commands.items.size();
        work_ += count;
        for (std::size_t i = 0; i < count; ++i) {
            compareCommand(i, queue_.commands[i], model_.commands.items[i]);
        }
    }

    FuzzInput& in_;
    ScriptedResource resource_;
    DrawQueue queue_;
    model::Queue& model_;
    std::uint64_t pushes_ = 0;
    std::uint64_t work_ = 0;
};

}  // namespace
}  // namespace zelvo::ui::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return zelvo::ui::fuzz::runInput<zelvo::ui::fuzz::QueueHarness>("fuzz_queue", data, size);
}
