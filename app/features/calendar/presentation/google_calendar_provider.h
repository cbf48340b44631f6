#pragma once

#include "framework/state/notifier.h"
#include "framework/state/notifier_provider.h"

#include <QString>

#include <optional>

// The Google account linked to the user's calendar.
struct GoogleCalendarConnection {
    bool connected = false;
    std::optional<QString> email;
    bool operator==(const GoogleCalendarConnection&) const = default;
};

struct GoogleCalendarState {
    // None before the status has been read.
    std::optional<GoogleCalendarConnection> connection;
    bool isLoading = false;
    bool isConnecting = false;
    bool isDisconnecting = false;
    std::optional<QString> error;
    bool operator==(const GoogleCalendarState&) const = default;
};

// Stand-in until the calendar feature reads the status from the server: it never reads
// it, so the connection stays unknown. Invalidating the provider is how other parts ask
// for the status to be read again.
class GoogleCalendarNotifier : public Notifier<GoogleCalendarState> {
protected:
    GoogleCalendarState build(Ref& ref) override;
};

extern const NotifierProvider<GoogleCalendarNotifier> googleCalendarProvider;
