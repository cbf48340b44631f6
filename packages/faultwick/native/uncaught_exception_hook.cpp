#include "uncaught_exception_hook.h"

#include "native_crash_handler.h"

#include <cxxabi.h>
#include <execinfo.h>

#include <cstdlib>
#include <exception>
#include <memory>
#include <string>
#include <typeinfo>

namespace {

std::terminate_handler previousHandler = nullptr;

// The demangled type of the exception being handled ("std::runtime_error").
std::string currentExceptionName() {
    const std::type_info* type = abi::__cxa_current_exception_type();
    if (type == nullptr) {
        return {};
    }
    int status = 0;
    std::unique_ptr<char, decltype(&std::free)> demangled(
        abi::__cxa_demangle(type->name(), nullptr, nullptr, &status), &std::free);
    return status == 0 && demangled ? std::string(demangled.get()) : std::string(type->name());
}

std::string reasonOf(const std::exception_ptr& exception) {
    try {
        std::rethrow_exception(exception);
    } catch (const std::exception& error) {
        return error.what() != nullptr ? error.what() : "";
    } catch (...) {
    }
    return {};
}

// The runtime calls terminate before unwinding an uncaught exception, so the
// throwing frames are still on the stack here.
std::string callStackText() {
    void* frames[128];
    const int count = backtrace(frames, 128);
    std::unique_ptr<char*, decltype(&std::free)> symbols(backtrace_symbols(frames, count),
                                                         &std::free);
    if (!symbols) {
        return {};
    }
    std::string text;
    for (int i = 0; i < count; ++i) {
        if (i > 0) {
            text += '\n';
        }
        text += symbols.get()[i];
    }
    return text;
}

[[noreturn]] void onTerminate() {
    // A terminate without an exception in flight (a direct std::terminate
    // call) is not an uncaught exception: the abort's signal record covers it.
    if (std::exception_ptr current = std::current_exception()) {
        const std::string name = currentExceptionName();
        const std::string reason = reasonOf(current);
        const std::string stack = callStackText();
        fwq_crash_write_nsexception(name.c_str(), reason.c_str(), stack.c_str());
    }
    if (previousHandler != nullptr) {
        previousHandler();
    }
    std::abort();
}

} // namespace

void fwqInstallUncaughtExceptionHandler() {
    std::terminate_handler previous = std::set_terminate(onTerminate);
    // Never chain to ourselves, which would recurse.
    if (previous != onTerminate) {
        previousHandler = previous;
    }
}
