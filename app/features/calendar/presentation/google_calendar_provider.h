#pragma once

#include "features/calendar/domain/entities/google_calendar_connection.h"
#include "framework/state/notifier.h"
#include "framework/state/notifier_provider.h"
#include "framework/state/provider.h"

#include <QCoroTask>
#include <QString>

#include <memory>
#include <optional>

class GoogleCalendarRemoteDatasource;
class GoogleCalendarRepository;

struct GoogleCalendarState {
    // None before the status has been read.
    std::optional<GoogleCalendarConnection> connection;
    bool isLoading = false;
    // A link was started and its outcome is not known yet; stays true once the consent page
    // opened, until the status is read again or the provider is renewed.
    bool isConnecting = false;
    bool isDisconnecting = false;
    std::optional<QString> error;
    bool operator==(const GoogleCalendarState&) const = default;

    // The connection's flag; false without a connection.
    bool isConnected() const { return connection && connection->connected; }
};

// The link's state. Invalidating the provider (the app link back from the consent page, the
// "GoogleCalendarConnected" socket event) makes the next reader read the status again.
class GoogleCalendarNotifier : public Notifier<GoogleCalendarState> {
public:
    static constexpr char logName[] = "GoogleCalendarNotifier";

    QCoro::Task<void> loadStatus();
    // Whether the consent page was opened in the browser.
    QCoro::Task<bool> connect();
    // Reads the status once after a link was started; nothing when none is pending.
    QCoro::Task<void> refreshAfterReturn();
    QCoro::Task<void> disconnect();
    const GoogleCalendarState& clearError();

protected:
    GoogleCalendarState build(Ref& ref) override;

private:
    // Reads the status into the state and clears `pending` (the flag of the reading's cause).
    QCoro::Task<void> readStatus(bool GoogleCalendarState::*pending);
    // Opens only web addresses, outside the app; the address is never logged.
    static QCoro::Task<bool> launch(QString url);

    std::shared_ptr<GoogleCalendarRepository> repository_;
};

extern const Provider<std::shared_ptr<GoogleCalendarRemoteDatasource>>
    googleCalendarRemoteDatasourceProvider;
extern const Provider<std::shared_ptr<GoogleCalendarRepository>> googleCalendarRepositoryProvider;
extern const NotifierProvider<GoogleCalendarNotifier> googleCalendarProvider;
