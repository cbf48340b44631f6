/*
 * Reduces an event to text lines, joins them with newlines and hashes the result into a 16-digit
 * key. The lines come from the event's fingerprint when it has entries, otherwise from its
 * exceptions and their frames, or from message and level when there are no exceptions. Prefixes,
 * separators and order are all hashed, so changing one regroups events.
 */
#include "service/event_grouping.h"

#include <cstdint>

namespace faultwick {

namespace {

const QString defaultPlaceholder = QStringLiteral("{{ default }}");

} // namespace

QString EventGrouping::computeGroupKey(const ReportEvent& event) {
    QStringList lines;
    if (event.fingerprint && !event.fingerprint->isEmpty()) {
        for (const QString& entry : *event.fingerprint) {
            // Only an entry equal to the whole placeholder expands, in place: the placeholder
            // followed by "checkout" gives the default lines, then "checkout".
            if (entry == defaultPlaceholder) {
                lines << defaultSignature(event);
            } else {
                lines << entry;
            }
        }
    } else {
        lines = defaultSignature(event);
    }
    return fnv1a64(lines.join(QLatin1Char('\n')));
}

QStringList EventGrouping::defaultSignature(const ReportEvent& event) {
    QStringList lines;
    if (event.exceptions.isEmpty()) {
        lines << QStringLiteral("message:") + (event.message ? event.message->formatted : QString())
              << QStringLiteral("level:") + reportLevelWireName(event.level);
        return lines;
    }
    for (const ReportException& exception : event.exceptions) {
        lines << QStringLiteral("type:") + exception.type
              << QStringLiteral("value:") + exception.value.value_or(QString());
        if (exception.stacktrace) {
            for (const ReportStackFrame& frame : exception.stacktrace->frames) {
                lines << frameSignature(frame);
            }
        }
    }
    return lines;
}

QString EventGrouping::frameSignature(const ReportStackFrame& frame) {
    // A set absPath wins even when it is empty. A frame without a line number keeps its last
    // colon, as in "frame:/a.cpp:run:".
    const QString location = frame.absPath ? *frame.absPath : frame.module.value_or(QString());
    return QStringLiteral("frame:") + location + QLatin1Char(':') +
           frame.function.value_or(QString()) + QLatin1Char(':') +
           (frame.lineno ? QString::number(*frame.lineno) : QString());
}

QString EventGrouping::fnv1a64(const QString& text) {
    std::uint64_t hash = 0xcbf29ce484222325ULL;
    for (const QChar unit : text) {
        // Mixes in a whole UTF-16 unit per step, not a UTF-8 byte.
        hash ^= unit.unicode();
        hash *= 0x100000001b3ULL;
    }
    // Zero padding keeps both halves at eight digits, so a high half of 1 gives "00000001".
    return QStringLiteral("%1%2")
        .arg(static_cast<quint32>(hash >> 32), 8, 16, QLatin1Char('0'))
        .arg(static_cast<quint32>(hash & 0xffffffffULL), 8, 16, QLatin1Char('0'));
}

} // namespace faultwick
