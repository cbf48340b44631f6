/*
 * Picks a township's label by language and matches typed names.
 */
#include "features/contact_book/domain/entities/township.h"

QString Township::labelFor(const QString& languageCode) const {
    return languageCode == QLatin1String("my") && !nameMm.isEmpty() ? nameMm : nameEn;
}

bool Township::matchesName(const QString& text) const {
    const QString wanted = text.trimmed().toLower();
    // Without the emptiness test, blank text would match a missing Myanmar name.
    return !wanted.isEmpty() && (wanted == nameEn.toLower() || wanted == nameMm);
}
