/*
 * Replaces the base's single cursor read with two, for the "feed" and "pending" lists, and hands
 * the later one to the common check flow. An empty company id or the lack of a parsable cursor
 * leads to the HTTP recheck instead of a whisper.
 */
#include "core/socket/check/core_memory_socket_check_coordinator.h"

#include "core/socket/check/socket_check_port.h"

#include <QDateTime>

namespace {

QDateTime parseCursorTime(const QString& text) {
    // The size test guards the access to index 10, the place between date and time: "2024-05-01
    // 10:20:30" becomes "2024-05-01T10:20:30". Text that does not parse gives an invalid
    // QDateTime, which the caller treats as no cursor.
    QString normalised = text.trimmed();
    // Also the "yyyy-MM-dd HH:mm:ss" form the server writes in places.
    if (normalised.size() > 10 && normalised.at(10) == u' ') {
        normalised[10] = u'T';
    }
    return QDateTime::fromString(normalised, Qt::ISODateWithMs);
}

} // namespace

CoreMemorySocketCheckCoordinator::CoreMemorySocketCheckCoordinator(
    Ref& ref, std::shared_ptr<SocketCheckPort> port)
    : SocketCheckCoordinator(ref,
                             {.logName = QStringLiteral("CoreMemorySocketCheck"),
                              .linePrefix = QStringLiteral("CoreMemorySocketCheck: "),
                              .logsEntry = true,
                              .withoutCompany = Missing::httpFallback,
                              .withoutCursor = Missing::httpFallback},
                             std::move(port)) {
}

std::optional<QString>
CoreMemorySocketCheckCoordinator::newerCursor(const std::optional<QString>& feed,
                                              const std::optional<QString>& pending) {
    const QDateTime feedTime = feed ? parseCursorTime(*feed) : QDateTime();
    const QDateTime pendingTime = pending ? parseCursorTime(*pending) : QDateTime();
    if (feedTime.isValid() && pendingTime.isValid()) {
        // Returns the original text, not the normalised one. With feed at 10:00:05 and pending at
        // 10:00:00 feed wins; at equal times pending does.
        return feedTime > pendingTime ? feed : pending;
    }
    if (feedTime.isValid()) {
        return feed;
    }
    if (pendingTime.isValid()) {
        return pending;
    }
    return std::nullopt;
}

QCoro::Task<std::optional<QString>>
CoreMemorySocketCheckCoordinator::readCursor(QString companyId) {
    // The reference stays valid across both waits because requestCheck holds the coordinator,
    // which owns the port.
    SocketCheckPort& cursors = port();
    QCoro::Task<std::optional<QString>> readingFeed =
        cursors.cachedSince(companyId, QStringLiteral("feed"));
    const std::optional<QString> feed = co_await readingFeed;
    QCoro::Task<std::optional<QString>> readingPending =
        cursors.cachedSince(companyId, QStringLiteral("pending"));
    const std::optional<QString> pending = co_await readingPending;
    co_return newerCursor(feed, pending);
}
