#pragma once

#include <exception>

// The server no longer has the minute (404 on its detail); screens tell a deleted minute
// from other errors by it.
class MeetingMinuteNotFoundException : public std::exception {
public:
    const char* what() const noexcept override { return "MeetingMinuteNotFoundException"; }
};
