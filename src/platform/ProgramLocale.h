#pragma once

namespace zorv::platform {

// Numbers are typed and shown with the decimal comma and without grouping throughout the program, whatever the
// machine's locale: the program sets this once at start, before its first window.
void setProgramLocale();

} // namespace zorv::platform
