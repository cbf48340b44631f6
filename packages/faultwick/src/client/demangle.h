#pragma once

#include <QString>

namespace faultwick {

// The readable form of a mangled C++ name; names that are not mangled come back unchanged.
QString demangle(const char* name);

} // namespace faultwick
