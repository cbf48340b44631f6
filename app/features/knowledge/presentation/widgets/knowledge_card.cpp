/*
 * Measures and paints one knowledge entry as a card with title, short preview, tags and timestamp.
 * The body is first reduced to a few plain lines, by a small JSON reader if possible and else by
 * the general delta converter. KnowledgeCardLayout::make() then turns entry, preview, width and
 * fonts into positions and cut texts, and paint() draws exactly those, so both must use the same
 * fonts, texts and spacing. The widget keeps one layout, keyed by width, and drops it when the
 * language or font changes. Mouse clicks and the accessibility press action both end in tap().
 */
#include "features/knowledge/presentation/widgets/knowledge_card.h"

#include "common_widget/common_svg.h"
#include "features/knowledge/presentation/widgets/knowledge_channel_badge.h"
#include "features/knowledge/presentation/widgets/knowledge_draft_chip.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/knowledge_texts.h"
#include "shared/delta/delta_text.h"
#include "shared/theme/app_text_scale.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/theme_controller.h"
#include "utils/format/util_date_time_parser.h"
#include "utils/layout/screen_size_util.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QEvent>
#include <QFontMetrics>
#include <QHash>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QTextLayout>

#include <optional>

namespace {

// Shared by make() and paint(): a distance changed in only one of them would shift the drawing
// away from the measured boxes.
constexpr int kCardPadding = 12;
constexpr int kCardGap = 4;
constexpr int kCardBadge = 16;
constexpr int kChipPadX = 8;
constexpr int kChipPadY = 3;
constexpr int kChipGap = 6;
constexpr int kCardCalendar = 12;

// Up to `maxLines` lines of `text` at `width`; the last one ends with an ellipsis when the
// text goes on.
QStringList wrapLines(const QString& text, const QFont& font, int width, int maxLines) {
    QStringList lines;
    const QFontMetrics metrics(font);
    const QStringList paragraphs = text.split(QLatin1Char('\n'));
    for (qsizetype p = 0; p < paragraphs.size() && lines.size() < maxLines; ++p) {
        const QString& paragraph = paragraphs.at(p);
        // Blank paragraphs take no line, so they do not use up the limit.
        if (paragraph.isEmpty()) {
            continue;
        }
        QTextLayout layout(paragraph, font);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            // The width has to be set before textLength() is read, because it decides where the
            // line breaks.
            line.setLineWidth(width);
            // With a limit of 3 and two lines stored, the third takes everything left in the
            // paragraph instead of one wrapped piece, so that the elision can tell whether text is
            // lost.
            if (lines.size() == maxLines - 1) {
                // The last line takes the rest, cut with an ellipsis.
                QString rest = paragraph.mid(line.textStart());
                // A last line that fits would hide that another paragraph follows. The added mark
                // shows it; if the line is too long anyway, elidedText() cuts the mark off and
                // puts its own ellipsis.
                const bool more = p + 1 < paragraphs.size();
                if (more) {
                    rest += QStringLiteral(" …");
                }
                lines.append(metrics.elidedText(rest, Qt::ElideRight, width));
                break;
            }
            lines.append(paragraph.mid(line.textStart(), line.textLength()).trimmed());
        }
        layout.endLayout();
    }
    return lines;
}

// A tinted icon drawn once per size, colour and pixel ratio: scrolling only blits it.
const QPixmap& cardIcon(const QString& path, int size, const QColor& color, qreal ratio) {
    // One cache for all cards, with no eviction. The returned reference points into the hash, so
    // it must be used before the next call, which may insert an icon and move the entries.
    static QHash<QString, QPixmap> icons;
    const QString key =
        QStringLiteral("%1|%2|%3|%4").arg(path).arg(size).arg(color.rgba()).arg(ratio);
    auto found = icons.find(key);
    if (found == icons.end()) {
        // The pixmap is allocated in device pixels but painted in logical ones: size 16 at ratio 2
        // gives 32 by 32 pixels, still drawn as 16 by 16.
        QPixmap pixmap(QSize(size, size) * ratio);
        pixmap.setDevicePixelRatio(ratio);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        CommonSvg::paint(painter, QRectF(0, 0, size, size), path, color);
        // Painting ends before the pixmap is copied into the hash, so the stored copy comes from a
        // finished image.
        painter.end();
        found = icons.insert(key, pixmap);
    }
    return *found;
}

// Presents a card to assistive tools as a list item with a single press action, which runs the
// same tap() as a mouse click.
class KnowledgeCardAccessible : public QAccessibleWidget {
public:
    explicit KnowledgeCardAccessible(QWidget* widget)
        : QAccessibleWidget(widget, QAccessible::ListItem) {}
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name) {
            return widget()->accessibleName();
        }
        return QAccessibleWidget::text(t);
    }
    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& name) override {
        if (name == pressAction()) {
            // The cast relies on the factory below, which creates this interface only for objects
            // reported as "KnowledgeCard".
            static_cast<KnowledgeCard*>(widget())->tap();
        }
    }
};

// Qt asks installed factories by class name; a null result lets it go on to other factories or its
// default.
QAccessibleInterface* knowledgeCardFactory(const QString& className, QObject* object) {
    if (className == QLatin1String("KnowledgeCard") && object && object->isWidgetType()) {
        return new KnowledgeCardAccessible(static_cast<QWidget*>(object));
    }
    return nullptr;
}

} // namespace

namespace {

// Reads the leading ops of a delta straight from its JSON text, so a long body costs only
// the lines a card can show. Gives up (none) on anything it does not expect.
class DeltaHeadReader {
public:
    // Only a view is kept, so the string behind it must outlive the reader.
    explicit DeltaHeadReader(QStringView text) : text_(text) {}

    // Collects up to `wanted` non-empty lines and stops reading there, so errors further on in the
    // JSON go unnoticed. An empty optional means the caller has to use another converter, while an
    // empty list is a valid result for an empty delta.
    std::optional<QStringList> lines(int wanted) {
        QStringList lines;
        QString buffer;
        int counter = 1;
        // A delta keeps the list kind on the newline that ends a line, not on its text. With
        // "Milk" in one op and a newline marked "bullet" in the next, the buffer still holds
        // "Milk" when the second op closes it, giving "• Milk". Numbering starts again at 1 after
        // a blank or plain line, but goes on across a bullet.
        const auto closeLine = [&](const QString& list) {
            const QString line = buffer.trimmed();
            buffer.clear();
            if (line.isEmpty()) {
                counter = 1;
            } else if (list == QLatin1String("bullet")) {
                lines.append(QStringLiteral("• ") + line);
            } else if (list == QLatin1String("ordered")) {
                lines.append(QString::number(counter++) + QStringLiteral(". ") + line);
            } else {
                lines.append(line);
                counter = 1;
            }
        };
        if (!take(u'[')) {
            return std::nullopt;
        }
        if (take(u']')) {
            return lines;
        }
        while (lines.size() < wanted) {
            std::optional<QString> insert;
            QString list;
            if (!readOp(insert, list)) {
                return std::nullopt;
            }
            // An op without text, such as an embedded image, leaves the buffer as it is, so text
            // on both sides of it joins into one line.
            if (insert) {
                const QStringList pieces = insert->split(u'\n');
                for (qsizetype i = 0; i < pieces.size(); ++i) {
                    buffer += pieces[i];
                    // Splitting gives one piece more than there are newlines, so the last piece is
                    // an unfinished line and stays in the buffer for the next op.
                    if (i + 1 < pieces.size()) {
                        closeLine(list);
                    }
                }
            }
            // Text after the final newline would otherwise be lost. If the buffer is empty, this
            // call adds nothing.
            if (take(u']')) {
                closeLine(QString());
                break;
            }
            if (!take(u',')) {
                return std::nullopt;
            }
        }
        // A single op may hold many newlines and overshoot: "a\nb\nc\nd\ne\n" with 4 wanted yields
        // five lines, and the last one is dropped.
        while (lines.size() > wanted) {
            lines.removeLast();
        }
        return lines;
    }

private:
    void blanks() {
        while (at_ < text_.size() && text_[at_].isSpace()) {
            ++at_;
        }
    }
    // Consumes the character only on a match; otherwise just the blanks before it are passed, so
    // callers can try one alternative after another.
    bool take(QChar c) {
        blanks();
        if (at_ < text_.size() && text_[at_] == c) {
            ++at_;
            return true;
        }
        return false;
    }
    // Reads a quoted JSON string and resolves its escapes. A missing opening quote, a cut-off
    // escape or a missing closing quote gives none.
    std::optional<QString> readString() {
        if (!take(u'"')) {
            return std::nullopt;
        }
        QString out;
        while (at_ < text_.size()) {
            const QChar c = text_[at_++];
            if (c == u'"') {
                return out;
            }
            if (c != u'\\') {
                out += c;
                continue;
            }
            if (at_ >= text_.size()) {
                return std::nullopt;
            }
            const QChar e = text_[at_++];
            switch (e.unicode()) {
            case 'n':
                out += u'\n';
                break;
            case 't':
                out += u'\t';
                break;
            case 'r':
                out += u'\r';
                break;
            case 'b':
                out += u'\b';
                break;
            case 'f':
                out += u'\f';
                break;
            case 'u': {
                // The position is already past the "u", so four more characters must remain;
                // exactly four is enough.
                if (at_ + 4 > text_.size()) {
                    return std::nullopt;
                }
                bool ok = false;
                const ushort code = text_.mid(at_, 4).toUShort(&ok, 16);
                if (!ok) {
                    return std::nullopt;
                }
                // Each escape adds one UTF-16 unit. A character outside the basic plane comes as
                // two escapes in a row, and their units form the pair in the output.
                out += QChar(code);
                at_ += 4;
                break;
            }
            // Covers the quote, the backslash and the slash, which stand for themselves.
            default:
                out += e;
                break;
            }
        }
        return std::nullopt;
    }
    // Any value, without keeping it.
    bool skipValue() {
        blanks();
        if (at_ >= text_.size()) {
            return false;
        }
        const QChar c = text_[at_];
        // Strings go through readString(), so an escaped quote inside does not end them early.
        if (c == u'"') {
            return readString().has_value();
        }
        if (c == u'{' || c == u'[') {
            // Both kinds of bracket share one counter: for {"a":[1]} it runs 1, 2, 1, 0, and the
            // value ends at 0.
            int depth = 0;
            while (at_ < text_.size()) {
                const QChar d = text_[at_];
                // A string is read as a whole so that brackets inside it are not counted.
                // readString() has already moved the position, hence no step forward here.
                if (d == u'"') {
                    if (!readString()) {
                        return false;
                    }
                    continue;
                }
                ++at_;
                if (d == u'{' || d == u'[') {
                    ++depth;
                } else if (d == u'}' || d == u']') {
                    if (--depth == 0) {
                        return true;
                    }
                }
            }
            return false;
        }
        // Numbers, true, false and null end at a comma or a closing bracket, which is left for the
        // caller to take.
        while (at_ < text_.size() && text_[at_] != u',' && text_[at_] != u'}' &&
               text_[at_] != u']') {
            ++at_;
        }
        return true;
    }
    // One {"insert": …, "attributes": {"list": …}} object; a non-text insert gives none.
    bool readOp(std::optional<QString>& insert, QString& list) {
        if (!take(u'{')) {
            return false;
        }
        if (take(u'}')) {
            return true;
        }
        // Keys may come in any order, so text and list kind are handed back and combined only
        // after the whole op has been read.
        do {
            const std::optional<QString> key = readString();
            if (!key || !take(u':')) {
                return false;
            }
            // The next character is looked at directly below, without take(), so blanks have to be
            // skipped first.
            blanks();
            // Only a string counts as text. An insert that is an object falls through to
            // skipValue() and leaves `insert` unset, without failing the op.
            if (*key == QLatin1String("insert") && at_ < text_.size() && text_[at_] == u'"') {
                insert = readString();
                if (!insert) {
                    return false;
                }
            } else if (*key == QLatin1String("attributes") && at_ < text_.size() &&
                       text_[at_] == u'{') {
                take(u'{');
                if (!take(u'}')) {
                    do {
                        const std::optional<QString> name = readString();
                        if (!name || !take(u':')) {
                            return false;
                        }
                        blanks();
                        // Other attributes, such as bold, are passed over because the preview has
                        // no use for them.
                        if (*name == QLatin1String("list") && at_ < text_.size() &&
                            text_[at_] == u'"') {
                            const std::optional<QString> value = readString();
                            if (!value) {
                                return false;
                            }
                            list = *value;
                        } else if (!skipValue()) {
                            return false;
                        }
                    } while (take(u','));
                    if (!take(u'}')) {
                        return false;
                    }
                }
            } else if (!skipValue()) {
                return false;
            }
        } while (take(u','));
        return take(u'}');
    }

    QStringView text_;
    qsizetype at_ = 0;
};

} // namespace

// The quick reader is tried only for content starting with "[". Plain text such as "[draft] notes"
// starts that way too, but the reader fails at the missing "{" and the general converter takes
// over.
QString knowledgeCardPreview(const QString& content) {
    // A card shows at most three lines; the fourth only tells that more follow.
    constexpr int kLines = 4;
    if (content.startsWith(u'[')) {
        if (const std::optional<QStringList> head = DeltaHeadReader(content).lines(kLines)) {
            return head->join(u'\n');
        }
    }
    QStringList lines = deltaToOutlineText(content).split(u'\n');
    QStringList kept;
    for (const QString& line : lines) {
        const QString trimmed = line.trimmed();
        // Matches the quick reader: lines are trimmed, blank ones dropped and at most four kept.
        if (!trimmed.isEmpty() && kept.size() < kLines) {
            kept.append(trimmed);
        }
    }
    return kept.join(u'\n');
}

// Needs both times and a gap of at least one second: 999 ms still counts as unedited, 1000 ms as
// edited. An update time before the creation time gives false.
bool KnowledgeCardLayout::showsEdited(const Knowledge& entry) {
    return entry.createdAt.isValid() && entry.updatedAt.isValid() &&
           entry.createdAt.msecsTo(entry.updatedAt) >= 1000;
}

// make() measures with this font and paint() draws with it, so the elided title fits its column.
// The same holds for the two fonts below.
QFont KnowledgeCardLayout::titleFont(const QFont& base) {
    QFont font = base;
    font.setPixelSize(AppTextScale::scaled(14));
    font.setWeight(QFont::DemiBold);
    return font;
}

QFont KnowledgeCardLayout::previewFont(const QFont& base) {
    QFont font = base;
    font.setPixelSize(AppTextScale::scaled(13));
    font.setWeight(QFont::Normal);
    return font;
}

QFont KnowledgeCardLayout::smallFont(const QFont& base) {
    QFont font = base;
    font.setPixelSize(AppTextScale::scaled(11));
    font.setWeight(QFont::Normal);
    return font;
}

// Walks down the card with `y`, adding the height of each part that is present, so a missing
// preview or tag row leaves no gap. The stored width is what the widget later compares to see
// whether the layout still fits.
KnowledgeCardLayout KnowledgeCardLayout::make(const Knowledge& entry, const QString& preview,
                                              int width, int previewLines, bool desktop,
                                              const QFont& base, const KnowledgeCardTexts& texts) {
    KnowledgeCardLayout layout;
    layout.width = width;
    layout.draft = entry.status == KnowledgeStatus::draft;
    layout.channel = entry.channel;
    int right = kCardBadge;
    if (layout.draft) {
        right += KnowledgeDraftChip::chipSize(texts.draft, base).width() + kCardGap;
    }
    // Title, preview and tags share one column that ends 8 pixels before the icons on the right. A
    // width of 360 without a draft chip gives 360 - 24 - 16 - 8 = 312; very narrow cards still get
    // 40, so the text width cannot become zero or negative.
    const int column = std::max(40, width - 2 * kCardPadding - right - 8);
    const QFontMetrics titleMetrics(titleFont(base));
    const QFontMetrics previewMetrics(previewFont(base));
    const QFont small = smallFont(base);
    const QFontMetrics smallMetrics(small);
    int y = kCardPadding;
    layout.title = titleMetrics.elidedText(entry.title.value_or(QString()), Qt::ElideRight, column);
    y += titleMetrics.height();
    if (!preview.isEmpty()) {
        y += kCardGap;
        layout.previewTop = y;
        layout.previewLines =
            wrapLines(preview, previewFont(base), column, std::max(1, previewLines));
        // paint() advances by the same line spacing; any other step would run the preview into the
        // tags.
        y += int(layout.previewLines.size()) * previewMetrics.lineSpacing();
    }
    if (!entry.tags.isEmpty()) {
        y += kCardGap + 2;
        layout.tagsTop = y;
        int x = 0;
        const int chipHeight = smallMetrics.height() + 2 * kChipPadY;
        for (const KnowledgeTag& tag : entry.tags) {
            // A pixel of slack: a name measured to its exact width is not cut.
            const int chipWidth =
                std::min(column, smallMetrics.horizontalAdvance(tag.name) + 2 * kChipPadX + 2);
            // In a column of 312 with chips 150 wide, the second starts at 156 and ends at 306, so
            // it fits. The third would start at 312 and opens a new row.
            if (x > 0 && x + chipWidth > column) {
                x = 0;
                y += chipHeight + kChipGap;
            }
            layout.tagRects.append(QRect(kCardPadding + x, y, chipWidth, chipHeight));
            // A name 50 pixels wide gets a chip of 68 and may use 53 of them, so it stays whole.
            // Only names limited by the column are cut.
            layout.tagNames.append(
                smallMetrics.elidedText(tag.name, Qt::ElideRight, chipWidth - 2 * kChipPadX + 1));
            x += chipWidth + kChipGap;
        }
        y += chipHeight;
    }
    y += kCardGap + 2;
    layout.timestampTop = y;
    // Desktop cards show the creation time with an icon, even for edited entries; smaller sizes
    // show the edit time, in italics, if there was a real edit.
    if (desktop) {
        layout.calendarIcon = true;
        layout.timestamp = UtilDateTimeParser::formatDateWithAmPm(entry.createdAt.toLocalTime());
    } else if (showsEdited(entry)) {
        layout.italicTimestamp = true;
        layout.timestamp = texts.editedOn + QLatin1Char(' ') +
                           UtilDateTimeParser::formatDateDotAmPm(entry.updatedAt.toLocalTime());
    } else {
        layout.timestamp = UtilDateTimeParser::formatDateDotAmPm(entry.createdAt.toLocalTime());
    }
    // The row must hold the taller of text and icon, since a small text scale can make the font
    // lower than the icon.
    y += std::max(smallMetrics.height(), layout.calendarIcon ? kCardCalendar : 0);
    layout.height = y + kCardPadding;
    return layout;
}

// Draws in card coordinates after moving the painter to `origin`. The saved painter state is
// restored at the end, so the caller's pen, font and position survive.
void KnowledgeCardLayout::paint(QPainter& painter, const QPoint& origin, const AppThemeData& theme,
                                bool selected, const QFont& base,
                                const KnowledgeCardTexts& texts) const {
    const QColor ink = theme.colorScheme.onSurface;
    const QColor muted = theme.colorScheme.onSurfaceVariant();
    painter.save();
    painter.translate(origin);
    painter.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset puts the one-pixel outline of a selected card onto whole pixels and
    // keeps it inside the card.
    const QRectF box(0.5, 0.5, width - 1, height - 1);
    QPainterPath path;
    path.addRoundedRect(box, 8, 8);
    painter.fillPath(path, theme.colorScheme.surfaceContainerLowest());
    if (selected) {
        QColor selection = theme.colorScheme.primary;
        selection.setAlphaF(0.08);
        painter.fillPath(path, selection);
        painter.setPen(QPen(theme.colorScheme.primary, 1));
        painter.drawPath(path);
    }
    const QFontMetrics titleMetrics(titleFont(base));
    painter.setFont(titleFont(base));
    painter.setPen(ink);
    // This form of drawText() takes the baseline, not the top, so the ascent is added here and for
    // the other text lines.
    painter.drawText(kCardPadding, kCardPadding + titleMetrics.ascent(), title);
    if (!previewLines.isEmpty()) {
        const QFontMetrics metrics(previewFont(base));
        painter.setFont(previewFont(base));
        painter.setPen(muted);
        int y = previewTop + metrics.ascent();
        for (const QString& line : previewLines) {
            painter.drawText(kCardPadding, y, line);
            y += metrics.lineSpacing();
        }
    }
    const QFont small = smallFont(base);
    const QFontMetrics smallMetrics(small);
    if (!tagRects.isEmpty()) {
        QColor chipFill = theme.colorScheme.primary;
        chipFill.setAlphaF(theme.isDark() ? 0.22 : 0.1);
        painter.setFont(small);
        for (qsizetype i = 0; i < tagRects.size(); ++i) {
            const QRectF chip(tagRects.at(i));
            QPainterPath pill;
            pill.addRoundedRect(chip, chip.height() / 2, chip.height() / 2);
            painter.fillPath(pill, chipFill);
            painter.setPen(theme.isDark() ? ink : theme.colorScheme.primary);
            painter.drawText(chip, Qt::AlignCenter, tagNames.at(i));
        }
    }
    int x = kCardPadding;
    if (calendarIcon) {
        // The icon is centred on the text row: with a font height of 14 and an icon of 12 it
        // starts 1 pixel lower.
        painter.drawPixmap(QPointF(x, timestampTop + (smallMetrics.height() - kCardCalendar) / 2.0),
                           cardIcon(QStringLiteral("assets/svgs/calendar_date.svg"), kCardCalendar,
                                    muted, painter.device()->devicePixelRatioF()));
        x += kCardCalendar + kCardGap;
    }
    QFont stamp = small;
    stamp.setItalic(italicTimestamp);
    painter.setFont(stamp);
    painter.setPen(muted);
    painter.drawText(x, timestampTop + smallMetrics.ascent(), timestamp);
    // The draft chip and the channel at the right of the title line.
    int right = width - kCardPadding - kCardBadge;
    painter.drawPixmap(QPointF(right, kCardPadding + (titleMetrics.height() - kCardBadge) / 2.0),
                       cardIcon(KnowledgeChannelBadge::iconFor(channel), kCardBadge, muted,
                                painter.device()->devicePixelRatioF()));
    // The chip sits left of the channel icon. On a card 360 wide the icon starts at 332 and a chip
    // of 40 at 288, while the text column, 268 wide in that case, ends at 280.
    if (draft) {
        const QSize chip = KnowledgeDraftChip::chipSize(texts.draft, base);
        right -= kCardGap + chip.width();
        KnowledgeDraftChip::paint(
            painter,
            QRectF(right, kCardPadding + (titleMetrics.height() - chip.height()) / 2.0,
                   chip.width(), chip.height()),
            texts.draft, base);
    }
    painter.restore();
}

// The preview is computed once here, as it does not depend on the width. It reads entry_ and not
// the moved-from parameter, so entry_ has to be declared before preview_ in the class.
KnowledgeCard::KnowledgeCard(Knowledge entry, std::function<void()> onTap, bool selected,
                             int previewLines, QWidget* parent)
    : QWidget(parent), entry_(std::move(entry)), preview_(knowledgeCardPreview(entry_.content)),
      onTap_(std::move(onTap)), selected_(selected), previewLines_(previewLines) {
    // The static initializer installs the accessibility factory with the first card only; later
    // cards skip it.
    static const bool registered = [] {
        QAccessible::installFactory(knowledgeCardFactory);
        return true;
    }();
    Q_UNUSED(registered);
    setObjectName(QStringLiteral("knowledgeCard"));
    setAccessibleName(entry_.title.value_or(QString()));
    setCursor(Qt::PointingHandCursor);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // Without this flag a Qt layout would not call heightForWidth(), and the wrapped text would
    // not set the card's height.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

KnowledgeCardTexts KnowledgeCard::texts() const {
    const KnowledgeTexts& texts = AppLocalizations::orEnglish(this).knowledgeTexts();
    return {texts.knowledge_draft(), texts.knowledge_edited_on()};
}

// Measures again only when the width differs from that of the kept layout, so a plain repaint
// costs no text wrapping.
const KnowledgeCardLayout& KnowledgeCard::layout() const {
    const int w = std::max(1, width());
    if (layout_.width != w) {
        layout_ = KnowledgeCardLayout::make(entry_, preview_, w, previewLines_,
                                            ScreenSizeUtil::isDesktopSize(this), font(), texts());
    }
    return layout_;
}

// Shares the single cached layout with layout(). A query for another width replaces it, and the
// next paint then measures again for the real width.
int KnowledgeCard::heightForWidth(int width) const {
    if (layout_.width != width) {
        layout_ = KnowledgeCardLayout::make(entry_, preview_, width, previewLines_,
                                            ScreenSizeUtil::isDesktopSize(this), font(), texts());
    }
    return layout_.height;
}

// With no usable width yet, 360 stands in, so that the height still comes from a realistic wrap.
QSize KnowledgeCard::sizeHint() const {
    const int w = width() > 1 ? width() : 360;
    return {w, heightForWidth(w)};
}

void KnowledgeCard::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    layout().paint(painter, QPoint(0, 0), ThemeController::themeOf(this), selected_, font(),
                   texts());
}

// Without a callback a tap does nothing.
void KnowledgeCard::tap() {
    if (onTap_) {
        // The tap may close the sheet that holds this card.
        const std::function<void()> onTap = onTap_;
        onTap();
    }
}

void KnowledgeCard::mouseReleaseEvent(QMouseEvent* event) {
    // Releasing outside the card cancels the click, and other buttons go to the base class.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        tap();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

void KnowledgeCard::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange || event->type() == QEvent::FontChange) {
        // Width alone would not reveal that fonts or texts changed, so the layout is dropped.
        // updateGeometry() then makes the parent layout ask for the new height.
        layout_ = {};
        updateGeometry();
        update();
    }
    QWidget::changeEvent(event);
}
