// The smallest host of the library: one canvas, one element, one layout pass.
// Built by the consumer tests against the installed package, against the
// source tree through add_subdirectory and through pkg-config.
#include <memory_resource>

#include "zelvo_ui_canvas.hpp"

static_assert(__cplusplus > 202002L, "the library's interface needs C++23");

int main() {
    auto canvas = zelvo::ui::UiCanvas::init(std::pmr::new_delete_resource(),
                                            zelvo::ui::Rect::fromSize(0, 0, 800, 600));
    const auto id = canvas.createElement("root");
    if (!id) {
        return 1;
    }
    canvas.updateLayout();
    const zelvo::ui::UiElement* element = canvas.findElement(*id);
    const bool found = element != nullptr;
    canvas.deinit();
    return found ? 0 : 1;
}
