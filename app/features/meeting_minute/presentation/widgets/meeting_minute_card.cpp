/*
 * Measures and paints meeting-minute cards and their chips directly on a QPainter. layoutCard is
 * the single source of geometry: heightFor returns its height, and paint runs it again at the same
 * width and draws into the rectangles it gave. Costly parts (icons, card background, avatar,
 * chips) are rendered once into pixmaps and then copied, under keys that carry what changes their
 * look. Those caches and the fonts are function statics without a lock, so this code belongs on
 * the GUI thread. A change to a gap or icon size in the layout usually needs its twin in the
 * painting code.
 */
#include "features/meeting_minute/presentation/widgets/meeting_minute_card.h"

#include "common_widget/kept_cache.h"
#include "features/meeting_minute/domain/entities/meeting_minute.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/meeting_minute_texts.h"
#include "shared/assets/svg_pixmap.h"
#include "shared/theme/app_colors_x.h"
#include "shared/theme/app_fonts.h"
#include "shared/theme/app_semantic_colors.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/text_look.h"
#include "utils/format/date_time_parser.h"
#include "utils/format/util_date_time_parser.h"

#include <QFontMetrics>
#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>

#include <chrono>

namespace {

constexpr int kCardTitleGap = 4;
constexpr int kCardMetaGap = 6;
constexpr int kCardChipGap = 8;
constexpr int kCardMetaSpacing = 12;
constexpr int kCardMetaRunSpacing = 4;
constexpr int kCardMetaIcon = 12;
constexpr int kCardChipSpacing = 6;
constexpr int kCardChipPadH = 8;
constexpr int kCardChipPadV = 3;
constexpr int kCardChipIcon = 12;
// Two lines of any width the list gives never hold more; a 10,000-character title is laid
// out only this far.
constexpr int kCardTitleLayoutChars = 400;

// Family list first, then the style on top of it, so the card's texts share the app's families and
// differ only by style.
QFont cardFont(const AppTextStyle& style) {
    QFont font;
    font.setFamilies(AppFonts::families());
    return withTextStyle(font, style);
}

// Made on first use, when the application object exists, and kept for the life of the process.
// Measuring and painting share this one font; if they used different ones, lines broken by the
// layout would not fit when drawn.
const QFont& cardTitleFont() {
    static const QFont font = cardFont(appTextTheme().bodyMediumSemiBold);
    return font;
}
const QFont& cardLocationFont() {
    static const QFont font = cardFont(appTextTheme().bodySmall);
    return font;
}
const QFont& cardMetaFont() {
    static const QFont font = cardFont(appTextTheme().caption);
    return font;
}
const QFont& cardChipFont() {
    static const QFont font = cardFont(appTextTheme().bodySmallSemiBold);
    return font;
}

// Icons drawn in every card: rendered once per colour and scale.
QPixmap cardIcon(const QString& path, int side, const QColor& tint, qreal dpr) {
    static QHash<QString, QPixmap> cache;
    // `side` is in logical pixels, so the ratio has to be part of the key. A 12-px icon tinted
    // 0xFF1447E6 at ratio 2 is kept under its path followed by "|12|ff1447e6|2".
    const QString key = path + QLatin1Char('|') + QString::number(side) + QLatin1Char('|') +
                        QString::number(tint.rgba(), 16) + QLatin1Char('|') + QString::number(dpr);
    auto found = cache.constFind(key);
    if (found != cache.constEnd()) {
        return *found;
    }
    QPixmap pixmap = SvgPixmap::render(path, QSize(side, side), dpr, tint);
    cache.insert(key, pixmap);
    return pixmap;
}

// The card's rounded fill and border, drawn once per size and look: filling an antialiased
// path hands work to the raster engine's threads, too slow for every card of every frame.
QPixmap cardChrome(QSize size, const QColor& fill, const QColor& border, qreal dpr) {
    // Card heights take few values; a bound keeps a resize from piling them up.
    static KeptCache<QString, QPixmap> cache(256);
    cache.useRatio(dpr);
    // Selection and theme are not in the key by name; they show only through the two colours, so
    // cards that look alike share a pixmap.
    const QString key =
        QString::number(size.width()) + QLatin1Char('x') + QString::number(size.height()) +
        QLatin1Char('|') + QString::number(fill.rgba(), 16) + QLatin1Char('|') +
        QString::number(border.rgba(), 16) + QLatin1Char('|') + QString::number(dpr);
    if (const QPixmap* found = cache.find(key)) {
        return *found;
    }
    QPixmap pixmap(size * dpr);
    pixmap.setDevicePixelRatio(dpr);
    // A new pixmap holds undefined pixels, and the corners outside the rounded path are never
    // painted.
    pixmap.fill(Qt::transparent);
    {
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(border, 1));
        painter.setBrush(fill);
        // Half a pixel of inset keeps the 1-px border on whole pixels. The hover wash in paint
        // uses the same box so that it covers this shape exactly.
        const QRectF box = QRectF(0, 0, size.width(), size.height()).adjusted(0.5, 0.5, -0.5, -0.5);
        painter.drawRoundedRect(box, MeetingMinuteCard::radius, MeetingMinuteCard::radius);
    }
    return cache.keep(key, pixmap);
}

// The avatar: a pale disc with the list icon.
QPixmap cardAvatar(qreal dpr) {
    // The ratio alone is the key because the disc's colour and the icon do not depend on the
    // theme.
    static QHash<qreal, QPixmap> cache;
    auto found = cache.constFind(dpr);
    if (found != cache.constEnd()) {
        return *found;
    }
    const int side = MeetingMinuteCard::avatarSize;
    QPixmap pixmap(QSize(side, side) * dpr);
    pixmap.setDevicePixelRatio(dpr);
    pixmap.fill(Qt::transparent);
    {
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0xDF, 0xE2, 0xFF));
        painter.drawEllipse(QRectF(0, 0, side, side));
        // The fixed rectangle centres the icon in a 32-px disc (8 + 16 + 8); another avatarSize
        // needs other numbers here.
        painter.drawPixmap(QRect(8, 8, 16, 16),
                           cardIcon(QStringLiteral("assets/svgs/meeting_minute_list_icon.svg"), 16,
                                    QColor(), dpr));
    }
    cache.insert(dpr, pixmap);
    return pixmap;
}

// At most two lines, the second cut with an ellipsis when the title goes on.
QStringList cardTitleLines(const QString& title, int width) {
    // `cut` remembers that characters were dropped, since the shortened text no longer shows it. A
    // 1,000-character title is laid out as 400 characters with `cut` set.
    QString text = title.left(kCardTitleLayoutChars);
    const bool cut = text.size() < title.size();
    // A line break in the title would spend one of the two lines early, so it is turned into a
    // space.
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    QTextLayout layout(text, cardTitleFont());
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine first = layout.createLine();
    // An empty title still ends up as one empty line, so the card keeps the height of a title row.
    if (!first.isValid()) {
        layout.endLayout();
        return {QString()};
    }
    first.setLineWidth(width);
    // The second line starts where the first one ended, which is known only after the first has
    // been given its width.
    QTextLine second = layout.createLine();
    if (second.isValid()) {
        second.setLineWidth(width);
    }
    layout.endLayout();
    QStringList lines{text.mid(first.textStart(), first.textLength()).trimmed()};
    if (second.isValid()) {
        // Takes everything from the second line's start to the end of the text, not just what fits
        // on that line: elidedText needs the overflow to know that it must cut.
        QString rest = text.mid(second.textStart()).trimmed();
        if (cut) {
            // Covers a shortened title whose kept part would fit: without the added ellipsis it
            // would look complete.
            rest += QChar(0x2026);
        }
        lines.append(QFontMetrics(cardTitleFont()).elidedText(rest, Qt::ElideRight, width));
    }
    return lines;
}

struct CardMetaItem {
    QString icon;
    QString text;
};

// Pairs icons with the texts of metaTexts by position, so the two must keep the same order: date,
// time, then the recording's length, which is there only for a minute with a recording.
QList<CardMetaItem> cardMetaItems(const MeetingMinute& minute) {
    const QStringList texts = MeetingMinuteCard::metaTexts(minute);
    QList<CardMetaItem> items{
        {QStringLiteral("assets/svgs/calendar_date.svg"), texts.value(0)},
        {QStringLiteral("assets/svgs/clock_outline.svg"), texts.value(1)},
    };
    if (texts.size() > 2) {
        items.append({QStringLiteral("assets/svgs/microphone_icon.svg"), texts.value(2)});
    }
    return items;
}

// Places `sizes` left to right, wrapping at `width`; the rectangles are relative to the
// flow's top left. Returns the flow's height.
int flowLayout(const QList<QSize>& sizes, int width, int spacing, int runSpacing,
               QList<QRect>* placed) {
    int x = 0;
    int y = 0;
    int rowHeight = 0;
    for (const QSize& size : sizes) {
        // Widths of 80, 70 and 60 at height 14, in a width of 200 with spacings 12 and 4: the
        // first two go to x 0 and 92, the third would reach 174 + 60 = 234 and wraps to (0, 18),
        // giving a height of 32. The test for x > 0 lets an item wider than the row stand alone
        // instead of leaving an empty row above it.
        if (x > 0 && x + size.width() > width) {
            x = 0;
            y += rowHeight + runSpacing;
            rowHeight = 0;
        }
        if (placed) {
            placed->append(QRect(QPoint(x, y), size));
        }
        x += size.width() + spacing;
        rowHeight = std::max(rowHeight, size.height());
    }
    return sizes.isEmpty() ? 0 : y + rowHeight;
}

// The geometry of one card, relative to the card's top left corner. `metaRects` runs parallel to
// `metaItems` and `chipRects` to `chips`. Title lines have no rectangles; paint stacks them from
// the top padding by `titleLineHeight`.
struct CardLayout {
    QStringList titleLines;
    int titleLineHeight = 0;
    QRect location;
    QList<CardMetaItem> metaItems;
    QList<QRect> metaRects;
    QList<MeetingMinuteChipType> chips;
    QList<QRect> chipRects;
    int height = 0;
};

// Works from top to bottom with `y` as the running edge: title, location, meta items, chips,
// bottom padding. Moving a block means moving its drawing in paint only where paint does not use a
// rectangle from here, as with the title.
CardLayout layoutCard(const MeetingMinute& minute, int width, const AppLocalizations& texts) {
    CardLayout card;
    const int left = MeetingMinuteCard::padding + MeetingMinuteCard::avatarSize + 12;
    // The floor of 40 keeps line breaking and wrapping from getting a zero or negative width while
    // a list is very narrow.
    const int content = std::max(40, width - left - MeetingMinuteCard::padding);
    int y = MeetingMinuteCard::padding;
    card.titleLines = cardTitleLines(minute.title, content);
    card.titleLineHeight = QFontMetrics(cardTitleFont()).height();
    y += card.titleLineHeight * card.titleLines.size() + kCardTitleGap;
    const int locationHeight = QFontMetrics(cardLocationFont()).height();
    card.location = QRect(left, y, content, locationHeight);
    y += locationHeight + kCardMetaGap;

    card.metaItems = cardMetaItems(minute);
    const QFontMetrics meta(cardMetaFont());
    QList<QSize> metaSizes;
    for (const CardMetaItem& item : card.metaItems) {
        // Icon, a gap of 4, then the text: a text 50 px wide needs 12 + 4 + 50 = 66. Paint shifts
        // the text by the same 16, so both places change together.
        metaSizes.append(QSize(kCardMetaIcon + 4 + meta.horizontalAdvance(item.text),
                               std::max(kCardMetaIcon, meta.height())));
    }
    const int metaHeight =
        flowLayout(metaSizes, content, kCardMetaSpacing, kCardMetaRunSpacing, &card.metaRects);
    // flowLayout starts at (0, 0); the shift puts the items in the text column, below the
    // location.
    for (QRect& rect : card.metaRects) {
        rect.translate(left, y);
    }
    y += metaHeight;

    card.chips = minute.availableChips();
    // The gap belongs to the chips, so a card without chips does not keep an empty strip at its
    // end.
    if (!card.chips.isEmpty()) {
        y += kCardChipGap;
        QList<QSize> chipSizes;
        for (MeetingMinuteChipType type : card.chips) {
            chipSizes.append(MeetingMinuteChip::sizeFor(type, texts));
        }
        const int chipHeight =
            flowLayout(chipSizes, content, kCardChipSpacing, kCardChipSpacing, &card.chipRects);
        for (QRect& rect : card.chipRects) {
            rect.translate(left, y);
        }
        y += chipHeight;
    }
    y += MeetingMinuteCard::padding;
    // A card with little text is still tall enough for the avatar and the padding above and below
    // it.
    card.height = std::max(y, MeetingMinuteCard::padding * 2 + MeetingMinuteCard::avatarSize);
    return card;
}

} // namespace

// A location that is empty or only spaces shows as a dash, so its row is never blank and the
// layout needs no special case for it.
QString MeetingMinuteCard::locationText(const MeetingMinute& minute) {
    const QString location = minute.location.trimmed();
    return location.isEmpty() ? QString(QChar(0x2014)) : location;
}

// The order is relied on by cardMetaItems, which picks icons by index. The list has two entries,
// or three with a recording.
QStringList MeetingMinuteCard::metaTexts(const MeetingMinute& minute) {
    QStringList texts{UtilDateTimeParser::formatDateShort(minute.meetingAt),
                      UtilDateTimeParser::formatClockTimeAmPm(minute.meetingAt)};
    if (minute.hasRecording) {
        texts.append(formatHmsDuration(
            std::chrono::duration_cast<std::chrono::milliseconds>(minute.recordingDuration)));
    }
    return texts;
}

// Selection is decided before light or dark, so a selected card takes the brand tint in both
// themes. borderColor follows the same order, which keeps fill and border in step.
QColor MeetingMinuteCard::fillColor(bool selected, const AppThemeData& theme) {
    if (selected) {
        return appColors(theme).brandTintBg;
    }
    return theme.isDark() ? theme.colorScheme.surfaceContainerLow() : theme.colorScheme.surface;
}

QColor MeetingMinuteCard::borderColor(bool selected, const AppThemeData& theme) {
    if (selected) {
        return appColors(theme).brandText;
    }
    return theme.isDark() ? theme.colorScheme.surfaceContainerHigh() : QColor(0xE0, 0xE0, 0xE0);
}

// Runs the whole layout, text shaping included, and keeps nothing, so a caller that asks often may
// want to remember the result. The height holds only for this width and language.
int MeetingMinuteCard::heightFor(const MeetingMinute& minute, int width,
                                 const AppLocalizations& texts) {
    return layoutCard(minute, width, texts).height;
}

// Does not clip or scale: `rect` should have the height that heightFor gives for the same width
// and texts, or the content will not match the background.
void MeetingMinuteCard::paint(QPainter& painter, const QRect& rect, const MeetingMinute& minute,
                              bool selected, bool hovered, const AppThemeData& theme,
                              const AppLocalizations& texts) {
    const CardLayout card = layoutCard(minute, rect.width(), texts);
    // A painter that is not active has no device; the ratio then falls back to 1.
    const qreal dpr = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // From here on the coordinates are relative to the card, as layoutCard gives them.
    painter.translate(rect.topLeft());
    const QRectF box = QRectF(0, 0, rect.width(), rect.height()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.drawPixmap(QPoint(0, 0), cardChrome(rect.size(), fillColor(selected, theme),
                                                borderColor(selected, theme), dpr));
    // Drawn over the cached background and under the content, so hovering needs no extra
    // background pixmap and does not tint the text.
    if (hovered) {
        QColor wash = appColors(theme).brandText;
        wash.setAlphaF(0.05);
        painter.setPen(Qt::NoPen);
        painter.setBrush(wash);
        painter.drawRoundedRect(box, radius, radius);
    }

    painter.drawPixmap(QPoint(padding, padding), cardAvatar(dpr));

    // Repeats the column's left edge from layoutCard; the title is placed with it, while the other
    // texts use ready rectangles.
    const int left = padding + avatarSize + 12;
    const int content = rect.width() - left - padding;
    const QColor onSurface = theme.colorScheme.onSurface;
    const QColor muted = theme.colorScheme.onSurfaceVariant();

    painter.setPen(onSurface);
    painter.setFont(cardTitleFont());
    int y = padding;
    for (const QString& line : card.titleLines) {
        painter.drawText(QRect(left, y, content, card.titleLineHeight),
                         Qt::AlignLeft | Qt::AlignVCenter, line);
        y += card.titleLineHeight;
    }

    painter.setPen(muted);
    painter.setFont(cardLocationFont());
    // The location is cut here, not in the layout: it always takes one line, so its length cannot
    // change the card's height.
    painter.drawText(
        card.location, Qt::AlignLeft | Qt::AlignVCenter,
        QFontMetrics(cardLocationFont()).elidedText(locationText(minute), Qt::ElideRight, content));

    painter.setFont(cardMetaFont());
    for (int i = 0; i < card.metaItems.size() && i < card.metaRects.size(); ++i) {
        const QRect& itemRect = card.metaRects[i];
        const QPixmap metaIcon = cardIcon(card.metaItems[i].icon, kCardMetaIcon, muted, dpr);
        // Centres the icon in the row: in a row 18 px high it starts (18 - 12) / 2 = 3 px below
        // the top.
        painter.drawPixmap(QRect(itemRect.left(),
                                 itemRect.top() + (itemRect.height() - kCardMetaIcon) / 2,
                                 kCardMetaIcon, kCardMetaIcon),
                           metaIcon);
        painter.drawText(itemRect.adjusted(kCardMetaIcon + 4, 0, 0, 0),
                         Qt::AlignLeft | Qt::AlignVCenter, card.metaItems[i].text);
    }

    for (int i = 0; i < card.chips.size() && i < card.chipRects.size(); ++i) {
        MeetingMinuteChip::paint(painter, card.chipRects[i], card.chips[i], theme, texts);
    }
    // Undoes the translation, pen, brush and font, so the caller can paint the next card with the
    // same painter.
    painter.restore();
}

QString MeetingMinuteChip::label(MeetingMinuteChipType type, const AppLocalizations& texts) {
    switch (type) {
    case MeetingMinuteChipType::transcript:
        return texts.meetingMinuteTexts().mm_tab_transcript();
    case MeetingMinuteChipType::summary:
        return texts.meetingMinuteTexts().mm_tab_summary();
    case MeetingMinuteChipType::recording:
        return texts.meetingMinuteTexts().mm_chip_recording();
    }
    // Reached only with a value outside the enum. There is no default branch, so a compiler can
    // warn when a new chip type is not handled.
    return {};
}

// In a dark theme the chips share one look with a faint border, and the type does not matter. In a
// light theme each type has its own pair of colours and a fully transparent border, which
// paintChip takes as no border.
MeetingMinuteChip::Look MeetingMinuteChip::look(MeetingMinuteChipType type,
                                                const AppThemeData& theme) {
    if (theme.isDark()) {
        QColor border = theme.colorScheme.onSurface;
        border.setAlphaF(0.3);
        return {theme.colorScheme.surfaceContainerHigh(), theme.colorScheme.onSurface, border};
    }
    switch (type) {
    case MeetingMinuteChipType::transcript:
        return {QColor::fromRgba(0xFFE2EEFF), QColor::fromRgba(0xFF1447E6), Qt::transparent};
    case MeetingMinuteChipType::summary:
        return {QColor::fromRgba(0xFFE9E4FF), QColor::fromRgba(0xFF7008E7), Qt::transparent};
    case MeetingMinuteChipType::recording:
        return {QColor::fromRgba(0xFFF0FDF4), QColor::fromRgba(0xFF008236), Qt::transparent};
    }
    return {};
}

// Only the summary chip has an icon, so only it grows by 12 + 4. A label 60 px wide gives 8 + 60 +
// 8 = 76, or 92 with the icon. paintChip advances by the same amounts and must stay in step.
QSize MeetingMinuteChip::sizeFor(MeetingMinuteChipType type, const AppLocalizations& texts) {
    const QFontMetrics metrics(cardChipFont());
    int width = kCardChipPadH * 2 + metrics.horizontalAdvance(label(type, texts));
    if (type == MeetingMinuteChipType::summary) {
        width += kCardChipIcon + 4;
    }
    return {width, std::max(metrics.height(), kCardChipIcon) + kCardChipPadV * 2};
}

void MeetingMinuteChip::paint(QPainter& painter, const QRect& rect, MeetingMinuteChipType type,
                              const AppThemeData& theme, const AppLocalizations& texts) {
    // Each chip is drawn once per look, size and language, then copied.
    static KeptCache<QString, QPixmap> cache(256);
    // Taken once for both the key and the drawing, so a pixmap cannot be stored under colours it
    // was not drawn with.
    const Look colors = look(type, theme);
    const qreal dpr = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    cache.useRatio(dpr);
    // The label stands for the language and the three colours for the theme, so switching either
    // one leads to new entries without clearing the cache. The type is there because it decides on
    // the icon.
    const QString key =
        label(type, texts) + QLatin1Char('|') + QString::number(int(type)) + QLatin1Char('|') +
        QString::number(rect.width()) + QLatin1Char('x') + QString::number(rect.height()) +
        QLatin1Char('|') + QString::number(colors.background.rgba(), 16) +
        QString::number(colors.foreground.rgba(), 16) + QString::number(colors.border.rgba(), 16) +
        QLatin1Char('|') + QString::number(dpr);
    const QPixmap* found = cache.find(key);
    if (!found) {
        QPixmap pixmap(rect.size() * dpr);
        pixmap.setDevicePixelRatio(dpr);
        pixmap.fill(Qt::transparent);
        {
            // Drawn at (0, 0), not at the chip's place on the card, so the pixmap can be reused
            // anywhere. The block ends this painter before the pixmap is moved into the cache.
            QPainter chip(&pixmap);
            paintChip(chip, QRect(QPoint(0, 0), rect.size()), type, colors, texts, dpr);
        }
        found = &cache.keep(key, std::move(pixmap));
    }
    painter.drawPixmap(rect.topLeft(), *found);
}

void MeetingMinuteChip::paintChip(QPainter& painter, const QRect& rect, MeetingMinuteChipType type,
                                  const Look& colors, const AppLocalizations& texts, qreal dpr) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    if (colors.border.alpha() > 0) {
        painter.setPen(QPen(colors.border, 0.5));
    } else {
        painter.setPen(Qt::NoPen);
    }
    painter.setBrush(colors.background);
    // Half the height makes full round ends, up to a radius of 20: a chip 22 px high gets 11.
    const qreal pill = std::min<qreal>(20, rect.height() / 2.0);
    // The inset is half of the 0.5-px pen, which keeps the whole border inside the pixmap.
    painter.drawRoundedRect(QRectF(rect).adjusted(0.25, 0.25, -0.25, -0.25), pill, pill);
    int x = rect.left() + kCardChipPadH;
    if (type == MeetingMinuteChipType::summary) {
        painter.drawPixmap(QRect(x, rect.top() + (rect.height() - kCardChipIcon) / 2, kCardChipIcon,
                                 kCardChipIcon),
                           cardIcon(QStringLiteral("assets/svgs/meeting_minute_summary_tab.svg"),
                                    kCardChipIcon, colors.foreground, dpr));
        x += kCardChipIcon + 4;
    }
    painter.setPen(colors.foreground);
    painter.setFont(cardChipFont());
    // The box runs on into the right padding, which leaves the label some slack: a 76-px chip at x
    // 0 with a 60-px label gets 75 - 8 = 67 px.
    painter.drawText(QRect(x, rect.top(), rect.right() - x, rect.height()),
                     Qt::AlignLeft | Qt::AlignVCenter, label(type, texts));
    painter.restore();
}
