#pragma once

#include <QString>

#include <optional>

// The Google account linked to the user's calendar. "Not connected" is the flag false and no
// address.
struct GoogleCalendarConnection {
    bool connected = false;
    std::optional<QString> email;
    bool operator==(const GoogleCalendarConnection&) const = default;
};
