/*
 * Brings a phone number into one form by stripping it to digits and then deciding by prefix. The
 * tests depend on their order: the home code is checked before the foreign case.
 */
#include "features/contact_book/domain/entities/contact_phone_normalizer.h"

#include <QRegularExpression>

std::optional<QString> ContactPhoneNormalizer::normalize(const std::optional<QString>& input) {
    if (!input) {
        return std::nullopt;
    }
    static const QRegularExpression notDigit(QStringLiteral("[^0-9]"));
    const QString trimmed = input->trimmed();
    QString digits = trimmed;
    digits.remove(notDigit);
    if (digits.isEmpty()) {
        return std::nullopt;
    }
    // Decided before the "00" is cut off, and from the trimmed input, because `digits` has lost
    // the plus.
    const bool international =
        trimmed.startsWith(QLatin1Char('+')) || digits.startsWith(QLatin1String("00"));
    if (digits.startsWith(QLatin1String("00"))) {
        digits.remove(0, 2);
    }
    // A bare "95…" is read as the home code too.
    if (digits.startsWith(QLatin1String("95"))) {
        // "+95 9 123 456" becomes "09123456".
        return QLatin1Char('0') + digits.mid(2);
    }
    if (international) {
        // "00 66 2 123" becomes "+662123".
        return QLatin1Char('+') + digits;
    }
    if (digits.startsWith(QLatin1Char('0'))) {
        return digits;
    }
    // A home number typed without its leading zero: "9123456" becomes "09123456".
    return QLatin1Char('0') + digits;
}
