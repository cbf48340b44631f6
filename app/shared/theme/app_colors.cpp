/*
 * Supplies the dark scheme's constants, picks the event accent by brightness and converts colours
 * to and from hex text. Parsing is strict and reports failure only through the caller's fallback,
 * while writing gives a form that parsing accepts. A round trip keeps red, green and blue but
 * makes the colour opaque.
 */
#include "shared/theme/app_colors.h"

#include "shared/theme/app_color_scheme.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/theme_controller.h"

namespace {

// The value is laid out as 0xAARRGGBB; fromRgba keeps the alpha byte, which fromRgb would ignore.
QColor argb(QRgb value) {
    return QColor::fromRgba(value);
}

// Accepts ASCII digits only; QChar::isDigit would also let through the digits of other scripts.
bool isHexDigit(QChar c) {
    return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) ||
           (c >= QLatin1Char('a') && c <= QLatin1Char('f')) ||
           (c >= QLatin1Char('A') && c <= QLatin1Char('F'));
}

} // namespace

// Fills every optional role, so no accessor falls back to a base colour in the dark appearance.
AppColorScheme AppColors::darkColorScheme() {
    AppColorScheme s;
    s.brightness = AppBrightness::dark;
    s.primary = argb(0xFF6875F5);
    s.onPrimary = argb(0xFFFFFFFF);
    s.secondary = argb(0xFF2437E0);
    s.onSecondary = argb(0xFF000000);
    s.error = argb(0xFFF87171);
    s.onError = argb(0xFF2A0A0A);
    s.surface = argb(0xFF12161C);
    s.onSurface = argb(0xFFD9DEE7);
    s.primaryContainerRole = argb(0xFF242B59);
    s.onPrimaryContainerRole = argb(0xFFD9DDFF);
    s.tertiaryRole = argb(0xFF38BDF8);
    s.onTertiaryRole = argb(0xFF042231);
    s.tertiaryContainerRole = argb(0xFF0C2230);
    s.onTertiaryContainerRole = argb(0xFF38BDF8);
    s.errorContainerRole = argb(0xFF2A1414);
    s.onErrorContainerRole = argb(0xFFF87171);
    s.surfaceContainerLowestRole = argb(0xFF0B0E12);
    s.surfaceContainerLowRole = argb(0xFF171B22);
    s.surfaceContainerRole = argb(0xFF1C2028);
    s.surfaceContainerHighRole = argb(0xFF222731);
    s.surfaceContainerHighestRole = argb(0xFF292F3A);
    s.onSurfaceVariantRole = argb(0xFF8E97A7);
    s.outlineRole = argb(0xFF363D49);
    s.outlineVariantRole = argb(0xFF272D37);
    return s;
}

QColor AppColors::eventAccent(const QWidget* context) {
    const bool light = ThemeController::themeOf(context).brightness == AppBrightness::light;
    return light ? argb(0xFF9C27B0) : argb(0xFF6A76E6);
}

QColor AppColors::parseHexColor(const QString& text, const QColor& fallback) {
    if (text.isEmpty()) {
        return fallback;
    }
    QString hex = text;
    hex.remove(QLatin1Char('#'));
    // Six digits carry no alpha and are made opaque: "1D2AA6" becomes "FF1D2AA6". Eight digits are
    // read with the alpha first.
    if (hex.size() == 6) {
        hex.prepend(QLatin1String("FF"));
    } else if (hex.size() != 8) {
        return fallback;
    }
    // toUInt alone would take signs, spaces and a "0x" prefix.
    for (const QChar c : std::as_const(hex)) {
        if (!isHexDigit(c)) {
            return fallback;
        }
    }
    bool ok = false;
    // Eight hex digits at most fill 32 bits exactly, so the value cannot overflow.
    const uint value = hex.toUInt(&ok, 16);
    return ok ? QColor::fromRgba(value) : fallback;
}

// Each channel is padded to two digits, otherwise small values would shift the rest: (5, 42, 166)
// gives "#052AA6", not "#52AA6".
QString AppColors::toHexString(const QColor& color) {
    return QStringLiteral("#%1%2%3")
        .arg(color.red(), 2, 16, QLatin1Char('0'))
        .arg(color.green(), 2, 16, QLatin1Char('0'))
        .arg(color.blue(), 2, 16, QLatin1Char('0'))
        .toUpper();
}
