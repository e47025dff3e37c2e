/*
 * Runs each public header's check and prints the name of every header whose check fails; exits 1
 * if any failed.
 */
#include <cstdio>

#include "header_checks.hpp"

int main() {
    using namespace zelvo::ui::header_check;
    const struct {
        const char* header;
        bool (*check)();
    } checks[] = {{"platform", platform}, {"transform", transform},       {"canvas", canvas},
                  {"draw", draw},         {"interactable", interactable}, {"dragdrop", dragdrop}};
    int failures = 0;
    // There is no early exit, so one run names every failing header.
    for (const auto& c : checks) {
        if (!c.check()) {
            std::printf("FAIL zelvo_ui_%s.hpp used alone\n", c.header);
            ++failures;
        }
    }
    return failures == 0 ? 0 : 1;
}
