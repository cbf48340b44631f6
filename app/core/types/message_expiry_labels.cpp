/*
 * Turns a self-delete window in seconds into display text, long or short. Both forms switch to
 * whole minutes from 60 seconds up and drop the remainder, so 90 reads as one minute.
 */
#include "core/types/message_expiry_labels.h"

#include "l10n/app_localizations.h"

QString expiryLongLabel(const AppLocalizations& texts, qint64 seconds) {
    const bool minutes = seconds > 59;
    const qint64 count = minutes ? seconds / 60 : seconds;
    if (isMyanmar(texts)) {
        return QStringLiteral("%1 %2").arg(count).arg(minutes ? texts.duration_minutes_unit()
                                                              : texts.duration_seconds_unit());
    }
    const QString unit = minutes ? QStringLiteral("minute") : QStringLiteral("second");
    // Only a count of exactly 1 goes without the "s": 60 gives "1 minute", 0 gives "0 seconds".
    return QStringLiteral("%1 %2%3").arg(count).arg(unit,
                                                    count == 1 ? QString() : QStringLiteral("s"));
}

QString expiryShortLabel(const AppLocalizations&, qint64 seconds) {
    return seconds > 59 ? QStringLiteral("%1m").arg(seconds / 60)
                        : QStringLiteral("%1s").arg(seconds);
}
