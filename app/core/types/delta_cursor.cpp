/*
 * Turns cursor times into microseconds since the epoch, so that texts with different offsets
 * compare as instants, and ranks cursors on that number. Both isNewer and gateFloor go through
 * parseMicros and have a set answer for a text it cannot read. No cursor is stored here; the
 * caller keeps it.
 */
#include "core/types/delta_cursor.h"

#include <QRegularExpression>
#include <QTimeZone>

std::optional<qint64> DeltaCursor::parseMicros(const QString& text) {
    // Separators are optional, and an offset is accepted only after a time; a bare date means
    // local midnight.
    static const QRegularExpression re(QStringLiteral(
        R"(^\s*([+-]?\d{4,6})-?(\d\d)-?(\d\d)(?:[T ](\d\d)(?::?(\d\d)(?::?(\d\d)(?:[.,](\d+))?)?)?\s*(Z|z|[+-]\d\d(?::?\d\d)?)?)?\s*$)"));
    const auto m = re.match(text);
    if (!m.hasMatch()) {
        return std::nullopt;
    }
    const int year = m.captured(1).toInt();
    const int month = m.captured(2).toInt();
    const int day = m.captured(3).toInt();
    const int hour = m.captured(4).isEmpty() ? 0 : m.captured(4).toInt();
    const int minute = m.captured(5).isEmpty() ? 0 : m.captured(5).toInt();
    const int second = m.captured(6).isEmpty() ? 0 : m.captured(6).toInt();
    const QDate date(year, month, day);
    const QTime time(hour, minute, second);
    if (!date.isValid() || !time.isValid()) {
        return std::nullopt;
    }
    qint64 fractionMicros = 0;
    if (!m.captured(7).isEmpty()) {
        // Padding with zeros scales the fraction: "5" becomes 500000 microseconds, and "1234567"
        // is cut to 123456.
        const QString digits = (m.captured(7) + QStringLiteral("000000")).left(6);
        fractionMicros = digits.toLongLong();
    }
    const QString zone = m.captured(8);
    QDateTime dt;
    if (zone.isEmpty()) {
        dt = QDateTime(date, time, Qt::LocalTime);
    } else if (zone == QLatin1String("Z") || zone == QLatin1String("z")) {
        dt = QDateTime(date, time, Qt::UTC);
    } else {
        const int sign = zone.startsWith(QLatin1Char('-')) ? -1 : 1;
        const QString digits = zone.mid(1).remove(QLatin1Char(':'));
        // "+05:30" leaves "0530" and gives 5 * 3600 + 30 * 60 = 19800 seconds; "+05" has no
        // minutes.
        const int offHours = digits.left(2).toInt();
        const int offMinutes = digits.size() >= 4 ? digits.mid(2, 2).toInt() : 0;
        dt = QDateTime(date, time, QTimeZone(sign * (offHours * 3600 + offMinutes * 60)));
    }
    if (!dt.isValid()) {
        return std::nullopt;
    }
    return dt.toMSecsSinceEpoch() * 1000 + fractionMicros;
}

bool DeltaCursor::isNewer(const QString& candidateId, const QString& candidateTime,
                          const QString& currentId, const QString& currentTime) {
    // Tested before the current time, so two unreadable times give false.
    const auto candidate = parseMicros(candidateTime);
    if (!candidate) {
        return false;
    }
    const auto current = parseMicros(currentTime);
    if (!current) {
        return true;
    }
    if (*candidate != *current) {
        return *candidate > *current;
    }
    // Ids rank as text, so "9" comes after "10".
    return QString::compare(candidateId, currentId, Qt::CaseSensitive) > 0;
}

std::optional<std::pair<QString, QString>>
DeltaCursor::gateFloor(const QString& localTime, const QString& localId,
                       const std::optional<QDateTime>& serverLatest,
                       const std::optional<QString>& serverLatestText) {
    const auto local = parseMicros(localTime);
    if (!local || !serverLatest || !serverLatest->isValid()) {
        return std::nullopt;
    }
    // The server's own text keeps microseconds that a QDateTime cannot hold.
    std::optional<qint64> server;
    // With the local time at .123456, a server time cut to .123 would look older; its text .123789
    // does not.
    if (serverLatestText) {
        server = parseMicros(*serverLatestText);
    }
    if (!server) {
        server = serverLatest->toMSecsSinceEpoch() * 1000;
    }
    if (*server <= *local) {
        return std::nullopt;
    }
    const QString time =
        serverLatestText ? *serverLatestText : serverLatest->toUTC().toString(Qt::ISODateWithMs);
    // Only the time advances; the local id stays as the tie-breaker for isNewer.
    return std::make_pair(time, localId);
}
