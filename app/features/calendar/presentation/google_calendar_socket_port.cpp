/*
 * Lets the socket layer refresh the Google Calendar link without knowing its provider. The port is
 * handed out by a provider of its own and answers the event by invalidating
 * googleCalendarProvider.
 */
#include "core/socket/families/account_socket_ports.h"
#include "features/calendar/presentation/google_calendar_provider.h"

#include "framework/state/provider_container.h"

namespace {

// "GoogleCalendarConnected": the link's state is read again by its next reader.
class CalendarGoogleSocketPort final : public GoogleCalendarSocketPort {
public:
    explicit CalendarGoogleSocketPort(ProviderContainer& container) : container_(container) {}
    void invalidateConnection() override { container_.invalidate(googleCalendarProvider); }

private:
    // Held by reference, so the container must outlive the port.
    ProviderContainer& container_;
};

} // namespace

const Provider<std::shared_ptr<GoogleCalendarSocketPort>> googleCalendarSocketPortProvider(
    [](Ref& ref) -> std::shared_ptr<GoogleCalendarSocketPort> {
        return std::make_shared<CalendarGoogleSocketPort>(ref.container());
    },
    {.name = "googleCalendarSocketPort"});
