/*
 * Sets up the common check flow for meeting minutes: each request is logged on entry, an empty
 * company id is still sent, and a missing cursor runs the HTTP recheck instead.
 */
#include "core/socket/check/meeting_minute_socket_check_coordinator.h"

MeetingMinuteSocketCheckCoordinator::MeetingMinuteSocketCheckCoordinator(
    Ref& ref, std::shared_ptr<SocketCheckPort> port)
    : SocketCheckCoordinator(ref,
                             {.logName = QStringLiteral("MeetingMinuteSocketCheck"),
                              .linePrefix = QStringLiteral("MeetingMinuteSocketCheck: "),
                              .logsEntry = true,
                              .withoutCompany = Missing::proceed,
                              .withoutCursor = Missing::httpFallback},
                             std::move(port)) {
}
