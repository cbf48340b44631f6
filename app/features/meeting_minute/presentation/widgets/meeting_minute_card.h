#pragma once

#include "features/meeting_minute/domain/entities/meeting_minute_enums.h"

#include <QColor>
#include <QRect>
#include <QString>

class AppLocalizations;
class QPainter;
struct AppThemeData;
struct MeetingMinute;

// The look of one minute in the day's list. The list paints cards rather than building a
// widget per row, so a card is a height and a painting, both for a given width.
class MeetingMinuteCard {
public:
    static constexpr int radius = 5;
    static constexpr int padding = 12;
    static constexpr int avatarSize = 32;

    // The card's height at `width`.
    static int heightFor(const MeetingMinute& minute, int width, const AppLocalizations& texts);
    // Paints the card into `rect`; `hovered` adds the hover wash.
    static void paint(QPainter& painter, const QRect& rect, const MeetingMinute& minute,
                      bool selected, bool hovered, const AppThemeData& theme,
                      const AppLocalizations& texts);

    // The parts of the card, for tests and accessibility.
    static QString locationText(const MeetingMinute& minute);
    // Date, time and, with a recording, its length.
    static QStringList metaTexts(const MeetingMinute& minute);
    static QColor fillColor(bool selected, const AppThemeData& theme);
    static QColor borderColor(bool selected, const AppThemeData& theme);
};

// One pill under a card: "Transcript", "Summary" or "Recording".
class MeetingMinuteChip {
public:
    struct Look {
        QColor background;
        QColor foreground;
        // Transparent: no border.
        QColor border;
    };

    static QString label(MeetingMinuteChipType type, const AppLocalizations& texts);
    static Look look(MeetingMinuteChipType type, const AppThemeData& theme);
    static QSize sizeFor(MeetingMinuteChipType type, const AppLocalizations& texts);
    static void paint(QPainter& painter, const QRect& rect, MeetingMinuteChipType type,
                      const AppThemeData& theme, const AppLocalizations& texts);

private:
    static void paintChip(QPainter& painter, const QRect& rect, MeetingMinuteChipType type,
                          const Look& colors, const AppLocalizations& texts, qreal dpr);
};
