/*
 * Sets up the common check flow for notes: requests are logged even when dropped as busy, an empty
 * company id goes through, and a missing cursor means an HTTP recheck.
 */
#include "core/socket/check/note_socket_check_coordinator.h"

NoteSocketCheckCoordinator::NoteSocketCheckCoordinator(Ref& ref,
                                                       std::shared_ptr<SocketCheckPort> port)
    : SocketCheckCoordinator(ref,
                             {.logName = QStringLiteral("NoteSocketCheck"),
                              .linePrefix = QStringLiteral("NoteSocketCheck: "),
                              .logsEntry = true,
                              .withoutCompany = Missing::proceed,
                              .withoutCursor = Missing::httpFallback},
                             std::move(port)) {
}
