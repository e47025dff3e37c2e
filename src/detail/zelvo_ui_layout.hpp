// The anchored-rectangle formula, written once for the public
// UiTransform2d::computeLocalRect and for the canvas's layout pass.
//
// The pass expands it inline: called out of line, its 32-byte result comes
// back through the stack as four 8-byte stores that the caller reads back as
// two 16-byte loads, a store-forwarding stall on every element. Only the
// library's own files include this header, and they are compiled without
// fused multiply-add, so both users round every operation alike.
#pragma once

#include "zelvo_ui_transform.hpp"

namespace zelvo::ui::layout_detail {

/// The rectangle of `anchors` and `offsets` inside `parent`. Right and
/// bottom start from the parent's left and top edges, and the product is
/// formed even for anchors of 0 and 1: that is what fixes the last bit of
/// every edge.
[[gnu::always_inline]] inline Rect localRect(const Anchors& anchors, const Offsets& offsets,
                                             const Rect& parent) noexcept {
    const double pw = parent.right - parent.left;
    const double ph = parent.bottom - parent.top;
    return Rect{
        (parent.left + pw * anchors.left) + offsets.left,
        (parent.top + ph * anchors.top) + offsets.top,
        (parent.left + pw * anchors.right) + offsets.right,
        (parent.top + ph * anchors.bottom) + offsets.bottom,
    };
}

}  // namespace zelvo::ui::layout_detail
