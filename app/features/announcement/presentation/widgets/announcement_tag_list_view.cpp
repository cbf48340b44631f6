/*
 * Shows tags in a scrolling list, either as rows on one card with edit and delete buttons or as
 * separate result boxes that are tapped whole. The model holds the tags, the delegate paints them
 * from cached pictures, and the view owns the button geometry, which painting, clicks and tooltips
 * share. Clicks go straight to the view's callbacks, while actions called by name come in through
 * the model's setData() and reach the same callbacks through runAction(). Pulling down or wheeling
 * up at the top of the list calls `onPull_`, and the pull box gives the same gesture to other
 * content.
 */
#include "features/announcement/presentation/widgets/announcement_tag_list_view.h"

#include "common_widget/accessibility/item_view_accessible.h"
#include "common_widget/common_svg.h"
#include "common_widget/kept_cache.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/theme_controller.h"
#include "utils/format/util_date_time_parser.h"

#include <QCache>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolTip>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace {

const QColor kEditBlue = QColor::fromRgb(0x2F, 0x6F, 0xED);
const QColor kDeleteRed = QColor::fromRgb(0xE5, 0x3E, 0x3E);

// Paints both looks. It asks the view for the button places instead of working them out, so what
// is drawn and what can be clicked stay together.
class TagRowDelegate : public QStyledItemDelegate {
public:
    TagRowDelegate(AnnouncementTagListView* view) : QStyledItemDelegate(view), view_(view) {}

    // Depends on the look alone, not on the index: the view has uniform item sizes on and may take
    // one row's hint for the rest. In the results look the gap beneath a box is part of its row.
    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override {
        const int gap = view_->look() == AnnouncementTagListView::Look::results
                            ? AnnouncementTagListView::kResultGap
                            : 0;
        return {0, AnnouncementTagListView::kRowHeight + gap};
    }

    // Each row is drawn once into a picture and then copied: a keystroke shows mostly rows
    // that were on screen a moment ago, and drawing their text and icons again costs more.
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        const AppThemeData& theme = ThemeController::themeOf(view_);
        const bool lastRow = index.row() + 1 == index.model()->rowCount();
        const qreal ratio = view_->devicePixelRatioF();
        // The key names what the picture was drawn from: the texts, the size, light or dark, and
        // the pixel ratio. `lastRow` is in it because the last row has no divider, so a row that
        // gains a follower needs another picture.
        const QString key = index.data(AnnouncementTagListModel::idRole).toString() + u'|' +
                            index.data(Qt::DisplayRole).toString() + u'|' +
                            index.data(AnnouncementTagListModel::createdRole).toString() +
                            QStringLiteral("|%1x%2|%3|%4|%5")
                                .arg(option.rect.width())
                                .arg(option.rect.height())
                                .arg(theme.isDark())
                                .arg(lastRow)
                                .arg(ratio);
        // The cache owns this picture and may delete it on a later insert, so it is drawn at once
        // and the pointer is not kept.
        if (const QPixmap* cached = rows_.object(key)) {
            painter->drawPixmap(option.rect.topLeft(), *cached);
            return;
        }
        // Sized in device pixels but painted in logical ones: at a ratio of 2, a row of 400 x 50
        // gets 800 x 100 pixels. The transparent ground lets the card painted by the view show
        // through.
        QPixmap row(option.rect.size() * ratio);
        row.setDevicePixelRatio(ratio);
        row.fill(Qt::transparent);
        {
            // The inner block ends this painter before the picture is drawn and copied below.
            QPainter into(&row);
            QStyleOptionViewItem local = option;
            // The picture starts at 0,0 wherever the row sits; the real position goes along as
            // `origin`, for the buttons.
            local.rect = QRect(QPoint(0, 0), option.rect.size());
            paintRow(&into, local, index, theme, option.rect.topLeft());
        }
        painter->drawPixmap(option.rect.topLeft(), row);
        // Stored after drawing, since QCache deletes an object at once if its cost is above the
        // limit. The cost is the size in KiB at four bytes a pixel: 1200 x 50 pixels make 60000 /
        // 256 = 234. The minimum of 1 keeps a tiny picture from counting as free.
        rows_.insert(key, new QPixmap(row),
                     std::max<int>(1, int(row.width() * row.height() / 256)));
    }

private:
    // `origin`: where the row sits in the view (the button places are the view's).
    void paintRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index,
                  const AppThemeData& theme, const QPoint& origin) const {
        const bool results = view_->look() == AnnouncementTagListView::Look::results;
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        QRect box = option.rect;
        if (results) {
            // The gap is cut off the bottom, so the box and what is centred in it ignore the space
            // between rows.
            box = box.adjusted(0, 0, -1, -AnnouncementTagListView::kResultGap);
            painter->setPen(QPen(theme.dividerColor, 1));
            painter->setBrush(theme.colorScheme.surfaceContainerLowest());
            // The half-pixel inset puts the one-pixel pen on pixel centres, which keeps the
            // straight edges sharp.
            painter->drawRoundedRect(QRectF(box).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
        } else if (index.row() + 1 < index.model()->rowCount()) {
            // The divider lies inside the row's own last pixel line, 12 in from both sides: 376
            // wide in a row of 400. The last row goes without, as the card's rim closes it.
            painter->fillRect(QRect(box.left() + 12, box.bottom(), box.width() - 24, 1),
                              theme.dividerColor);
        }
        const int iconSize = AnnouncementTagListView::kIconSize;
        const QRect icon(box.left() + 12, box.top() + (box.height() - iconSize) / 2, iconSize,
                         iconSize);
        QColor disc = theme.colorScheme.primary;
        disc.setAlphaF(theme.isDark() ? 0.22 : 0.12);
        paintDisc(*painter, icon, disc, QStringLiteral("assets/svgs/tag_create_icon.svg"),
                  theme.colorScheme.primary, 12);

        const int textLeft = icon.right() + 12;
        // Without buttons the text may run to the box's edge; otherwise it stops 8 before the edit
        // button. Only the x of that rectangle is used, so the row's height in the view does not
        // matter here.
        const int textRight =
            results ? box.right() - 12 : view_->editButtonRect(index.row()).left() - 8;
        // In a very narrow view the buttons can lie left of the text's start; the width is then 0
        // instead of negative.
        const QRect textArea(textLeft, box.top(), std::max(0, textRight - textLeft), box.height());
        QFont name = view_->font();
        name.setPointSizeF(10.5);
        name.setWeight(QFont::DemiBold);
        QFont date = view_->font();
        date.setPointSizeF(8.5);
        const QFontMetrics nameMetrics(name);
        const QFontMetrics dateMetrics(date);
        // Name and date are centred as one block: with heights of 17 and 14 the block is 33, and
        // in a box of 50 it starts (50 - 33) / 2 = 8 below the top.
        const int block = nameMetrics.height() + 2 + dateMetrics.height();
        const int top = textArea.top() + (textArea.height() - block) / 2;
        painter->setFont(name);
        painter->setPen(theme.colorScheme.onSurface);
        painter->drawText(QRect(textLeft, top, textArea.width(), nameMetrics.height()),
                          Qt::AlignLeft | Qt::AlignVCenter,
                          nameMetrics.elidedText(index.data(Qt::DisplayRole).toString(),
                                                 Qt::ElideRight, textArea.width()));
        painter->setFont(date);
        painter->setPen(theme.colorScheme.onSurfaceVariant());
        painter->drawText(
            QRect(textLeft, top + nameMetrics.height() + 2, textArea.width(), dateMetrics.height()),
            Qt::AlignLeft | Qt::AlignVCenter,
            index.data(AnnouncementTagListModel::createdRole).toString());

        if (!results) {
            const auto button = [&](const QRect& rect, const QString& path, const QColor& ink) {
                QColor fill = ink;
                fill.setAlphaF(theme.isDark() ? 0.18 : 0.1);
                paintDisc(*painter, rect, fill, path, ink, 5);
            };
            // The view gives places in its own coordinates, but the picture starts at 0,0. For a
            // row at y 120, a button at y 134 is drawn at 14.
            button(view_->editButtonRect(index.row()).translated(-origin),
                   QStringLiteral("assets/svgs/edit.svg"), kEditBlue);
            button(view_->deleteButtonRect(index.row()).translated(-origin),
                   QStringLiteral("assets/svgs/trash.svg"), kDeleteRed);
        }
        painter->restore();
    }

    // A round disc with its icon, the same on every row: drawn once per look and copied, as
    // drawing the icon costs more than the rest of a new row.
    void paintDisc(QPainter& painter, const QRect& rect, const QColor& fill, const QString& path,
                   const QColor& ink, int inset) const {
        const qreal ratio = view_->devicePixelRatioF();
        // The pixel ratio is not part of the key, so the cache is told of it before the lookup.
        discs_.useRatio(ratio);
        // The inset and the height are not in the key. That works because each icon is drawn with
        // one inset (12 for the tag, 5 for the buttons) and the rectangles are square; a second
        // inset for the same icon, colours and width would need a longer key.
        const QString key = path + u'|' + fill.name(QColor::HexArgb) + u'|' +
                            ink.name(QColor::HexArgb) + u'|' + QString::number(rect.width());
        const QPixmap* kept = discs_.find(key);
        if (!kept) {
            QPixmap drawn(rect.size() * ratio);
            drawn.setDevicePixelRatio(ratio);
            drawn.fill(Qt::transparent);
            QPainter into(&drawn);
            into.setRenderHint(QPainter::Antialiasing);
            into.setPen(Qt::NoPen);
            into.setBrush(fill);
            into.drawEllipse(QRect(QPoint(0, 0), rect.size()));
            CommonSvg::paint(
                into, QRectF(QPointF(0, 0), rect.size()).adjusted(inset, inset, -inset, -inset),
                path, ink);
            // The painter is still in scope here, so it is ended by hand before the picture is
            // handed to the cache.
            into.end();
            kept = &discs_.keep(key, drawn);
        }
        painter.drawPixmap(rect.topLeft(), *kept);
    }

    // The view is also the delegate's parent, so the pointer holds as long as the delegate lives.
    AnnouncementTagListView* view_;
    // Both caches are mutable because paint() is const and fills them.
    mutable KeptCache<QString, QPixmap> discs_{16};
    // About 250 rows of a wide window.
    mutable QCache<QString, QPixmap> rows_{30'000};
};

} // namespace

AnnouncementTagListModel::AnnouncementTagListModel(QObject* parent) : QAbstractListModel(parent) {
}

// A full reset: indexes taken before it are no longer valid, and views ask for the rows anew.
void AnnouncementTagListModel::setTags(QList<AnnouncementTag> tags) {
    beginResetModel();
    tags_ = std::move(tags);
    endResetModel();
}

// A valid parent is a tag, and tags have no children; the list is flat.
int AnnouncementTagListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(tags_.size());
}

// An invalid index, a row past the end or an unknown role gives an empty QVariant.
QVariant AnnouncementTagListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= tags_.size()) {
        return {};
    }
    const AnnouncementTag& tag = tags_.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return tag.name;
    case idRole:
        return tag.id;
    case createdRole:
        // Formatted only for rows on screen: a keystroke over thousands of tags stays cheap.
        return UtilDateTimeParser::formatDate(tag.createdAt.toLocalTime());
    case Qt::AccessibleDescriptionRole:
        return UtilDateTimeParser::formatDate(tag.createdAt.toLocalTime());
    // The same names for each row; setData() takes one of them back under this role to run the
    // action.
    case item_view_accessible::rowActionsRole:
        return actionNames_;
    default:
        return {};
    }
}

// Stores nothing: writing an action's name under rowActionsRole runs that action on the row. True
// means that the name was passed on, not that it matched an action. Other roles, an invalid index
// or a missing handler give false.
bool AnnouncementTagListModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (role != item_view_accessible::rowActionsRole || !index.isValid() || !onAction_) {
        return false;
    }
    onAction_(index.row(), value.toString());
    return true;
}

AnnouncementTagListView::AnnouncementTagListView(Look look, QWidget* parent)
    : QListView(parent), look_(look), model_(new AnnouncementTagListModel(this)) {
    setObjectName(look == Look::rows ? QStringLiteral("announcementTagList")
                                     : QStringLiteral("announcementTagResults"));
    setModel(model_);
    // setItemDelegate() does not take ownership; the delegate is freed because its constructor
    // makes the view its parent.
    setItemDelegate(new TagRowDelegate(this));
    setUniformItemSizes(true);
    setFrameShape(QFrame::NoFrame);
    setSelectionMode(QAbstractItemView::NoSelection);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setMouseTracking(true);
    viewport()->setAutoFillBackground(false);
    // A promise to Qt that paintEvent() covers each pixel it is asked for, so nothing beneath is
    // painted first. The fill at the start of paintEvent() keeps it and must stay.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    setAutoFillBackground(false);
    model_->setOnAction([this](int row, const QString& name) { runAction(row, name); });
}

void AnnouncementTagListView::setTags(QList<AnnouncementTag> tags) {
    model_->setTags(std::move(tags));
    // The whole viewport is repainted, as the card behind the rows grows and shrinks with their
    // number.
    viewport()->update();
}

// In viewport coordinates, so the place moves as the list scrolls. Counted from the right: margin
// 12, delete, a gap of 8, edit. If a button were 28 wide in a row whose right() is 399, edit would
// start at 399 - 12 - 56 - 8 = 323 and delete at 359. The results look has no buttons and gets an
// empty rectangle, which contains no point.
QRect AnnouncementTagListView::editButtonRect(int row) const {
    if (look_ != Look::rows) {
        return {};
    }
    const QRect box = visualRect(model_->index(row));
    return {box.right() - 12 - 2 * kButtonSize - 8, box.top() + (box.height() - kButtonSize) / 2,
            kButtonSize, kButtonSize};
}

QRect AnnouncementTagListView::deleteButtonRect(int row) const {
    if (look_ != Look::rows) {
        return {};
    }
    const QRect box = visualRect(model_->index(row));
    return {box.right() - 12 - kButtonSize, box.top() + (box.height() - kButtonSize) / 2,
            kButtonSize, kButtonSize};
}

// Runs an action known only by its name. The names are positional: the first is edit, the second
// delete, and with any other number of names nothing runs. The row is checked because it comes
// from outside the view.
void AnnouncementTagListView::runAction(int row, const QString& name) {
    if (row < 0 || row >= model_->tags().size()) {
        return;
    }
    // A copy, since the callback may replace the tags and free the one in the list.
    const AnnouncementTag tag = model_->tags().at(row);
    const QStringList names =
        model_->data(model_->index(row), item_view_accessible::rowActionsRole).toStringList();
    if (names.size() == 2 && name == names.at(0) && onEdit_) {
        onEdit_(tag);
    } else if (names.size() == 2 && name == names.at(1) && onDelete_) {
        onDelete_(tag);
    }
}

// Paints from back to front: the page's surface, the card, then the rows by the base class. Each
// painter here lives in its own block, because a widget takes only one active painter at a time
// and the base class opens another.
void AnnouncementTagListView::paintEvent(QPaintEvent* event) {
    const AppThemeData& theme = ThemeController::themeOf(this);
    {
        // Opaque: the page's surface painted here, so a repaint of the rows leaves the widgets
        // beneath alone.
        QPainter background(viewport());
        background.fillRect(event->rect(), theme.colorScheme.surface);
    }
    if (look_ == Look::rows && model_->rowCount() > 0) {
        // The rows sit on one rounded card as tall as they are (or the view).
        QPainter painter(viewport());
        painter.setRenderHint(QPainter::Antialiasing);
        // The card is measured from the first and last row, on screen or not, so it scrolls with
        // them and its top turns negative once the list has moved.
        const QRect first = visualRect(model_->index(0));
        const QRect last = visualRect(model_->index(model_->rowCount() - 1));
        const QRectF card(0.5, first.top() + 0.5, viewport()->width() - 1.0,
                          last.bottom() - first.top());
        // The large inside as plain rectangles and only the corners smoothed: a keystroke
        // repaints the whole card, and a smoothed fill of all of it costs milliseconds.
        constexpr int radius = 10;
        const QColor fill = theme.colorScheme.surfaceContainerLowest();
        // Aligning undoes the half-pixel inset: three rows of 50 give a card from 0.5 to 149.5,
        // and this rectangle is 0 to 150 again.
        const QRect inside = card.toAlignedRect();
        // Two crossing bands leave just the four corner squares open. For 400 x 150 they are 400 x
        // 130 and 380 x 150.
        painter.fillRect(inside.adjusted(0, radius, 0, -radius), fill);
        painter.fillRect(inside.adjusted(radius, 0, -radius, 0), fill);
        QRegion corners;
        // right() and bottom() of a QRect are the last pixel inside, hence `radius + 1`: with a
        // right of 399 the square starts at 389 and needs 11 pixels to reach the edge.
        for (const QPoint& at : {inside.topLeft(), inside.topRight() - QPoint(radius, 0),
                                 inside.bottomLeft() - QPoint(0, radius),
                                 inside.bottomRight() - QPoint(radius, radius)}) {
            corners += QRect(at, QSize(radius + 1, radius + 1));
        }
        painter.save();
        // The rounded card is drawn whole, but the clip lets only its corners through, with their
        // part of the rim.
        painter.setClipRegion(corners, Qt::IntersectClip);
        painter.setPen(QPen(theme.dividerColor, 1));
        painter.setBrush(fill);
        painter.drawRoundedRect(card, radius, radius);
        painter.restore();
        // The clip also cut off the straight parts of the rim, so they are added as one-pixel
        // strips between the corners.
        const QColor rim = theme.dividerColor;
        painter.fillRect(
            QRect(inside.left() + radius, inside.top(), inside.width() - 2 * radius, 1), rim);
        painter.fillRect(
            QRect(inside.left() + radius, inside.bottom(), inside.width() - 2 * radius, 1), rim);
        painter.fillRect(
            QRect(inside.left(), inside.top() + radius, 1, inside.height() - 2 * radius), rim);
        painter.fillRect(
            QRect(inside.right(), inside.top() + radius, 1, inside.height() - 2 * radius), rim);
    }
    QListView::paintEvent(event);
}

// A pull can only begin with the list at its top. Anywhere else the start is left empty, so
// dragging down in a scrolled list does not count.
void AnnouncementTagListView::mousePressEvent(QMouseEvent* event) {
    pressedAt_ = verticalScrollBar()->value() == 0 ? std::optional<int>(event->position().y())
                                                   : std::nullopt;
    QListView::mousePressEvent(event);
}

void AnnouncementTagListView::mouseReleaseEvent(QMouseEvent* event) {
    const QPoint pos = event->position().toPoint();
    // Taken and cleared in one step, so one press serves at most one release.
    const std::optional<int> from = std::exchange(pressedAt_, std::nullopt);
    // Only a downward drag counts, as an upward one gives a negative distance. The early return
    // keeps a pull that ends over a button from also clicking it.
    if (from && onPull_ && pos.y() - *from >= kPullDistance) {
        onPull_();
        return;
    }
    QListView::mouseReleaseEvent(event);
    if (event->button() != Qt::LeftButton) {
        return;
    }
    const QModelIndex index = indexAt(pos);
    if (!index.isValid()) {
        return;
    }
    // Copied for the same reason as in runAction().
    const AnnouncementTag tag = model_->tags().at(index.row());
    // A result is tapped anywhere on its row, a row in the other look only on its buttons. Their
    // rectangles grow by 4 on each side, which just uses up the gap of 8 between them, so the two
    // areas meet without overlapping.
    if (look_ == Look::results) {
        if (onTap_) {
            onTap_(tag);
        }
    } else if (editButtonRect(index.row()).adjusted(-4, -4, 4, 4).contains(pos)) {
        if (onEdit_) {
            onEdit_(tag);
        }
    } else if (deleteButtonRect(index.row()).adjusted(-4, -4, 4, 4).contains(pos)) {
        if (onDelete_) {
            onDelete_(tag);
        }
    }
}

// Adds up upward wheel steps at the top until they reach kWheelPull, then starts again from 0.
// Small touchpad steps therefore count like one large notch. Any other wheel event clears the sum
// and scrolls as usual, and so does each one when no pull handler is set.
void AnnouncementTagListView::wheelEvent(QWheelEvent* event) {
    if (onPull_ && verticalScrollBar()->value() == 0 && event->angleDelta().y() > 0) {
        wheelPull_ += event->angleDelta().y();
        if (wheelPull_ >= kWheelPull) {
            wheelPull_ = 0;
            onPull_();
        }
        event->accept();
        return;
    }
    wheelPull_ = 0;
    QListView::wheelEvent(event);
}

// Names the button under the pointer, here by its exact rectangle without the margin that clicks
// get. Elsewhere in the rows look a tooltip still showing is hidden; the results look leaves
// tooltips to the base class.
bool AnnouncementTagListView::viewportEvent(QEvent* event) {
    if (event->type() == QEvent::ToolTip && look_ == Look::rows) {
        auto* help = static_cast<QHelpEvent*>(event);
        const QModelIndex index = indexAt(help->pos());
        if (index.isValid()) {
            const QStringList names =
                index.data(item_view_accessible::rowActionsRole).toStringList();
            const int row = index.row();
            if (names.size() == 2 && editButtonRect(row).contains(help->pos())) {
                QToolTip::showText(help->globalPos(), names.at(0), viewport());
                return true;
            }
            if (names.size() == 2 && deleteButtonRect(row).contains(help->pos())) {
                QToolTip::showText(help->globalPos(), names.at(1), viewport());
                return true;
            }
        }
        QToolTip::hideText();
        return true;
    }
    return QListView::viewportEvent(event);
}

// The scroll area takes ownership of `content`. Both its viewport and the content are watched,
// because mouse events go to the widget under the pointer and the content normally covers the
// viewport.
AnnouncementPullBox::AnnouncementPullBox(QWidget* content, std::function<void()> onPull,
                                         QWidget* parent)
    : QWidget(parent), onPull_(std::move(onPull)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("announcementTagPullBox"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    // At least as tall as the box: the content fills it, so there is always something to pull.
    scroll->setWidget(content);
    column->addWidget(scroll);
    scroll->viewport()->installEventFilter(this);
    content->installEventFilter(this);
}

// The list's pull gesture for a plain widget. Presses are only noted and passed on; a release that
// completes a pull is swallowed, so the content does not take it for a click.
bool AnnouncementPullBox::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        // Global positions, since press and release may come from either of the two watched
        // widgets, whose own coordinates can differ.
        pressedAt_ = int(static_cast<QMouseEvent*>(event)->globalPosition().y());
        break;
    case QEvent::MouseButtonRelease: {
        const std::optional<int> from = std::exchange(pressedAt_, std::nullopt);
        const int y = int(static_cast<QMouseEvent*>(event)->globalPosition().y());
        if (from && y - *from >= AnnouncementTagListView::kPullDistance && onPull_) {
            onPull_();
            return true;
        }
        break;
    }
    case QEvent::Wheel: {
        const int delta = static_cast<QWheelEvent*>(event)->angleDelta().y();
        // Upward steps are consumed even before the threshold. A downward or purely sideways step
        // (delta 0) clears the sum and goes on to the content.
        if (delta > 0) {
            wheelPull_ += delta;
            if (wheelPull_ >= AnnouncementTagListView::kWheelPull && onPull_) {
                wheelPull_ = 0;
                onPull_();
            }
            return true;
        }
        wheelPull_ = 0;
        break;
    }
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}
