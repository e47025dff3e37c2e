// One function per public header, each defined in a file that includes only
// that header of the library: a header that needs another one to compile, or
// to make usable what it declares, fails the build here.
#pragma once

namespace zelvo::ui::header_check {

bool platform();
bool transform();
bool canvas();
bool draw();
bool interactable();
bool dragdrop();

}  // namespace zelvo::ui::header_check
