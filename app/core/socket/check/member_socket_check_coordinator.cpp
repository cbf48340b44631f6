/*
 * Sets up the common check flow for members: lines carry no prefix, requests are not logged on
 * entry, an empty company id goes through, and a missing cursor means an HTTP recheck.
 */
#include "core/socket/check/member_socket_check_coordinator.h"

MemberSocketCheckCoordinator::MemberSocketCheckCoordinator(Ref& ref,
                                                           std::shared_ptr<SocketCheckPort> port)
    : SocketCheckCoordinator(ref,
                             {.logName = QStringLiteral("MemberSocketCheck"),
                              .linePrefix = QStringLiteral(""),
                              .logsEntry = false,
                              .withoutCompany = Missing::proceed,
                              .withoutCursor = Missing::httpFallback},
                             std::move(port)) {
}
