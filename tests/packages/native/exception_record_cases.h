#pragma once

#include <optional>
#include <string>
#include <vector>

// Inputs of the exception writer and the record each must leave, shared by the
// crash child (which writes) and the tests (which read).
struct ExceptionRecordCase {
    const char* label;
    std::optional<std::string> name;
    std::optional<std::string> reason;
    std::optional<std::string> callStack;
    // The "name=" value and everything after the "timestamp=" line.
    std::string expectedName;
    std::string expectedTail;
};

inline std::vector<ExceptionRecordCase> exceptionRecordCases() {
    const std::string longReason(5000, 'r');
    const std::string longStack = "frame0 " + std::string(6000, 's') + "\nframe1";
    return {
        {"nothing given", std::nullopt, std::nullopt, std::nullopt, "NSException", ""},
        {"all empty", "", "", "", "NSException", ""},
        {"line breaks in the reason become spaces", "Boom", "first\r\nsecond\nthird\rfourth",
         std::nullopt, "Boom", "message=first  second third fourth\n"},
        {"a long reason is cut at 4095 bytes, the stack never", "std::length_error", longReason,
         longStack, "std::length_error",
         "message=" + std::string(4087, 'r') + "\nbacktrace:\n" + longStack + "\n"},
        {"a stack without a reason", "E", std::nullopt, "a\nb", "E", "backtrace:\na\nb\n"},
    };
}
