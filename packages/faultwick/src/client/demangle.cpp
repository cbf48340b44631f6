/*
 * Makes mangled names readable through the C++ ABI; null or empty input gives an empty string.
 */
#include "client/demangle.h"

#include <cstdlib>
#include <cxxabi.h>
#include <memory>

namespace faultwick {

QString demangle(const char* name) {
    if (!name || !*name) {
        return {};
    }
    int status = 0;
    // The ABI allocates the result with malloc, hence std::free.
    std::unique_ptr<char, decltype(&std::free)> readable(
        abi::__cxa_demangle(name, nullptr, nullptr, &status), &std::free);
    if (status == 0 && readable) {
        return QString::fromUtf8(readable.get());
    }
    return QString::fromUtf8(name);
}

} // namespace faultwick
