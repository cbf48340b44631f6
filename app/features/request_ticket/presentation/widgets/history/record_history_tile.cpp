/*
 * Draws a whole column of history tiles in one widget, without a child widget per tile, and lets
 * the user select and copy sentence text. New tiles, fonts or themes only discard the layout;
 * layoutAt builds it again when a size, a hit test or a paint asks for it. Painting, hit testing
 * and accessibility share the resulting tile tops and heights. The selection is one tile index
 * with two character offsets into that tile's joined sentence, so it never spans two tiles.
 */
#include "features/request_ticket/presentation/widgets/history/record_history_tile.h"

#include "common_widget/accessibility/painted_item_accessible.h"
#include "features/request_ticket/presentation/widgets/request_ticket_avatar.h"
#include "shared/theme/app_colors_x.h"
#include "shared/theme/app_semantic_colors.h"
#include "shared/theme/text_look.h"
#include "shared/theme/theme_controller.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace record_history {

namespace {

constexpr qreal kHistoryTileRadius = 8;
constexpr int kHistoryTilePadding = 12;
constexpr int kHistoryTileGap = 12;
constexpr int kHeadGap = 8;
constexpr int kSentenceGap = 4;

// One tile as screen readers see it: its sentence, then who and when.
class TileAccessible final : public PaintedItemAccessible {
public:
    TileAccessible(TileColumn* column, int slot)
        : PaintedItemAccessible(column), column_(column), slot_(slot) {}

    // A screen reader can hold this object after the column is destroyed or has fewer tiles, so
    // the other queries check here before they touch a tile.
    bool isValid() const override { return column_ && slot_ < column_->tiles().size(); }
    QAccessible::Role role() const override { return QAccessible::StaticText; }
    QString text(QAccessible::Text kind) const override {
        if (!isValid()) {
            return {};
        }
        const HistoryTile& tile = column_->tiles().at(slot_);
        if (kind == QAccessible::Name) {
            return tile.sentenceText();
        }
        if (kind == QAccessible::Description) {
            return tile.actorName + QStringLiteral(", ") + tile.timeText;
        }
        return {};
    }
    QRect rect() const override { return isValid() ? onScreen(column_->tileRect(slot_)) : QRect(); }
    QAccessible::State state() const override {
        QAccessible::State state;
        state.invalid = !isValid();
        // The order matters: the validity test guards the use of column_ after it. A tile scrolled
        // out of the visible region also counts as invisible.
        state.invisible = !isValid() || hostHidden() ||
                          !column_->visibleRegion().intersects(column_->tileRect(slot_));
        state.selectableText = true;
        return state;
    }

private:
    QPointer<TileColumn> column_;
    int slot_;
};

} // namespace

// One tile's text: measures, and the sentence's lines at the column's width.
struct TileColumn::Laid {
    // Positions are relative to the tile's own top left corner, so a tile can move without a new
    // layout. namePos and timePos lie on the text baseline, sentencePos is the top left of the
    // first line.
    int height = 0;
    QPointF namePos;
    QPointF timePos;
    // The name as painted, cut with an ellipsis when it is wider than the text area.
    QString nameShown;
    QTextLayout sentence;
    QPointF sentencePos;
};

// Selection offsets and colour ranges count characters in this joined text, so it has to stay the
// same string that layoutAt gives to the QTextLayout.
QString HistoryTile::sentenceText() const {
    QString text;
    for (const SentenceSpan& span : sentence) {
        text += span.text;
    }
    return text;
}

TileColumn::TileColumn(ProviderContainer& container, QWidget* parent)
    : QWidget(parent), container_(container) {
    // The static initialiser runs for the first column only, so the accessibility factory is
    // installed once for the process.
    static const bool described = [] {
        QAccessible::installFactory(paintedRowsFactory<TileColumn, TileAccessible>);
        return true;
    }();
    Q_UNUSED(described);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // Tells layouts to ask heightForWidth, as a narrower column breaks into more lines and grows
    // taller.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    // A click gives the column the keyboard focus, which it needs to receive the copy key.
    setFocusPolicy(Qt::ClickFocus);
    images_ = new RequestTicketAvatarImages(container_, this);
    // A loaded picture fills a disc of fixed size, so a repaint is enough and the layout stays.
    connect(images_, &RequestTicketAvatarImages::imageReady, this, [this] { update(); });
    // The controller is shared and can outlive the column; with this as context the connection
    // ends when the column is destroyed.
    connect(&ThemeController::instance(), &ThemeController::themeChanged, this, [this] {
        forgetLayout();
        update();
    });
}

// Defined after Laid, because destroying the layouts held in laid_ needs the complete type.
TileColumn::~TileColumn() = default;

void TileColumn::setTiles(QList<HistoryTile> tiles) {
    tiles_ = std::move(tiles);
    // The old index would point into other text. A drag still under way stops selecting too, since
    // mouseMoveEvent checks the index.
    selTile_ = -1;
    forgetLayout();
    updateGeometry();
    update();
}

void TileColumn::forgetLayout() {
    laid_.clear();
    tops_.clear();
    heights_.clear();
    // No real width equals -1, so the next layoutAt does its work even for an empty column, where
    // the two sizes compared there are both 0.
    laidWidth_ = -1;
}

// Does nothing when the lines at hand already fit this width. Otherwise it breaks every sentence
// again, stacks the tiles from the top and records the total height. Code that reads tops_ or
// laid_ relies on this having run for the current width.
void TileColumn::layoutAt(int width) const {
    if (width == laidWidth_ && laid_.size() == static_cast<std::size_t>(tiles_.size())) {
        return;
    }
    const QFont nameFont = withTextStyle(font(), AppTextStyle{14, 600});
    const QFont timeFont = withTextStyle(font(), AppTextStyle{12, 400});
    const QFont sentenceFont = withTextStyle(font(), AppTextStyle{14, 400});
    const QFontMetricsF nameMetrics(nameFont);
    const QFontMetricsF timeMetrics(timeFont);
    // Raises the smaller time text by half the difference of the descents, so it sits more evenly
    // beside the name. Descents of 4 and 3 lift it by 0.5.
    const qreal timeLift = nameMetrics.descent() / 2 - timeMetrics.descent() / 2;
    const qreal left = kHistoryTilePadding + kAvatarSize + kHistoryTileGap;
    // At least 1, so a very narrow column still gives eliding and line breaking a positive width.
    const qreal textWidth = std::max<qreal>(1, width - left - kHistoryTilePadding);
    QTextOption option;
    // A word longer than the line is broken inside instead of running out of the tile.
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);

    laid_.resize(tiles_.size());
    tops_.resize(tiles_.size());
    int top = 0;
    for (int i = 0; i < tiles_.size(); ++i) {
        ++layoutCount_;
        const HistoryTile& tile = tiles_[i];
        if (!laid_[i]) {
            // The sentence is shaped once; only its lines are broken again at a new width.
            auto laid = std::make_unique<Laid>();
            laid->sentence.setText(tile.sentenceText());
            laid->sentence.setFont(sentenceFont);
            QList<QTextLayout::FormatRange> formats;
            int at = 0;
            for (const SentenceSpan& span : tile.sentence) {
                if (span.color && !span.text.isEmpty()) {
                    QTextCharFormat format;
                    format.setForeground(*span.color);
                    formats.append({at, static_cast<int>(span.text.size()), format});
                }
                // Spans without a colour get no format but still move the offset. "Set " without
                // and "High" with a colour give one range that starts at 4 and is 4 long.
                at += static_cast<int>(span.text.size());
            }
            laid->sentence.setFormats(formats);
            laid->sentence.setTextOption(option);
            laid_[i] = std::move(laid);
        }
        Laid& laid = *laid_[i];
        laid.nameShown = tile.actorName;
        qreal nameWidth = nameMetrics.horizontalAdvance(tile.actorName);
        if (nameWidth > textWidth) {
            laid.nameShown = nameMetrics.elidedText(tile.actorName, Qt::ElideRight, textWidth);
            // Measured again because the time is placed after the name as shown, not after the
            // full name.
            nameWidth = nameMetrics.horizontalAdvance(laid.nameShown);
        }
        const qreal timeWidth = timeMetrics.horizontalAdvance(tile.timeText);
        qreal y = kHistoryTilePadding;
        laid.namePos = QPointF(left, y + nameMetrics.ascent());
        qreal headHeight = nameMetrics.height();
        // With 200 for the text, a name of 120 and a time of 70 need 198 and share the line. A
        // name of 125 needs 203, so the time moves to a row of its own.
        if (nameWidth + kHeadGap + timeWidth <= textWidth) {
            laid.timePos =
                QPointF(left + nameWidth + kHeadGap, y + nameMetrics.ascent() - timeLift);
        } else {
            laid.timePos = QPointF(left, y + headHeight + timeMetrics.ascent());
            headHeight += timeMetrics.height();
        }
        y += headHeight + kSentenceGap;
        // Starting a layout drops the lines of the previous width but keeps the text and its
        // formats.
        laid.sentence.beginLayout();
        qreal lineY = 0;
        while (true) {
            QTextLine line = laid.sentence.createLine();
            if (!line.isValid()) {
                break;
            }
            // The width must be set before the height is read, because it decides what text the
            // line holds.
            line.setLineWidth(textWidth);
            line.setPosition(QPointF(0, lineY));
            lineY += line.height();
        }
        laid.sentence.endLayout();
        laid.sentencePos = QPointF(left, y);
        const qreal textBottom = y + lineY + kHistoryTilePadding;
        // Rounded up so the last line is not cut, and never lower than the avatar with its
        // padding.
        laid.height = static_cast<int>(
            std::ceil(std::max<qreal>(textBottom, kHistoryTilePadding * 2 + kAvatarSize)));
        tops_[i] = top;
        top += laid.height + kGap;
    }
    // Takes off the gap added after the last tile. Tiles of 60 and 80 leave top at 140 plus two
    // gaps and the height at 140 plus one.
    height_ = tiles_.isEmpty() ? 0 : top - kGap;
    laidWidth_ = width;
    heights_.insert(width, height_);
}

QRect TileColumn::tileRect(int index) const {
    layoutAt(width());
    if (index < 0 || index >= tiles_.size()) {
        return {};
    }
    return QRect(0, tops_[index], width(), laid_[index]->height);
}

int TileColumn::heightForWidth(int width) const {
    // Layouts ask at several widths before they settle: each is laid out once, and the lines
    // kept are those of the width painted.
    if (width != laidWidth_) {
        if (width < kHistoryTilePadding * 2 + kAvatarSize + kHistoryTileGap + 1) {
            // No room for a letter (a pass over a column not placed yet): each tile at its
            // least, rather than every sentence broken after each letter.
            const int count = static_cast<int>(tiles_.size());
            // Three tiles count as three least heights and two gaps. The lower bound of 0 keeps an
            // empty column from getting a negative height.
            return count * (kHistoryTilePadding * 2 + kAvatarSize) + std::max(0, count - 1) * kGap;
        }
        if (const auto known = heights_.constFind(width); known != heights_.cend()) {
            return *known;
        }
        // A width not met before does replace the kept lines; painting and hit testing get theirs
        // back by calling layoutAt with the real width.
        layoutAt(width);
    }
    return height_;
}

QSize TileColumn::sizeHint() const {
    // Layouts place it by its height for their width; the hint alone lays nothing out.
    const int count = static_cast<int>(tiles_.size());
    const int least =
        count * (kHistoryTilePadding * 2 + kAvatarSize) + std::max(0, count - 1) * kGap;
    // Before the first layout the hint is a width of 400 and the least height, afterwards the size
    // last laid out.
    return {laidWidth_ > 0 ? laidWidth_ : 400, laidWidth_ > 0 ? height_ : least};
}

QSize TileColumn::minimumSizeHint() const {
    return {0, 0};
}

void TileColumn::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::PaletteChange) {
        forgetLayout();
        updateGeometry();
        update();
    }
}

// Finds the last tile that starts at or above y, then checks that y is not below its end. With
// tops 0, 70 and 150, y 100 gives tile 1. If that tile is 70 tall, y 145 lies in the gap after it
// and gives -1.
int TileColumn::tileAt(int y) const {
    layoutAt(width());
    const auto found = std::upper_bound(tops_.begin(), tops_.end(), y);
    const int index = static_cast<int>(found - tops_.begin()) - 1;
    if (index < 0 || index >= tiles_.size() || y >= tops_[index] + laid_[index]->height) {
        return -1;
    }
    return index;
}

void TileColumn::paintEvent(QPaintEvent* event) {
    layoutAt(width());
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const AppThemeData& theme = ThemeController::themeOf(this);
    const AppSemanticColors& colors = appColors(this);
    const QColor onSurface = theme.colorScheme.onSurface;
    const QColor muted = textColor(theme, AppTextColorRole::mutedText);
    const QFont nameFont = withTextStyle(font(), AppTextStyle{14, 600});
    const QFont timeFont = withTextStyle(font(), AppTextStyle{12, 400});
    const qreal dpr = devicePixelRatioF();
    const QRect dirty = event->rect();
    const auto first = std::upper_bound(tops_.begin(), tops_.end(), dirty.top());
    // Starts at the last tile whose top is not below the dirty area and stops at the first one
    // past it, so a small repaint does not draw the whole column.
    for (int i = std::max(0, static_cast<int>(first - tops_.begin()) - 1);
         i < tiles_.size() && tops_[i] <= dirty.bottom(); ++i) {
        const HistoryTile& tile = tiles_[i];
        const Laid& laid = *laid_[i];
        painter.save();
        painter.translate(0, tops_[i]);
        painter.setPen(QPen(colors.subtleBorder, 1));
        painter.setBrush(colors.panelBg);
        // Half a pixel inwards puts the 1-px border on whole pixels and keeps it inside the tile.
        painter.drawRoundedRect(QRectF(0, 0, width(), laid.height).adjusted(0.5, 0.5, -0.5, -0.5),
                                kHistoryTileRadius, kHistoryTileRadius);
        QImage picture;
        if (tile.actorProfile && !tile.actorProfile->isEmpty()) {
            picture = images_->disc(tile.actorProfile, kAvatarSize, dpr);
        }
        RequestTicketAvatar::paint(
            painter, QRectF(kHistoryTilePadding, kHistoryTilePadding, kAvatarSize, kAvatarSize),
            tile.actorName, picture, std::nullopt, theme);
        painter.setPen(onSurface);
        painter.setFont(nameFont);
        painter.drawText(laid.namePos, laid.nameShown);
        painter.setPen(muted);
        painter.setFont(timeFont);
        painter.drawText(laid.timePos, tile.timeText);
        QList<QTextLayout::FormatRange> selection;
        if (selTile_ == i && selAnchor_ != selPos_) {
            QTextLayout::FormatRange range;
            // A drag can run backwards: an anchor of 9 and a position of 4 give start 4 and length
            // 5.
            range.start = std::min(selAnchor_, selPos_);
            range.length = std::abs(selPos_ - selAnchor_);
            range.format.setBackground(palette().highlight());
            range.format.setForeground(palette().highlightedText());
            selection.append(range);
        }
        // Set again after the muted time text, as spans without a colour are drawn in the
        // painter's pen.
        painter.setPen(onSurface);
        laid.sentence.draw(&painter, laid.sentencePos, selection);
        painter.restore();
    }
}

// Maps a point in column coordinates to a character offset. Above or below the sentence it gives
// -1, or with clamp the start or end of the text. Left or right of a line it gives the nearest
// offset in that line. It lays nothing out, so the tile needs its lines already.
int TileColumn::cursorAt(int index, const QPointF& pos, bool clamp) const {
    const Laid& laid = *laid_[index];
    const QPointF in = pos - QPointF(0, tops_[index]) - laid.sentencePos;
    const int count = laid.sentence.lineCount();
    if (count == 0) {
        return -1;
    }
    if (in.y() < 0) {
        return clamp ? 0 : -1;
    }
    const QTextLine last = laid.sentence.lineAt(count - 1);
    if (in.y() >= last.y() + last.height()) {
        return clamp ? static_cast<int>(laid.sentence.text().size()) : -1;
    }
    for (int l = 0; l < count; ++l) {
        const QTextLine line = laid.sentence.lineAt(l);
        if (in.y() < line.y() + line.height()) {
            return line.xToCursor(in.x());
        }
    }
    return -1;
}

void TileColumn::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    const QPointF pos = event->position();
    const int index = tileAt(static_cast<int>(pos.y()));
    // A press on the name, the avatar or a gap gives -1, which clears the selection instead of
    // starting one.
    const int cursor = index >= 0 ? cursorAt(index, pos, false) : -1;
    selecting_ = cursor >= 0;
    selTile_ = selecting_ ? index : -1;
    // Equal offsets mean that nothing is selected yet; the first move to another offset makes the
    // selection.
    selAnchor_ = selPos_ = std::max(0, cursor);
    setFocus(Qt::MouseFocusReason);
    update();
}

void TileColumn::mouseMoveEvent(QMouseEvent* event) {
    if (!selecting_ || selTile_ < 0 || selTile_ >= tiles_.size()) {
        setCursor(tileAt(static_cast<int>(event->position().y())) >= 0 ? Qt::IBeamCursor
                                                                       : Qt::ArrowCursor);
        return;
    }
    // Stays with the tile where the drag began and clamps, so dragging past its sentence selects
    // up to the start or end.
    const int cursor = cursorAt(selTile_, event->position(), true);
    if (cursor >= 0 && cursor != selPos_) {
        selPos_ = cursor;
        update();
    }
}

void TileColumn::mouseReleaseEvent(QMouseEvent*) {
    // Ends the drag only; the selection stays for copying.
    selecting_ = false;
}

QString TileColumn::selectedText() const {
    if (selTile_ < 0 || selTile_ >= tiles_.size() || selAnchor_ == selPos_) {
        return {};
    }
    return tiles_[selTile_].sentenceText().mid(std::min(selAnchor_, selPos_),
                                               std::abs(selPos_ - selAnchor_));
}

void TileColumn::selectSentenceOf(int index) {
    if (index < 0 || index >= tiles_.size()) {
        return;
    }
    selTile_ = index;
    selAnchor_ = 0;
    // An empty sentence leaves both offsets at 0, which counts as no selection.
    selPos_ = static_cast<int>(tiles_[index].sentenceText().size());
    update();
}

void TileColumn::copySelection() const {
    const QString text = selectedText();
    // Without a selection the clipboard keeps what it had.
    if (!text.isEmpty()) {
        QApplication::clipboard()->setText(text);
    }
}

void TileColumn::keyPressEvent(QKeyEvent* event) {
    if (event->matches(QKeySequence::Copy)) {
        copySelection();
        // The copy key is taken even with nothing selected, so it does not go on to a parent.
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void TileColumn::contextMenuEvent(QContextMenuEvent* event) {
    if (selectedText().isEmpty()) {
        return;
    }
    QMenu menu(this);
    // Uses the context and text of Qt's own text menus, so Qt's translations can supply the label.
    QAction* copy = menu.addAction(QGuiApplication::translate("QWidgetTextControl", "&Copy"));
    copy->setShortcut(QKeySequence::Copy);
    // The menu runs its own event loop, so the tiles may change while it is open. copySelection
    // reads the selection afresh and copies nothing if it has been cleared.
    if (menu.exec(event->globalPos()) == copy) {
        copySelection();
    }
}

} // namespace record_history
