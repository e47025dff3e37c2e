// Compiled alone: the draw header and nothing else of the library.
#include "header_checks.hpp"
#include "zelvo_ui_draw.hpp"

namespace zelvo::ui::header_check {

// The midpoint of black and white must be exactly 0.5 in green, evaluated at compile time.
static_assert(Color::lerp(Color::black(), Color::white(), 0.5F).g == 0.5F);

// The quad is pushed first, yet after sort the line must lead and lessThan must order it before
// the quad.
bool draw() {
    DrawQueue q = DrawQueue::init(std::pmr::new_delete_resource());
    const bool pushed =
        q.push(DrawCommand::drawQuad({0, 0}, {1, 1}, Color::white(), 0, {0, 0}, {1, 1}, 2, BlendMode::alpha))
            .has_value() &&
        q.push(DrawCommand::drawLine({0, 0}, {1, 1}, 1.0, Color::black(), 1)).has_value();
    q.sort();
    // roundToPixel(1.4, 2) is round(2.8) / 2, which is 1.5.
    const bool ok = pushed && q.len() == 2 && q.commands[0].primitive_type == DrawPrimitiveType::line &&
                    SortContext::lessThan(q.commands[0], q.commands[1]) && roundToPixel(1.4, 2) == 1.5;
    q.deinit();
    return ok;
}

}  // namespace zelvo::ui::header_check
