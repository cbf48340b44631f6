#pragma once

#include <QString>

#include <exception>

// The text of a caught error for a developer-log line: what() of a standard exception,
// else "unknown error" (also for no error at all).
QString exceptionText(const std::exception_ptr& error);
