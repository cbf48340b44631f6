#pragma once

#include <QColor>
#include <QString>

struct AppColorScheme;
class QWidget;

// The dark colour scheme, a few fixed colours of the dark appearance, and the
// conversions between colours and the hex texts features store.
class AppColors {
public:
    static AppColorScheme darkColorScheme();

    static QColor darkOnSurface() { return QColor::fromRgba(0xFFD9DEE7); }
    static QColor avatarFallbackTextDark() { return QColor::fromRgba(0xFFAEB7FF); }
    static QColor avatarFallbackBgDark() { return QColor::fromRgba(0xFF252C5A); }
    static QColor darkPanelBg() { return QColor::fromRgba(0xFF080B0F); }
    static QColor mentionMeBgDark() { return QColor::fromRgba(0xFF303A70); }
    static QColor replyCardBgDark() { return QColor::fromRgba(0xFF1A2028); }

    // Calendar events: by the brightness of the theme in effect at `context`.
    static QColor eventAccent(const QWidget* context);

    // "#RRGGBB" or "#AARRGGBB" (the "#" optional, any case); anything else,
    // a null text included, gives `fallback`.
    static QColor parseHexColor(const QString& text, const QColor& fallback);
    // "#" and six upper-case hex digits; the alpha is dropped.
    static QString toHexString(const QColor& color);
};
