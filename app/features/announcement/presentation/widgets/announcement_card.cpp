/*
 * Paints announcement cards by hand and shows them in a list without a widget per card. The model
 * holds the rows; the delegate has each card laid out for a width, then painted from that layout.
 * Both steps use one style of fonts, colours and texts, so the style must be made first, and a
 * layout is only right with the style it was made from. The list widget joins model and delegate
 * and passes card opening, title tooltips and the need for more rows on to callbacks or the base
 * class.
 */
#include "features/announcement/presentation/widgets/announcement_card.h"

#include "common_widget/common_svg.h"
#include "features/announcement/presentation/offered/announcement_tag_chip.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/conversation_texts.h"
#include "shared/delta/delta_text.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/theme_controller.h"
#include "utils/format/util_date_time_parser.h"

#include <QAbstractTextDocumentLayout>
#include <QEvent>
#include <QHelpEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QToolTip>

namespace {

// The side of the round mark. It also sets where the text column starts and how low a card can be.
constexpr int kMark = 32;
// Ink and pill colours come in pairs. The pill colours serve the light theme only; on dark, the
// fill is the ink at 18 percent opacity.
constexpr QRgb kReleasedInk = 0xFF16A34A;
constexpr QRgb kReleasedPill = 0xFFDCFCE7;
constexpr QRgb kScheduledInk = 0xFFD97706;
constexpr QRgb kScheduledPill = 0xFFFEF3C7;
constexpr QRgb kForcedInk = 0xFFEA580C;
constexpr QRgb kForcedPill = 0xFFFEF9C3;

// A badge's pill: the rounded box, then its text as a label sets it inside its margins.
void paintPill(QPainter& painter, const QRectF& box, const QString& text, const QFont& font,
               const QColor& ink, const QColor& fill, const QColor& rim) {
    // Saved and restored so that the pill's pen, brush and font do not leak into what the caller
    // paints next.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(rim, 1));
    painter.setBrush(fill);
    // A one pixel pen is centred on its path, so the half pixel inset keeps the rim inside the box
    // and on whole pixels. A box 60 by 18 is outlined as 59 by 17.
    painter.drawRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), 9, 9);
    painter.setFont(font);
    painter.setPen(ink);
    // These insets match the margins set in pill and on the measuring label in styleFor. Change
    // them together, or the text no longer fits the size worked out for it.
    painter.drawText(box.adjusted(9, 2, -9, -2), Qt::AlignLeft | Qt::AlignVCenter, text);
    painter.restore();
}

// A pill painted by hand: a style sheet per badge made every card slow to build.
class PillLabel : public QLabel {
public:
    PillLabel(const QString& text, const QColor& ink, const QColor& fill, const QColor& rim,
              QWidget* parent)
        : QLabel(text, parent), ink_(ink), fill_(fill), rim_(rim) {}

protected:
    void paintEvent(QPaintEvent*) override {
        // Replaces the label's own drawing completely. The label still supplies the text, the font
        // and the size hint.
        QPainter painter(this);
        paintPill(painter, QRectF(rect()), text(), font(), ink_, fill_, rim_);
    }

private:
    QColor ink_;
    QColor fill_;
    QColor rim_;
};

// Shared by the badge widget and the painted card, so both kinds of pill have the same lettering.
QFont pillFont(QFont font) {
    font.setPointSizeF(8);
    font.setBold(true);
    return font;
}

QFont sized(QFont font, qreal size, QFont::Weight weight) {
    // Turns a size in pixels into points at 96 dots per inch: 14 becomes 10.5.
    font.setPointSizeF(size * 0.75);
    font.setWeight(weight);
    return font;
}

QLabel* pill(const QString& text, const QColor& ink, const QColor& fill, const QColor& rim,
             QWidget* parent) {
    auto* label = new PillLabel(text, ink, fill, rim, parent);
    label->setFont(pillFont(label->font()));
    // The margins become part of the label's size hint, which makes room for the padding that
    // paintPill leaves around the text.
    label->setContentsMargins(9, 2, 9, 2);
    // The pill may shrink below its hint but never grow past it, so a wide row does not stretch
    // it.
    label->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    return label;
}

} // namespace

QString AnnouncementValues::previewText(const CoreMemory& item) {
    QString text = deltaToPlainText(item.content);
    // Each line break becomes a space, so the preview wraps by width alone. Content of nothing but
    // breaks and spaces ends up empty, and lay then leaves the preview out.
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return text.trimmed();
}

QWidget* buildAnnouncementStatusBadge(const CoreMemory& item, QWidget* parent) {
    const bool dark = ThemeController::themeOf(parent).isDark();
    const ConversationTexts& texts = AppLocalizations::orEnglish(parent).conversationTexts();
    const bool released = AnnouncementValues::isReleased(item);
    const QColor ink(released ? kReleasedInk : kScheduledInk);
    QColor fill(released ? kReleasedPill : kScheduledPill);
    if (dark) {
        fill = ink;
        fill.setAlphaF(0.18);
    }
    // The text is put in upper case before the label is made, so the label's size hint is that of
    // the text really drawn.
    QLabel* badge = pill((released ? texts.an_released() : texts.an_scheduled()).toUpper(), ink,
                         fill, Qt::transparent, parent);
    badge->setObjectName(QStringLiteral("announcementStatusBadge"));
    return badge;
}

// ---- the card

AnnouncementCard::Style AnnouncementCard::styleFor(const QWidget* view) {
    const AppThemeData& theme = ThemeController::themeOf(view);
    const ConversationTexts& texts = AppLocalizations::orEnglish(view).conversationTexts();
    // Without a view, the application's default font is the base.
    const QFont base = view ? view->font() : QFont();
    Style style;
    style.title = sized(base, 14, QFont::DemiBold);
    style.preview = sized(base, 13, QFont::Normal);
    style.date = sized(base, 11, QFont::Normal);
    style.dateItalic = style.date;
    style.dateItalic.setItalic(true);
    style.pill = pillFont(base);
    // The date line has four forms: bit 1 means edited, bit 2 means scheduled, so 3 is both. Each
    // is measured as a rich text document, since the italic part can change the height and
    // baseline. lay picks a form with the same bits.
    for (int kind = 0; kind < 4; ++kind) {
        QTextDocument line;
        line.setDocumentMargin(0);
        line.setDefaultFont(style.date);
        QString html;
        if (kind & 1) {
            html +=
                QStringLiteral("<i>") + texts.an_edited().toHtmlEscaped() + QStringLiteral("</i>");
        }
        if (kind & 2) {
            html += texts.an_scheduled_for().toHtmlEscaped();
        }
        // The date is only a sample with digits and capitals to measure. Nothing but the line's
        // height and baseline is kept from it.
        line.setHtml(html + QStringLiteral("20 Dec 2026 09:30 AM"));
        line.documentLayout();
        const QTextLayout* shaped = line.firstBlock().layout();
        const QTextLine first = shaped && shaped->lineCount() > 0 ? shaped->lineAt(0) : QTextLine();
        style.dateLines[kind].height = line.size().height();
        // If the document yields no line, the plain date font's ascent stands in, so the baseline
        // is still usable.
        style.dateLines[kind].baseline =
            first.isValid() ? first.y() + first.ascent() : QFontMetricsF(style.date).ascent();
    }
    style.chipBase = base;
    style.ink = theme.colorScheme.onSurface;
    style.muted = theme.colorScheme.onSurfaceVariant();
    style.primary = theme.colorScheme.primary;
    style.markFill = style.primary;
    style.markFill.setAlphaF(0.12);
    style.surface = theme.colorScheme.surfaceContainerLowest();
    // Translucent, because paint lays it over the surface colour instead of replacing it.
    style.selection = style.primary;
    style.selection.setAlphaF(0.08);
    style.divider = theme.dividerColor;
    style.forcedInk = QColor(kForcedInk);
    style.forcedFill = QColor(kForcedPill);
    if (theme.isDark()) {
        style.forcedFill = style.forcedInk;
        style.forcedFill.setAlphaF(0.18);
    }
    style.edited = texts.an_edited();
    style.scheduledFor = texts.an_scheduled_for();
    style.forcedTo = texts.an_forced_to();
    // Sized as the badge's label sizes itself.
    QLabel measure(style.forcedTo);
    measure.setFont(style.pill);
    measure.setContentsMargins(9, 2, 9, 2);
    // Measured once per style, as the text is the same on each card. lay then only has to place
    // the badge.
    style.forcedSize = measure.sizeHint();
    return style;
}

std::shared_ptr<const AnnouncementCard::Layout> AnnouncementCard::lay(const CoreMemory& item,
                                                                      const Style& style, int width,
                                                                      bool compact,
                                                                      int previewLines) {
    // The geometry of the card as rows and columns: 8 around, the mark and then a column of
    // title, preview, date line and tags, 4 apart.
    constexpr int kPad = 8;
    constexpr int kGap = 4;
    auto layout = std::make_shared<Layout>();
    layout->width = width;
    layout->mark = QRectF(kPad, kPad, kMark, kMark);
    const qreal x = kPad + kMark + 10;
    // With a width of 300, x is 8 + 32 + 10 = 50 and the column is 300 - 50 - 8 = 242 wide. The
    // lower bound of 1 keeps a very narrow card from getting a zero or negative column.
    const qreal columnWidth = std::max<qreal>(1, width - x - kPad);
    qreal y = kPad;

    const QFontMetrics titleMetrics(style.title);
    layout->titleText = item.title.value_or(QString());
    layout->title = QRectF(x, y, columnWidth, titleMetrics.height());
    // From here on, y is the top of the next row: each part is placed at y and then moves it down
    // by its own height and gap.
    y += layout->title.height() + kGap;

    const QString preview = AnnouncementValues::previewText(item);
    if (!preview.isEmpty()) {
        // Only what the shown lines can hold: a line never holds more characters than pixels.
        const int lines = std::max(1, previewLines);
        // With two preview lines and a column of 242, at most 3 * 242 = 726 characters are kept,
        // so a long announcement is not wrapped in full just to show its start.
        layout->previewText = preview.left((lines + 1) * int(columnWidth));
        const QFontMetrics metrics(style.preview);
        // Wrapped in a box far taller than needed, so the result is the text's full height. paint
        // uses the same flags, font and width; if they differed, the drawn lines would not fit the
        // measured ones.
        const int wrapped =
            metrics
                .boundingRect(QRect(0, 0, int(columnWidth), 100000),
                              Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, layout->previewText)
                .height();
        // A short preview takes only the height it needs, and a longer one stops at the allowed
        // number of lines.
        layout->preview =
            QRectF(x, y, columnWidth, std::min(wrapped, metrics.lineSpacing() * lines));
        y += layout->preview.height() + kGap;
    }

    if (AnnouncementValues::isEdited(item)) {
        layout->edited = style.edited;
    }
    // The scheduled prefix is part of the date text, so it is measured and drawn with it in one
    // piece. The edited mark is kept apart because it is set in italics.
    layout->dateText =
        (AnnouncementValues::isWaiting(item) ? style.scheduledFor : QString()) +
        UtilDateTimeParser::formatDateWithAmPm(AnnouncementValues::shownDate(item).toLocalTime());
    const QFontMetricsF italic(style.dateItalic);
    const QFontMetricsF plain(style.date);
    const qreal dateWidth =
        std::ceil((layout->edited.isEmpty() ? 0 : italic.horizontalAdvance(layout->edited)) +
                  plain.horizontalAdvance(layout->dateText));
    // The same bits as in styleFor: an edited item that is still waiting uses form 3.
    const Style::DateLine& line = style.dateLines[(layout->edited.isEmpty() ? 0 : 1) |
                                                  (AnnouncementValues::isWaiting(item) ? 2 : 0)];
    const qreal dateHeight = std::ceil(line.height);
    layout->dateBaseline = line.baseline;
    QSizeF forced;
    if (item.forceRead) {
        // A compact card has its forced badge beside the date. Other cards have it in the bottom
        // right corner, which can only be placed once the height is known.
        layout->forced = compact ? Forced::onDateLine : Forced::inCorner;
        forced = style.forcedSize;
    }
    // The row is as tall as its tallest part, the 12 pixel calendar included. The badge counts
    // only when it sits on this row.
    const qreal rowHeight = std::max(
        {qreal(12), dateHeight, layout->forced == Forced::onDateLine ? forced.height() : 0});
    // Centred and rounded down to a whole pixel: in a row 17 high the icon starts floor(2.5) = 2
    // below the top.
    layout->calendar = QRectF(x, y + std::floor((rowHeight - 12) / 2), 12, 12);
    // A label taller than its text centres the text's block, on whole pixels.
    layout->date =
        QRectF(x + 16, y + std::floor((rowHeight - dateHeight) / 2), dateWidth, dateHeight);
    if (layout->forced == Forced::onDateLine) {
        layout->forcedBox = QRectF(
            QPointF(layout->date.right() + kGap, y + std::floor((rowHeight - forced.height()) / 2)),
            forced);
    }
    y += rowHeight;

    if (!item.tags.isEmpty()) {
        // The date row adds no gap after itself, so a card without tags does not end in an extra
        // one.
        y += kGap;
        qreal chipX = x;
        qreal chipHeight = 0;
        for (const CoreMemoryTag& tag : item.tags) {
            // The chip class gives the size from the same base font that paint passes to it later,
            // so box and text agree. The chips share one row, 6 apart, as high as the tallest of
            // them.
            const QSize size = AnnouncementTagChip::sizeFor(tag.name, style.chipBase);
            layout->chips.append({QRectF(QPointF(chipX, y), QSizeF(size)), tag.name});
            chipX += size.width() + 6;
            chipHeight = std::max<qreal>(chipHeight, size.height());
        }
        y += chipHeight;
    }
    if (layout->forced == Forced::inCorner) {
        // Room under the tags for the corner badge.
        y += 14;
    }
    // Never lower than the mark with its padding: 8 + 32 + 8 = 48.
    layout->height = int(std::max<qreal>(y + kPad, kPad * 2 + kMark));
    // Comes after the height, because this badge is placed from the card's bottom and right edges.
    if (layout->forced == Forced::inCorner) {
        layout->forcedBox =
            QRectF(QPointF(width - forced.width() - kPad, layout->height - forced.height() - kPad),
                   forced);
    }
    return layout;
}

void AnnouncementCard::paint(QPainter& painter, const QPointF& origin, const Layout& layout,
                             const Style& style, bool selected) {
    painter.save();
    // The layout's boxes count from the card's own corner, so one layout can be painted at any
    // position.
    painter.translate(origin);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(0, 0, layout.width, layout.height).adjusted(0.5, 0.5, -0.5, -0.5), 8,
                        8);
    painter.fillPath(path, style.surface);
    // The tint goes over the surface and under the texts, which keeps their own colours on a
    // selected card.
    if (selected) {
        painter.fillPath(path, style.selection);
        painter.setPen(QPen(style.primary, 1));
        painter.drawPath(path);
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(style.markFill);
    painter.drawEllipse(layout.mark);
    // The icon is 18 wide in a mark of 32, which leaves 14, or 7 on each side.
    CommonSvg::paint(painter, QRectF(layout.mark.topLeft() + QPointF(7, 7), QSizeF(18, 18)),
                     QStringLiteral("assets/svgs/announcement_icon.svg"), style.primary);

    painter.setFont(style.title);
    painter.setPen(style.ink);
    // The title is not shortened, so the clip cuts it at the column's edge. This inner save ends
    // the clip before the preview is drawn, while the font and pen were set outside it.
    painter.save();
    painter.setClipRect(layout.title);
    painter.drawText(layout.title, Qt::AlignLeft | Qt::AlignVCenter, layout.titleText);
    painter.restore();

    painter.setPen(style.muted);
    if (!layout.previewText.isEmpty()) {
        painter.save();
        painter.setClipRect(layout.preview);
        painter.setFont(style.preview);
        // The text gets the tall box used for measuring, and the clip hides the lines past the
        // allowed number.
        painter.drawText(QRectF(layout.preview.topLeft(), QSizeF(layout.preview.width(), 100000)),
                         Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, layout.previewText);
        painter.restore();
    }
    CommonSvg::paint(painter, layout.calendar, QStringLiteral("assets/svgs/calendar_date.svg"),
                     style.muted);
    // On the line's own baseline, as the label's document sets it.
    QPointF date(layout.date.left(), layout.date.top() + layout.dateBaseline);
    if (!layout.edited.isEmpty()) {
        painter.setFont(style.dateItalic);
        painter.drawText(date, layout.edited);
        // The plain part starts where the italic part ends, by the same width that lay counted
        // into the date box.
        date.setX(date.x() + QFontMetricsF(style.dateItalic).horizontalAdvance(layout.edited));
    }
    painter.setFont(style.date);
    painter.drawText(date, layout.dateText);
    for (const Chip& chip : layout.chips) {
        AnnouncementTagChip::paint(painter, chip.box, chip.name, style.chipBase, style.divider,
                                   style.ink);
    }
    if (layout.forced != Forced::none) {
        paintPill(painter, layout.forcedBox, style.forcedTo, style.pill, style.forcedInk,
                  style.forcedFill, style.forcedInk);
    }
    painter.restore();
}

// ---- the model

void AnnouncementCardModel::setItems(const QList<CoreMemory>& items, bool isLoadingMore,
                                     bool hasNextPage) {
    // Changes the rows as little as it can: a list that continues the present one keeps its cards
    // and gets the new ones at the end, and anything else resets the model. The next page flag is
    // set first, so a view reacting to the row signals already reads the new value.
    hasNext_ = hasNextPage;
    const auto same = [](const CoreMemory& a, const CoreMemory& b) {
        // An item counts as unchanged while its id and update time are the same, without comparing
        // its content.
        return a.id == b.id && a.updatedAt == b.updatedAt;
    };
    // With rows A, B, the items A, B, C extend the list. A, C or just A do not, and nor does a B
    // with a new update time.
    bool extends = items.size() >= qsizetype(rows_.size());
    for (size_t i = 0; extends && i < rows_.size(); ++i) {
        extends = same(*rows_[i], items.at(qsizetype(i)));
    }
    if (!extends) {
        beginResetModel();
        rows_.clear();
        for (const CoreMemory& item : items) {
            rows_.push_back(std::make_shared<const CoreMemory>(item));
        }
        // Set within the reset, so views never see the new cards with the old loading row.
        loadingMore_ = isLoadingMore;
        endResetModel();
        return;
    }
    const int before = cardCount();
    // The loading row sits after the last card and must go before cards are added there. With 20
    // cards and 40 items arriving, row 20 is removed and rows 20 to 39 are inserted; if loading
    // goes on, a new loading row is added at 40.
    if (loadingMore_ && (!isLoadingMore || items.size() != before)) {
        beginRemoveRows({}, before, before);
        loadingMore_ = false;
        endRemoveRows();
    }
    if (items.size() > before) {
        beginInsertRows({}, before, int(items.size()) - 1);
        for (qsizetype i = before; i < items.size(); ++i) {
            // Each item is held through its own pointer, so one obtained from itemAt stays good
            // when rows are added, but not after a reset.
            rows_.push_back(std::make_shared<const CoreMemory>(items.at(i)));
        }
        endInsertRows();
    }
    if (isLoadingMore && !loadingMore_) {
        beginInsertRows({}, cardCount(), cardCount());
        loadingMore_ = true;
        endInsertRows();
    }
}

const CoreMemory* AnnouncementCardModel::itemAt(int row) const {
    // The loading row and a row of -1 give null, so callers must check before they use the item.
    return row >= 0 && row < cardCount() ? rows_[size_t(row)].get() : nullptr;
}

bool AnnouncementCardModel::isSelected(int row) const {
    const CoreMemory* item = itemAt(row);
    // The selection is kept as an id, not a row, so it still marks the right card after the rows
    // are replaced.
    return item && selectedId_ && item->id == *selectedId_;
}

QString AnnouncementCardModel::cardId(int row) const {
    const CoreMemory* item = itemAt(row);
    return item ? item->id : QString();
}

QString AnnouncementCardModel::cardTitle(int row) const {
    const CoreMemory* item = itemAt(row);
    return item ? item->title.value_or(QString()) : QString();
}

// ---- the delegate

AnnouncementCardDelegate::AnnouncementCardDelegate(AnnouncementCardModel* model, bool compact,
                                                   int previewLines, int spacing, QObject* parent)
    : PaintedLaneDelegate(model, spacing, 8, parent), model_(model), compact_(compact),
      previewLines_(previewLines) {
}

const AnnouncementCard::Layout& AnnouncementCardDelegate::layoutAt(int row,
                                                                   const QWidget* view) const {
    // The cast holds because layCard hands out only layouts made by AnnouncementCard::lay.
    return static_cast<const AnnouncementCard::Layout&>(cardLayoutAt(row, view));
}

// Carries no measure of its own: heightFor answers with the height of the finished layout.
qreal AnnouncementCardDelegate::measureCard(int) const {
    return 0;
}

int AnnouncementCardDelegate::heightFor(int row, qreal, int) const {
    // The preview's wrapping decides the height: the layout is the measure.
    return layoutAt(row, nullptr).height;
}

std::shared_ptr<const PaintedCardLayout> AnnouncementCardDelegate::layCard(int row, int width,
                                                                           const QWidget*) const {
    const CoreMemory* item = model_->itemAt(row);
    // A row without an item is laid out as an empty announcement, so there is a layout even then.
    return AnnouncementCard::lay(item ? *item : CoreMemory(), style_, width, compact_,
                                 previewLines_);
}

void AnnouncementCardDelegate::restyleCards(const QWidget* view) {
    style_ = AnnouncementCard::styleFor(view);
}

void AnnouncementCardDelegate::paintCard(QPainter& painter, const QPointF& origin, int row,
                                         const PaintedCardLayout& layout, const QWidget*,
                                         bool) const {
    // The selection is read at painting time and is not part of the layout, so selecting another
    // card needs new pictures but no new geometry.
    AnnouncementCard::paint(painter, origin, static_cast<const AnnouncementCard::Layout&>(layout),
                            style_, model_->isSelected(row));
}

void AnnouncementCardDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                     const QModelIndex& index) const {
    // Only cards fade; the loading row and the selected card stay at full strength. With fading on
    // and nothing selected, every card fades.
    const bool faded =
        fades_ && index.row() < model_->cardCount() && !model_->isSelected(index.row());
    painter->save();
    if (faded) {
        // Set around the base class's painting, so it applies to the card as a whole. The restore
        // below keeps it from the next row.
        painter->setOpacity(AnnouncementCardList::kUnselectedOpacity);
    }
    PaintedLaneDelegate::paint(painter, option, index);
    painter->restore();
}

// ---- the list

AnnouncementCardList::AnnouncementCardList(bool compact, int previewLines, int spacing,
                                           QWidget* parent)
    : PaintedLaneCards(QByteArrayLiteral("application/x-velmora-announcement"), parent),
      model_(new AnnouncementCardModel(this)),
      delegate_(new AnnouncementCardDelegate(model_, compact, previewLines, spacing, this)) {
    setObjectName(QStringLiteral("announcementList"));
    viewport()->setCursor(Qt::PointingHandCursor);
    // Comes last, when the model and the delegate that was given it both exist.
    setUp(model_, delegate_);
}

void AnnouncementCardList::setItems(const QList<CoreMemory>& items, bool isLoadingMore,
                                    bool hasNextPage) {
    model_->setItems(items, isLoadingMore, hasNextPage);
    // Follows the model's update, so whatever it works out is based on the new rows.
    laneChanged();
}

void AnnouncementCardList::setSelection(std::optional<QString> id, bool fadeOthers) {
    // An unchanged selection returns early, which spares dropping the kept pictures and painting
    // them all again.
    if (model_->selectedId() == id && delegate_->fadesUnselected() == fadeOthers) {
        return;
    }
    model_->setSelectedId(std::move(id));
    delegate_->setFadesUnselected(fadeOthers);
    // The selected look is part of the kept pictures.
    delegate_->dropImages();
    viewport()->update();
}

QRect AnnouncementCardList::titleRect(int row) const {
    // Also covers the -1 that a point outside the rows gives and the loading row, which has no
    // title.
    if (row < 0 || row >= model_->cardCount()) {
        return {};
    }
    const AnnouncementCard::Layout& layout = delegate_->layoutAt(row, this);
    // The layout counts from the card's corner, so the box is moved to where the card stands in
    // the view and then rounded outwards to whole pixels.
    return layout.title.translated(cardRect(row).topLeft()).toAlignedRect();
}

void AnnouncementCardList::openCard(int row) {
    const CoreMemory* item = model_->itemAt(row);
    if (item && onOpen_) {
        // The callback may replace the rows this item lives in.
        const CoreMemory opened = *item;
        // The callback is copied as well, so it stays whole while it runs even if it sets another
        // one on this list.
        const std::function<void(const CoreMemory&)> onOpen = onOpen_;
        onOpen(opened);
    }
}

void AnnouncementCardList::requestMore() {
    // A list not on screen yet has no end to scroll near (its size is not the window's).
    if (onNearEnd_ && isVisible()) {
        onNearEnd_();
    }
}

bool AnnouncementCardList::viewportEvent(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const int row = indexAt(help->pos()).row();
        // Away from the cards this is an empty box that contains no point, so the tooltip is
        // hidden below.
        const QRect title = titleRect(row);
        if (title.contains(help->pos()) && !model_->cardTitle(row).isEmpty()) {
            // With the title's box given, Qt hides the tip as soon as the pointer leaves the
            // title, even while it is still on the card.
            QToolTip::showText(help->globalPos(), model_->cardTitle(row), viewport(), title);
        } else {
            QToolTip::hideText();
            event->ignore();
        }
        // Tooltip events end here in both cases, so the base class shows no tip of its own.
        return true;
    }
    return PaintedLaneCards::viewportEvent(event);
}
