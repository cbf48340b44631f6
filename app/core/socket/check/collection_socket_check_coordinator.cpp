/*
 * Adds no steps of its own: it sets up the base coordinator with a log name and prefix, no entry
 * logging, and a quiet return when company or cursor is missing.
 */
#include "core/socket/check/collection_socket_check_coordinator.h"

CollectionSocketCheckCoordinator::CollectionSocketCheckCoordinator(
    Ref& ref, std::shared_ptr<SocketCheckPort> port)
    : SocketCheckCoordinator(ref,
                             {.logName = QStringLiteral("CollectionSocketCheck"),
                              .linePrefix = QStringLiteral("CollectionSocketCheck: "),
                              .logsEntry = false,
                              .withoutCompany = Missing::returnQuietly,
                              .withoutCursor = Missing::returnQuietly},
                             std::move(port)) {
}
