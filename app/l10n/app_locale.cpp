/*
 * Joins the non-empty parts of a locale with underscores; an empty part takes its separator along.
 */
#include "l10n/app_locale.h"

QString AppLocale::toString() const {
    QString out = languageCode;
    if (!scriptCode.isEmpty()) {
        out += QLatin1Char('_') + scriptCode;
    }
    if (!countryCode.isEmpty()) {
        out += QLatin1Char('_') + countryCode;
    }
    return out;
}
