// Differential fuzz target: the canvas (element store, layout pass, input
// routing) against the reference model, plus the geometry functions it
// builds on.
//
// The input is a sequence of calls a host can make: creates with any parent,
// host writes to every element field (ids included: out of order, repeated,
// 0, above next_id, renamed together with the parents that name them), any
// write to next_id (lowered, so that a create hands an id out again), layout
// passes, input events anywhere (NaN and infinities included), and
// allocations that fail where the input says. After every call the two must
// agree on the result, the counters, the array's capacity, the allocator's
// view of the storage and every element field, bit for bit.
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <string_view>

#include "fuzz_check.hpp"
#include "fuzz_compare.hpp"
#include "fuzz_input.hpp"
#include "fuzz_resource.hpp"
#include "fuzz_run.hpp"
#include "model_canvas.hpp"
#include "model_transform.hpp"
#include "zelvo_ui_canvas.hpp"
#include "zelvo_ui_transform.hpp"

namespace zelvo::ui::fuzz {
namespace {

constexpr std::uint64_t kMaxId = std::numeric_limits<std::uint64_t>::max();
// Keeps the model's quadratic layout pass quick enough for fuzzing.
constexpr std::size_t kMaxElements = 1024;
// Element visits (comparisons and the model's layout lookups) per input, at
// most: an input of repeated passes over a full canvas ends early rather
// than run for minutes. The same in every build, so that an input does the
// same wherever it is replayed.
constexpr std::uint64_t kWorkBudget = std::uint64_t{1} << 27;

// Names are compared by pointer and length, so two arrays with the same text
// must stay two names.
constexpr char kRoot[] = "root";
constexpr char kRootAgain[] = "root";
constexpr char kLong[] = "a rather long element name";
constexpr char kWithNul[] = {'x', '\0', 'y'};
const std::string_view kNames[] = {
    std::string_view{},
    std::string_view(kRoot, 4),
    std::string_view(kRootAgain, 4),
    std::string_view(kLong + 2, 6),
    std::string_view(kLong, 0),
    std::string_view(kWithNul, 3),
};

enum class Op : std::uint8_t {
    create_element,
    create_child,
    bulk_create,
    find_element,
    write_transform,
    write_flag,
    write_rect,
    write_state,
    write_other,
    write_next_id,
    update_layout,
    input_event,
    fail_allocations,
    write_viewport,
    write_routing_ids,
    reinit,
    transform_math,
    write_id,
    count
};

constexpr const char* kOpNames[] = {
    "create_element", "create_child",   "bulk_create",      "find_element",   "write_transform",
    "write_flag",     "write_rect",     "write_state",      "write_other",    "write_next_id",
    "update_layout",  "input_event",    "fail_allocations", "write_viewport", "write_routing_ids",
    "reinit",         "transform_math", "write_id",
};
static_assert(std::size(kOpNames) == static_cast<std::size_t>(Op::count));

class CanvasHarness {
public:
    explicit CanvasHarness(FuzzInput& input) : in_(input) {
        const Rect viewport = readViewport();
        canvas_ = UiCanvas::init(&resource_, viewport);
        model_ = model::initCanvas(viewport);
        compareAll();
    }

    CanvasHarness(const CanvasHarness&) = delete;
    CanvasHarness& operator=(const CanvasHarness&) = delete;

    ~CanvasHarness() {
        canvas_.deinit();
        model::deinitCanvas(model_);
        expectEq(Field("resource", "bytes in use after deinit"), resource_.bytesInUse(), std::size_t{0});
    }

    void step() {
        const auto op = static_cast<Op>(in_.byte() % static_cast<std::uint8_t>(Op::count));
        const UiElement* storage_before = canvas_.elements.data();
        const std::uint64_t attempts_before = resource_.attempts();
        switch (op) {
            case Op::create_element: createElement(); break;
            case Op::create_child: createChild(); break;
            case Op::bulk_create: bulkCreate(); break;
            case Op::find_element: findElement(); break;
            case Op::write_transform: writeTransform(); break;
            case Op::write_flag: writeFlag(); break;
            case Op::write_rect: writeRect(); break;
            case Op::write_state: writeState(); break;
            case Op::write_other: writeOther(); break;
            case Op::write_next_id: writeNextId(); break;
            case Op::update_layout: updateLayout(); break;
            case Op::input_event: inputEvent(); break;
            case Op::fail_allocations: failAllocations(); break;
            case Op::write_viewport: writeViewport(); break;
            case Op::write_routing_ids: writeRoutingIds(); break;
            case Op::reinit: reinit(); break;
            case Op::transform_math: transformMath(); break;
            case Op::write_id: writeId(); break;
            case Op::count: break;
        }
        // The storage moves only when the array grows, which is also the
        // only time the allocator is asked for memory.
        if (op != Op::reinit && resource_.attempts() == attempts_before) {
            expectSamePointer(Field("canvas", "elements.data() without an allocation"),
                              canvas_.elements.data(), storage_before);
        }
        compareAll();
    }

    static const char* opName(std::uint8_t raw) noexcept {
        return kOpNames[raw % static_cast<std::uint8_t>(Op::count)];
    }

    /// The input's work budget is used up: the rest of it is ignored.
    [[nodiscard]] bool exhausted() const noexcept { return work_ > kWorkBudget; }

private:
    // ---- decoding helpers ----------------------------------------------------

    Rect readViewport() {
        if (in_.flag()) {
            return Rect{0, 0, 800, 600};
        }
        return Rect{in_.anyDouble(), in_.anyDouble(), in_.anyDouble(), in_.anyDouble()};
    }

    std::string_view readName() { return kNames[in_.below(std::size(kNames))]; }

    /// An index into the elements, or nothing on an empty canvas.
    std::optional<std::size_t> readElementIndex() {
        const std::size_t count = model_.elements.items.size();
        if (count == 0) {
            return std::nullopt;
        }
        return static_cast<std::size_t>(in_.below(count));
    }

    /// Any id: those of elements, 0, the next ids, gaps, the extremes.
    std::uint64_t readId() {
        switch (in_.byte() % 6) {
            case 0: {
                const auto index = readElementIndex();
                return index ? model_.elements.items[*index].id : 0;
            }
            case 1: return 0;
            case 2: return model_.next_id;
            case 3: return model_.next_id + (in_.byte() % 4);  // may wrap at the top: any id is fine
            case 4: return model_.next_id - 1 - (in_.byte() % 4);
            default: return in_.anyId();
        }
    }

    bool canCreate() const { return model_.next_id != kMaxId && model_.elements.items.size() < kMaxElements; }

    // ---- creates --------------------------------------------------------------

    void checkCreate(const std::expected<std::uint64_t, std::errc>& lib,
                     const std::optional<std::uint64_t>& model, std::uint64_t count_before,
                     const UiElement* storage_before, std::uint64_t capacity_before) {
        expectEq(Field("create", "succeeded"), lib.has_value(), model.has_value());
        if (lib.has_value()) {
            expectEq(Field("create", "id"), *lib, *model);
            return;
        }
        expectEq(Field("create", "error"), lib.error(), std::errc::not_enough_memory);
        // Unchanged but for the id, which is used up.
        expectEq(Field("create", "size after failure"), canvas_.size(), count_before);
        expectEq(Field("create", "capacity after failure"), canvas_.elements.capacity(), capacity_before);
        expectSamePointer(Field("create", "storage after failure"), canvas_.elements.data(), storage_before);
    }

    void createElement() {
        if (!canCreate()) {
            return;
        }
        const std::string_view name = readName();
        const bool fails = resource_.nextAttemptFails();
        const std::uint64_t count_before = canvas_.size();
        const UiElement* storage_before = canvas_.elements.data();
        const std::uint64_t capacity_before = canvas_.elements.capacity();
        const auto lib = canvas_.createElement(name);
        const auto model = model::createElement(model_, name, fails);
        checkCreate(lib, model, count_before, storage_before, capacity_before);
    }

    void createChild() {
        if (!canCreate()) {
            return;
        }
        // The parent may be 0, any element, the new element itself (next_id),
        // an element yet to come, or no element at all.
        const std::uint64_t parent = readId();
        const std::string_view name = readName();
        const bool fails = resource_.nextAttemptFails();
        const std::uint64_t count_before = canvas_.size();
        const UiElement* storage_before = canvas_.elements.data();
        const std::uint64_t capacity_before = canvas_.elements.capacity();
        const auto lib = canvas_.createChild(parent, name);
        const auto model = model::createChild(model_, parent, name, fails);
        checkCreate(lib, model, count_before, storage_before, capacity_before);
    }

    // Many creates from a short input: long element arrays, with gaps in the
    // ids, are where lookups by id can go wrong.
    void bulkCreate() {
        const std::size_t n = 1 + in_.byte() % 64;
        const std::uint8_t pattern = in_.byte();
        for (std::size_t i = 0; i < n && canCreate(); ++i) {
            const std::uint8_t choice = static_cast<std::uint8_t>((pattern >> (i % 8)) & 3U);
            if (choice == 3 && model_.next_id < kMaxId - 64) {
                // A gap, as a host raising next_id or a failed create leaves.
                const std::uint64_t raised = model_.next_id + 1 + (i % 5);
                canvas_.next_id = raised;
                model_.next_id = raised;
            }
            const std::string_view name = kNames[i % std::size(kNames)];
            const bool fails = resource_.nextAttemptFails();
            const std::uint64_t count_before = canvas_.size();
            const UiElement* storage_before = canvas_.elements.data();
            const std::uint64_t capacity_before = canvas_.elements.capacity();
            if (choice == 0) {
                checkCreate(canvas_.createElement(name), model::createElement(model_, name, fails),
                            count_before, storage_before, capacity_before);
            } else {
                // Parents spread over the past, the element itself and the future.
                const std::uint64_t parent = model_.next_id - (i % 7) + 2;
                checkCreate(canvas_.createChild(parent, name),
                            model::createChild(model_, parent, name, fails), count_before, storage_before,
                            capacity_before);
            }
            compareAll();
        }
    }

    // ---- lookups --------------------------------------------------------------

    void findElement() {
        const std::uint64_t id = readId();
        UiElement* lib = canvas_.findElement(id);
        const UiElement* lib_const = static_cast<const UiCanvas&>(canvas_).findElement(id);
        const UiElement* model = model::findElement(model_, id);
        expectSamePointer(Field("findElement", "const overload"), lib_const, lib);
        if (model == nullptr) {
            expectSamePointer(Field("findElement", "result"), lib, nullptr);
            return;
        }
        const auto index = static_cast<std::size_t>(model - model_.elements.items.data());
        expectSamePointer(Field("findElement", "result"), lib, canvas_.elements.data() + index);
    }

    // ---- host writes ----------------------------------------------------------

    void writeTransform() {
        const auto index = readElementIndex();
        if (!index) {
            return;
        }
        UiTransform2d& lib = canvas_.elements[*index].transform;
        UiTransform2d& model = model_.elements.items[*index].transform;
        const std::uint8_t field = in_.byte() % 14;
        if (field == 13) {
            const auto mode = static_cast<ScaleToDeviceMode>(in_.byte() % 7);
            lib.scale_to_device = mode;
            model.scale_to_device = mode;
            return;
        }
        const double value = in_.anyDouble();
        double* const lib_fields[] = {&lib.anchors.left,   &lib.anchors.top,    &lib.anchors.right,
                                      &lib.anchors.bottom, &lib.offsets.left,   &lib.offsets.top,
                                      &lib.offsets.right,  &lib.offsets.bottom, &lib.pivot.x,
                                      &lib.pivot.y,        &lib.rotation,       &lib.scale.x,
                                      &lib.scale.y};
        double* const model_fields[] = {&model.anchors.left,   &model.anchors.top,    &model.anchors.right,
                                        &model.anchors.bottom, &model.offsets.left,   &model.offsets.top,
                                        &model.offsets.right,  &model.offsets.bottom, &model.pivot.x,
                                        &model.pivot.y,        &model.rotation,       &model.scale.x,
                                        &model.scale.y};
        *lib_fields[field] = value;
        *model_fields[field] = value;
    }

    void writeFlag() {
        const auto index = readElementIndex();
        if (!index) {
            return;
        }
        UiElement& lib = canvas_.elements[*index];
        UiElement& model = model_.elements.items[*index];
        const std::uint8_t which = in_.byte();
        const bool value = in_.flag();
        switch (which % 4) {
            case 0:
                lib.visible = value;
                model.visible = value;
                break;
            case 1:
                lib.enabled = value;
                model.enabled = value;
                break;
            case 2:
                lib.interactable = value;
                model.interactable = value;
                break;
            default:
                // A reachable element in one write: all three flags on.
                lib.visible = lib.enabled = lib.interactable = true;
                model.visible = model.enabled = model.interactable = true;
                break;
        }
    }

    void writeRect() {
        const auto index = readElementIndex();
        if (!index) {
            return;
        }
        const Rect rect{in_.anyDouble(), in_.anyDouble(), in_.anyDouble(), in_.anyDouble()};
        canvas_.elements[*index].computed_rect = rect;
        model_.elements.items[*index].computed_rect = rect;
    }

    void writeState() {
        const auto index = readElementIndex();
        if (!index) {
            return;
        }
        const auto state = static_cast<ElementState>(in_.byte() % 5);
        canvas_.elements[*index].state = state;
        model_.elements.items[*index].state = state;
    }

    void writeOther() {
        const auto index = readElementIndex();
        if (!index) {
            return;
        }
        UiElement& lib = canvas_.elements[*index];
        UiElement& model = model_.elements.items[*index];
        switch (in_.byte() % 4) {
            case 0: {
                const std::uint64_t parent = readId();
                lib.parent_id = parent;
                model.parent_id = parent;
                break;
            }
            case 1: {
                const std::int32_t order = in_.anyOrder();
                lib.draw_order = order;
                model.draw_order = order;
                break;
            }
            case 2: {
                const std::uint64_t data = in_.bits64();
                lib.user_data = data;
                model.user_data = data;
                break;
            }
            default: {
                const std::string_view name = readName();
                lib.name = name;
                model.name = name;
                break;
            }
        }
    }

    // Any value: raised to leave gaps or to come near the top, lowered so
    // that creates hand ids out again (0 included). The largest value is
    // written too; canCreate() keeps its create, which stops, from running.
    void writeNextId() {
        const std::uint64_t current = model_.next_id;
        std::uint64_t value = current;
        switch (in_.byte() % 8) {
            case 0: value = current + 1 + in_.byte() % 16; break;
            case 1: value = kMaxId - 1 - in_.byte() % 64; break;
            case 2: value = current + (std::uint64_t{1} << (in_.byte() % 64)); break;
            case 3: value = in_.bits64(); break;
            case 4: value = current - 1 - in_.byte() % 4; break;
            case 5: value = in_.byte() % 4; break;
            case 6: value = readId(); break;
            default: value = kMaxId; break;
        }
        canvas_.next_id = value;
        model_.next_id = value;
    }

    // Host writes to ids, one at a time or over the whole array.
    void writeId() {
        const std::size_t count = model_.elements.items.size();
        if (count == 0) {
            return;
        }
        auto set = [this](std::size_t i, std::uint64_t id) {
            canvas_.elements[i].id = id;
            model_.elements.items[i].id = id;
        };
        auto id_at = [this](std::size_t i) { return model_.elements.items[i].id; };
        switch (in_.byte() % 6) {
            case 0: {
                const std::size_t i = *readElementIndex();
                set(i, readId());
                break;
            }
            case 1: {  // one element takes another's id: a duplicate
                const std::size_t i = *readElementIndex();
                const std::size_t j = *readElementIndex();
                set(i, id_at(j));
                break;
            }
            case 2: {
                const std::size_t i = *readElementIndex();
                const std::size_t j = *readElementIndex();
                const std::uint64_t id_i = id_at(i);
                set(i, id_at(j));
                set(j, id_i);
                break;
            }
            case 3:
                for (std::size_t i = 0; i < count / 2; ++i) {
                    const std::uint64_t id_i = id_at(i);
                    set(i, id_at(count - 1 - i));
                    set(count - 1 - i, id_i);
                }
                break;
            case 4: {  // a few ids from a small range over the whole array
                const std::uint64_t range = 1 + in_.byte() % 8;
                const std::uint8_t salt = in_.byte();
                for (std::size_t i = 0; i < count; ++i) {
                    set(i, (i * 7 + salt) % range);
                }
                break;
            }
            default: {
                // Every id renamed, and every parent id with it, by an odd
                // multiplier: a bijection that keeps 0 and the tree, and
                // puts the ids out of order.
                const std::uint64_t factor = in_.bits64() | 1U;
                for (std::size_t i = 0; i < count; ++i) {
                    UiElement& lib = canvas_.elements[i];
                    UiElement& model = model_.elements.items[i];
                    lib.id = model.id = model.id * factor;
                    lib.parent_id = model.parent_id = model.parent_id * factor;
                }
                break;
            }
        }
    }

    void writeViewport() {
        const double value = in_.anyDouble();
        double* const lib_edges[] = {&canvas_.viewport.left, &canvas_.viewport.top, &canvas_.viewport.right,
                                     &canvas_.viewport.bottom};
        double* const model_edges[] = {&model_.viewport.left, &model_.viewport.top, &model_.viewport.right,
                                       &model_.viewport.bottom};
        const std::uint8_t edge = in_.byte() % 4;
        *lib_edges[edge] = value;
        *model_edges[edge] = value;
    }

    // hovered_id and pressed_id are plain fields too; a host that writes one
    // reaches the lookups that find nothing.
    void writeRoutingIds() {
        const bool hovered = in_.flag();
        const std::uint64_t id = readId();
        if (hovered) {
            canvas_.hovered_id = id;
            model_.hovered_id = id;
        } else {
            canvas_.pressed_id = id;
            model_.pressed_id = id;
        }
    }

    // ---- passes and events ----------------------------------------------------

    void updateLayout() {
        const std::uint64_t count = model::size(model_);
        work_ += count * count;
        canvas_.updateLayout();
        model::updateLayout(model_);
    }

    Vec2 readPosition() {
        const std::uint8_t mode = in_.byte() % 3;
        const auto index = mode == 0 ? std::nullopt : readElementIndex();
        if (!index) {
            return Vec2{in_.anyDouble(), in_.anyDouble()};
        }
        // On an element's edges, corners or centre, where the inclusive
        // comparisons matter.
        const Rect& r = model_.elements.items[*index].computed_rect;
        const double xs[] = {r.left, r.right, (r.left + r.right) / 2};
        const double ys[] = {r.top, r.bottom, (r.top + r.bottom) / 2};
        return Vec2{xs[in_.byte() % 3], ys[in_.byte() % 3]};
    }

    void inputEvent() {
        InputEvent event;
        event.event_type = static_cast<InputEventType>(in_.byte() % 7);
        event.position = readPosition();
        event.button = in_.bits32();
        event.key = in_.bits32();
        event.delta = in_.anyDouble();
        const bool lib = canvas_.handleInput(event);
        const bool model = model::handleInput(model_, event);
        expectEq(Field("handleInput", "result"), lib, model);
    }

    void failAllocations() { resource_.failAsChosen(in_.byte()); }

    void reinit() {
        canvas_.deinit();
        model::deinitCanvas(model_);
        expectEq(Field("resource", "bytes in use after deinit"), resource_.bytesInUse(), std::size_t{0});
        const Rect viewport = readViewport();
        canvas_ = UiCanvas::init(&resource_, viewport);
        const std::uint64_t attempts = model_.elements.allocation_attempts;
        model_ = model::initCanvas(viewport);
        model_.elements.allocation_attempts = attempts;
    }

    // The geometry functions over the same kind of values.
    void transformMath() {
        UiTransform2d transform;
        transform.anchors = Anchors{in_.anyDouble(), in_.anyDouble(), in_.anyDouble(), in_.anyDouble()};
        transform.offsets = Offsets{in_.anyDouble(), in_.anyDouble(), in_.anyDouble(), in_.anyDouble()};
        transform.pivot = Pivot{in_.anyDouble(), in_.anyDouble()};
        transform.rotation = in_.anyDouble();
        transform.scale = Vec2{in_.anyDouble(), in_.anyDouble()};
        transform.scale_to_device = static_cast<ScaleToDeviceMode>(in_.byte() % 7);
        const Rect parent{in_.anyDouble(), in_.anyDouble(), in_.anyDouble(), in_.anyDouble()};

        compareRect("transform", Field::kNoIndex, "computeLocalRect", transform.computeLocalRect(parent),
                    model::computeLocalRect(transform, parent));
        const RectPoints lib = transform.computeTransformedPoints(parent);
        const RectPoints model = model::computeTransformedPoints(transform, parent);
        compareVec2("points", Field::kNoIndex, "top_left", lib.top_left, model.top_left);
        compareVec2("points", Field::kNoIndex, "top_right", lib.top_right, model.top_right);
        compareVec2("points", Field::kNoIndex, "bottom_left", lib.bottom_left, model.bottom_left);
        compareVec2("points", Field::kNoIndex, "bottom_right", lib.bottom_right, model.bottom_right);

        const Vec2 a{in_.anyDouble(), in_.anyDouble()};
        const Vec2 b{in_.anyDouble(), in_.anyDouble()};
        const double t = in_.anyDouble();
        compareVec2("Vec2", Field::kNoIndex, "lerp", Vec2::lerp(a, b, t), model::lerp(a, b, t));
        compareRect("Rect", Field::kNoIndex, "fromSize", Rect::fromSize(a.x, a.y, b.x, b.y),
                    model::rectFromSize(a.x, a.y, b.x, b.y));
        const Offsets lib_offsets = Offsets::fromSize(a.x, a.y);
        const Offsets model_offsets = model::offsetsFromSize(a.x, a.y);
        compareRect("Offsets", Field::kNoIndex, "fromSize",
                    Rect{lib_offsets.left, lib_offsets.top, lib_offsets.right, lib_offsets.bottom},
                    Rect{model_offsets.left, model_offsets.top, model_offsets.right, model_offsets.bottom});
    }

    // ---- the full comparison ----------------------------------------------------

    void compareAll() {
        work_ += model::size(model_);
        expectEq(Field("canvas", "size()"), canvas_.size(), model::size(model_));
        expectEq(Field("canvas", "elements.capacity()"), canvas_.elements.capacity(),
                 model_.elements.capacity);
        expectEq(Field("canvas", "next_id"), canvas_.next_id, model_.next_id);
        expectEq(Field("canvas", "hovered_id"), canvas_.hovered_id, model_.hovered_id);
        expectEq(Field("canvas", "pressed_id"), canvas_.pressed_id, model_.pressed_id);
        compareRect("canvas", Field::kNoIndex, "viewport", canvas_.viewport, model_.viewport);
        expectSamePointer(Field("canvas", "allocator"), canvas_.allocator, &resource_);
        expectSamePointer(Field("canvas", "elements.resource()"), canvas_.elements.resource(), &resource_);
        // One block of exactly the capacity, asked for exactly when the model grows.
        expectEq(Field("resource", "allocation attempts"), resource_.attempts(),
                 model_.elements.allocation_attempts);
        expectEq(Field("resource", "bytes in use"), resource_.bytesInUse(),
                 static_cast<std::size_t>(model_.elements.capacity) * sizeof(UiElement));
        expectEq(Field("resource", "blocks in use"), resource_.blocksInUse(),
                 std::size_t{model_.elements.capacity != 0 ? 1U : 0U});
        const std::size_t count = model_.elements.items.size();
        for (std::size_t i = 0; i < count; ++i) {
            compareElement(i, canvas_.elements[i], model_.elements.items[i]);
        }
    }

    FuzzInput& in_;
    ScriptedResource resource_;
    UiCanvas canvas_;
    model::Canvas model_;
    std::uint64_t work_ = 0;
};

}  // namespace
}  // namespace zelvo::ui::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return zelvo::ui::fuzz::runInput<zelvo::ui::fuzz::CanvasHarness>("fuzz_canvas", data, size);
}
