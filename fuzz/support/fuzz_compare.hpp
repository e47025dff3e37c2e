// Field-by-field, bit-for-bit comparisons of the library's records with the
// model's. Records are compared field by field rather than with memcmp:
// some have padding, whose bytes carry no value.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "fuzz_check.hpp"
#include "zelvo_ui_canvas.hpp"
#include "zelvo_ui_draw.hpp"
#include "zelvo_ui_transform.hpp"

namespace zelvo::ui::fuzz {

// Rectangles and points are results of arithmetic: NaN matches any NaN.
inline void compareRect(const char* scope, std::size_t index, const char* field, const Rect& lib,
                        const Rect& model) {
    // Each edge goes through expectNumber in turn, so the first edge that differs aborts and is
    // reported as, for example, "element[3].computed_rect.top". A NaN on both sides passes even
    // when the payloads differ, but -0 against +0 fails.
    expectNumber(Field(scope, index, field, "left"), lib.left, model.left);
    expectNumber(Field(scope, index, field, "top"), lib.top, model.top);
    expectNumber(Field(scope, index, field, "right"), lib.right, model.right);
    expectNumber(Field(scope, index, field, "bottom"), lib.bottom, model.bottom);
}

// The same NaN rule as compareRect, checked x first, so y is reported only when x already agrees.
inline void compareVec2(const char* scope, std::size_t index, const char* field, Vec2 lib, Vec2 model) {
    expectNumber(Field(scope, index, field, "x"), lib.x, model.x);
    expectNumber(Field(scope, index, field, "y"), lib.y, model.y);
}

// Transform fields are only ever copied: bit for bit, NaN payloads included.
inline void compareTransform(const char* scope, std::size_t index, const UiTransform2d& lib,
                             const UiTransform2d& model) {
    // The whole path is passed as the field name with no part, so a failure prints, for example,
    // "element[2].transform.pivot.x". Unlike compareRect, two NaNs with different payloads count
    // as a disagreement here.
    expectBits(Field(scope, index, "transform.anchors.left"), lib.anchors.left, model.anchors.left);
    expectBits(Field(scope, index, "transform.anchors.top"), lib.anchors.top, model.anchors.top);
    expectBits(Field(scope, index, "transform.anchors.right"), lib.anchors.right, model.anchors.right);
    expectBits(Field(scope, index, "transform.anchors.bottom"), lib.anchors.bottom, model.anchors.bottom);
    expectBits(Field(scope, index, "transform.offsets.left"), lib.offsets.left, model.offsets.left);
    expectBits(Field(scope, index, "transform.offsets.top"), lib.offsets.top, model.offsets.top);
    expectBits(Field(scope, index, "transform.offsets.right"), lib.offsets.right, model.offsets.right);
    expectBits(Field(scope, index, "transform.offsets.bottom"), lib.offsets.bottom, model.offsets.bottom);
    expectBits(Field(scope, index, "transform.pivot.x"), lib.pivot.x, model.pivot.x);
    expectBits(Field(scope, index, "transform.pivot.y"), lib.pivot.y, model.pivot.y);
    expectBits(Field(scope, index, "transform.rotation"), lib.rotation, model.rotation);
    expectBits(Field(scope, index, "transform.scale.x"), lib.scale.x, model.scale.x);
    expectBits(Field(scope, index, "transform.scale.y"), lib.scale.y, model.scale.y);
    // scale_to_device goes through expectEq, which takes only integral or enum types and prints
    // enums as their underlying integer.
    expectEq(Field(scope, index, "transform.scale_to_device"), lib.scale_to_device, model.scale_to_device);
}

// These are silent counterparts of expectBits: they return a result instead of aborting, so that a
// quick check can run without printing a report. Comparing the bits makes -0.0 and +0.0 differ,
// and a NaN matches only a NaN with the same bits.
inline bool sameBits(double a, double b) {
    return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}
inline bool sameBits(float a, float b) {
    return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
}
// This mirrors expectNumber for doubles: a NaN on both sides counts as the same number.
inline bool sameNumber(double a, double b) { return sameBits(a, b) || (a != a && b != b); }

// This must check the same fields, under the same bit-for-bit rule, as compareTransform, or the
// quick path and the detailed path of compareElement would judge a transform differently.
inline bool sameTransform(const UiTransform2d& a, const UiTransform2d& b) {
    return sameBits(a.anchors.left, b.anchors.left) && sameBits(a.anchors.top, b.anchors.top) &&
           sameBits(a.anchors.right, b.anchors.right) && sameBits(a.anchors.bottom, b.anchors.bottom) &&
           sameBits(a.offsets.left, b.offsets.left) && sameBits(a.offsets.top, b.offsets.top) &&
           sameBits(a.offsets.right, b.offsets.right) && sameBits(a.offsets.bottom, b.offsets.bottom) &&
           sameBits(a.pivot.x, b.pivot.x) && sameBits(a.pivot.y, b.pivot.y) &&
           sameBits(a.rotation, b.rotation) && sameBits(a.scale.x, b.scale.x) &&
           sameBits(a.scale.y, b.scale.y) && a.scale_to_device == b.scale_to_device;
}

/// The quick check behind compareElement; the detailed one runs only when it fails.
inline bool sameElement(const UiElement& a, const UiElement& b) {
    // name is checked by data pointer and length, the same rule as expectSameView, so the text
    // itself is never read. computed_rect uses sameNumber, which matches compareRect.
    return a.id == b.id && a.name.data() == b.name.data() && a.name.size() == b.name.size() &&
           sameTransform(a.transform, b.transform) && a.state == b.state && a.visible == b.visible &&
           a.enabled == b.enabled && a.interactable == b.interactable &&
           sameNumber(a.computed_rect.left, b.computed_rect.left) &&
           sameNumber(a.computed_rect.top, b.computed_rect.top) &&
           sameNumber(a.computed_rect.right, b.computed_rect.right) &&
           sameNumber(a.computed_rect.bottom, b.computed_rect.bottom) && a.draw_order == b.draw_order &&
           a.parent_id == b.parent_id && a.user_data == b.user_data;
}

// When the quick check fails, the detailed checks run in field order and the first one that
// differs aborts through disagree, so each failure reports only one field. If sameElement finds a
// difference that none of the checks below detect, the function returns normally.
inline void compareElement(std::size_t index, const UiElement& lib, const UiElement& model) {
    if (sameElement(lib, model)) {
        return;
    }
    // This order decides which field is reported when several differ: the id first, then the name,
    // then the transform.
    expectEq(Field("element", index, "id"), lib.id, model.id);
    expectSameView(Field("element", index, "name"), lib.name, model.name);
    compareTransform("element", index, lib.transform, model.transform);
    expectEq(Field("element", index, "state"), lib.state, model.state);
    expectEq(Field("element", index, "visible"), lib.visible, model.visible);
    expectEq(Field("element", index, "enabled"), lib.enabled, model.enabled);
    expectEq(Field("element", index, "interactable"), lib.interactable, model.interactable);
    compareRect("element", index, "computed_rect", lib.computed_rect, model.computed_rect);
    expectEq(Field("element", index, "draw_order"), lib.draw_order, model.draw_order);
    expectEq(Field("element", index, "parent_id"), lib.parent_id, model.parent_id);
    expectEq(Field("element", index, "user_data"), lib.user_data, model.user_data);
}

// Colour channels are compared bit for bit, NaN payloads included, and are reported as, for
// example, "command[0].color.a".
inline void compareColor(const char* scope, std::size_t index, const char* field, Color lib, Color model) {
    expectBits(Field(scope, index, field, "r"), lib.r, model.r);
    expectBits(Field(scope, index, field, "g"), lib.g, model.g);
    expectBits(Field(scope, index, field, "b"), lib.b, model.b);
    expectBits(Field(scope, index, field, "a"), lib.a, model.a);
}

// Unlike compareVec2, this uses expectBits, so two NaNs with different payloads fail. It is used
// for command fields, which are copied rather than computed.
inline void exactVec2(const char* scope, std::size_t index, const char* field, Vec2 lib, Vec2 model) {
    expectBits(Field(scope, index, field, "x"), lib.x, model.x);
    expectBits(Field(scope, index, field, "y"), lib.y, model.y);
}

// Commands are only ever copied (constructors and the queue compute
// nothing), so every field must match bit for bit.
inline void compareCommand(std::size_t index, const DrawCommand& lib, const DrawCommand& model) {
    // Equal bytes mean equal fields: the quick answer for the long queues.
    // Unequal bytes may differ in padding only, so they get the field-by-field look.
    if (std::memcmp(&lib, &model, sizeof(DrawCommand)) == 0) {
        // Padding that differs while every field agrees falls through, and each check below then
        // passes, so the function returns without a report.
        return;
    }
    // The checks run in field order, and the first mismatch aborts, so an earlier field hides
    // later ones in the report.
    const char* const scope = "command";
    expectEq(Field(scope, index, "primitive_type"), lib.primitive_type, model.primitive_type);
    expectEq(Field(scope, index, "draw_order"), lib.draw_order, model.draw_order);
    expectEq(Field(scope, index, "blend_mode"), lib.blend_mode, model.blend_mode);
    // The clip_rect edges are compared bit for bit, unlike compareRect, which lets any two NaNs
    // match.
    expectBits(Field(scope, index, "clip_rect", "left"), lib.clip_rect.left, model.clip_rect.left);
    expectBits(Field(scope, index, "clip_rect", "top"), lib.clip_rect.top, model.clip_rect.top);
    expectBits(Field(scope, index, "clip_rect", "right"), lib.clip_rect.right, model.clip_rect.right);
    expectBits(Field(scope, index, "clip_rect", "bottom"), lib.clip_rect.bottom, model.clip_rect.bottom);
    exactVec2(scope, index, "position", lib.position, model.position);
    exactVec2(scope, index, "size", lib.size, model.size);
    compareColor(scope, index, "color", lib.color, model.color);
    expectEq(Field(scope, index, "texture_id"), lib.texture_id, model.texture_id);
    exactVec2(scope, index, "uv_min", lib.uv_min, model.uv_min);
    exactVec2(scope, index, "uv_max", lib.uv_max, model.uv_max);
    exactVec2(scope, index, "line_start", lib.line_start, model.line_start);
    exactVec2(scope, index, "line_end", lib.line_end, model.line_end);
    expectBits(Field(scope, index, "line_width"), lib.line_width, model.line_width);
    // text_ptr is compared as an address and never dereferenced. Together with text_len, this is
    // the same pointer-and-length rule that expectSameView applies to borrowed strings.
    expectSamePointer(Field(scope, index, "text_ptr"), lib.text_ptr, model.text_ptr);
    // text_len is checked only after the pointers agree, so a command with the same text pointer
    // but a different length is reported here.
    expectEq(Field(scope, index, "text_len"), lib.text_len, model.text_len);
    expectBits(Field(scope, index, "font_size"), lib.font_size, model.font_size);
    // The four slice insets are checked one by one, in the order left, top, right, bottom, each
    // bit for bit like the other copied floats.
    expectBits(Field(scope, index, "slice_left"), lib.slice_left, model.slice_left);
    expectBits(Field(scope, index, "slice_top"), lib.slice_top, model.slice_top);
    expectBits(Field(scope, index, "slice_right"), lib.slice_right, model.slice_right);
    expectBits(Field(scope, index, "slice_bottom"), lib.slice_bottom, model.slice_bottom);
}

}  // namespace zelvo::ui::fuzz
