// Compiled alone: the platform header and nothing else of the library.
#include "header_checks.hpp"
#include "zelvo_ui_platform.hpp"

namespace zelvo::ui::header_check {

static_assert(GrowableArray<int>::grownCapacity(0) == 1 && GrowableArray<int>::grownCapacity(10) == 16);
static_assert(detail::add(1.0, 2.0) == 3.0 && detail::mul(1.5F, 2.0F) == 3.0F);

bool platform() {
    GrowableArray<int> numbers(std::pmr::new_delete_resource());
    const bool appended = numbers.append(7).has_value();
    const GrowableArray<int>& view = numbers;
    const std::span<const int> items = view.items();
    return appended && items.size() == 1 && items[0] == 7;
}

}  // namespace zelvo::ui::header_check
