// Compiled alone: the canvas header and nothing else of the library.
#include "header_checks.hpp"
#include "zelvo_ui_canvas.hpp"

namespace zelvo::ui::header_check {

// Stretches one root element over the 800 by 600 canvas and makes it interactable. After layout, a
// mouse move to its middle must be consumed and leave it hovered, and its hit test must accept the
// corner (0, 0).
bool canvas() {
    UiCanvas c = UiCanvas::init(std::pmr::new_delete_resource(), Rect::fromSize(0, 0, 800, 600));
    const std::expected<std::uint64_t, std::errc> id = c.createElement("root");
    if (!id) {
        return false;
    }
    UiElement* e = c.findElement(*id);
    e->transform = UiTransform2d::init(Anchors::stretch(), Offsets::zero());
    e->interactable = true;
    c.updateLayout();
    const bool consumed = c.handleInput({InputEventType::mouse_move, {400, 300}, 0, 0, 0});
    const bool ok = consumed && e->state == ElementState::hover && e->hitTest({0, 0});
    c.deinit();
    return ok;
}

}  // namespace zelvo::ui::header_check
