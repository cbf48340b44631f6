/*
 * Paints keyword rows, maps clicks to them and offers them to screen readers. The model holds the
 * keywords plus an optional loading row, which has no keyword behind it, so code that reads a
 * keyword by row must check the range first. Painting, mouse handling and accessibility all take
 * their rectangles from AiMentionRowGeometry::of, which keeps what is drawn and what reacts in the
 * same place. Mouse clicks and accessible actions both end in openRow or editRow, which check the
 * row and call the page's callbacks.
 */
#include "features/ai_mention/presentation/widgets/ai_mention_list_view.h"

#include "common_widget/accessibility/painted_item_accessible.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/ai_mention_texts.h"
#include "shared/assets/svg_pixmap.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/theme_controller.h"

#include <QAccessible>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QStyledItemDelegate>

namespace {

// Rows count from 0, the shown positions from 1: row 0 reads "1.".
QString positionText(int row) {
    return QString::number(row + 1) + QLatin1Char('.');
}

QString countText(const QWidget* view, const AiMention& keyword) {
    return AppLocalizations::orEnglish(view).aiMentionTexts().ai_mention_word_count(
        QString::number(keyword.relativeWords.size()));
}

QFont rowFont(const QWidget* view, int weight) {
    return AppTheme::font(ThemeController::themeOf(view), AppTextStyle{14, weight, 1.0});
}

QPixmap rowIcon(const QString& path, const QColor& tint, qreal dpr) {
    return SvgPixmap::render(path, QSize(AiMentionRowGeometry::kIcon, AiMentionRowGeometry::kIcon),
                             dpr, tint);
}

// Draws from the view's model directly instead of through data(), since it needs the whole
// keyword. The view is its parent and so outlives it.
class AiMentionRowDelegate final : public QStyledItemDelegate {
public:
    explicit AiMentionRowDelegate(AiMentionListView* view)
        : QStyledItemDelegate(view), view_(view) {}

    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override {
        // The height is 52 for the box plus 5 of empty space below it, 57 in all. The width is
        // left at 0 because the list stretches its rows to the viewport.
        return QSize(0, AiMentionRowGeometry::kRowHeight + AiMentionRowGeometry::kGap);
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        const AppThemeData& theme = ThemeController::themeOf(view_);
        const auto& scheme = theme.colorScheme;
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        // Has to come before the items().at() below: the loading row's index equals the number of
        // keywords, one past the last valid one.
        if (view_->rows()->isLoadingRow(index.row())) {
            const QRect rect = option.rect;
            const int side = 20;
            QPen pen(scheme.primary, 2);
            pen.setCapStyle(Qt::RoundCap);
            painter->setPen(pen);
            // Angles are in sixteenths of a degree and run counterclockwise. The arc starts at
            // twelve o'clock and covers 270 degrees, leaving the top right quarter open.
            painter->drawArc(
                QRect(rect.center().x() - side / 2, rect.center().y() - side / 2, side, side),
                90 * 16, 270 * 16);
            painter->restore();
            return;
        }
        const AiMention& keyword = view_->rows()->items().at(index.row());
        const QFont font = rowFont(view_, 400);
        painter->setFont(font);
        // Uses the same weight 400 metrics as geometryOf. With another font here, the count would
        // have another width and the painted parts would shift away from the rectangles reported
        // elsewhere.
        const AiMentionRowGeometry g =
            AiMentionRowGeometry::of(option.rect, view_->canEdit(), QFontMetrics(font),
                                     positionText(index.row()), countText(view_, keyword));
        QPainterPath box;
        // Half a pixel inwards puts the 1 pixel outline on pixel centres, so it stays sharp and
        // inside the box.
        box.addRoundedRect(QRectF(g.box).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
        painter->fillPath(box, scheme.surface);
        painter->setPen(QPen(scheme.outlineVariantRole.value_or(scheme.onSurfaceVariant()), 1));
        painter->drawPath(box);

        painter->setPen(scheme.onSurfaceVariant());
        painter->drawText(g.position, Qt::AlignVCenter | Qt::AlignLeft, positionText(index.row()));
        painter->setFont(rowFont(view_, 500));
        painter->setPen(scheme.onSurface);
        painter->drawText(
            g.name, Qt::AlignVCenter | Qt::AlignLeft,
            painter->fontMetrics().elidedText(keyword.name, Qt::ElideRight, g.name.width()));
        painter->setFont(font);
        painter->setPen(scheme.onSurfaceVariant());
        painter->drawText(g.count, Qt::AlignVCenter | Qt::AlignRight, countText(view_, keyword));
        const qreal dpr = view_->devicePixelRatioF();
        // The edit rectangle is null when the user may not edit, and then no icon is drawn.
        if (!g.edit.isNull()) {
            painter->drawPixmap(
                g.edit, rowIcon(QStringLiteral("assets/svgs/edit.svg"), scheme.primary, dpr));
        }
        painter->drawPixmap(g.arrow, rowIcon(QStringLiteral("assets/svgs/right_arrow_icon.svg"),
                                             scheme.onSurface, dpr));
        painter->restore();
    }

private:
    AiMentionListView* view_;
};

// One keyword row as a list item named by the keyword; "Press" opens its details and, for
// holders of edit_ai_mention, a second action edits it.
class AiMentionRowAccessible final : public ActionablePaintedItemAccessible {
public:
    // Keeps the row number, not the keyword: after the rows change, this item speaks for whatever
    // keyword is now at that row, or becomes invalid if the list got shorter.
    AiMentionRowAccessible(AiMentionListView* view, int row)
        : ActionablePaintedItemAccessible(view), view_(view), row_(row) {}

    // A screen reader can hold this object longer than the view lives; the guarded pointer then
    // turns null and the item reports itself invalid.
    bool isValid() const override { return view_ && row_ < view_->rows()->items().size(); }
    QString text(QAccessible::Text kind) const override {
        if (!isValid()) {
            return {};
        }
        const AiMention& keyword = view_->rows()->items().at(row_);
        if (kind == QAccessible::Name) {
            return keyword.name;
        }
        return kind == QAccessible::Description ? countText(view_, keyword) : QString();
    }
    QRect rect() const override {
        return isValid() ? onScreen(view_->geometryOf(row_).box, view_->viewport()) : QRect();
    }
    QAccessible::Role role() const override { return QAccessible::ListItem; }
    QAccessible::State state() const override {
        QAccessible::State state;
        state.invalid = !isValid();
        // For a row out of range geometryOf gives an empty box, which intersects nothing, so such
        // an item also counts as invisible. The same test covers rows scrolled out of the
        // viewport.
        state.invisible = !view_ || !view_->isVisible() || hostHidden() ||
                          !view_->viewport()->rect().intersects(view_->geometryOf(row_).box);
        return state;
    }
    QStringList actionNames() const override {
        QStringList names{pressAction()};
        // The edit action is listed only while editing is allowed. doAction checks again, because
        // the permission may have changed since the names were read.
        if (view_ && view_->canEdit()) {
            names.append(editName());
        }
        return names;
    }
    QString localizedActionName(const QString& name) const override { return name; }
    QString localizedActionDescription(const QString& name) const override { return name; }
    void doAction(const QString& name) override {
        if (!isValid()) {
            return;
        }
        // The edit action's name is its translated text, so it is matched against the same text it
        // was listed under.
        if (name == pressAction()) {
            view_->openRow(row_);
        } else if (name == editName() && view_->canEdit()) {
            view_->editRow(row_);
        }
    }

private:
    QString editName() const {
        return AppLocalizations::orEnglish(view_).aiMentionTexts().ai_mention_edit_action();
    }

    QPointer<AiMentionListView> view_;
    int row_;
};

// The accessible list around the rows; it creates an item for a slot when one is asked for.
class AiMentionRowsAccessible final : public PaintedItemsAccessible {
public:
    explicit AiMentionRowsAccessible(AiMentionListView* view)
        : PaintedItemsAccessible(view, QAccessible::List) {}

    AiMentionListView* view() const { return static_cast<AiMentionListView*>(widget()); }
    // Counts keywords only, so the loading row that rowCount includes is not offered as a list
    // item.
    int childCount() const override { return int(view()->rows()->items().size()); }

protected:
    QAccessibleInterface* createItem(int slot) const override {
        return new AiMentionRowAccessible(view(), slot);
    }
};

QAccessibleInterface* aiMentionRowsFactory(const QString& className, QObject* object) {
    // Qt passes the class name from the meta object, so this string must stay equal to the class
    // name, and the class needs its Q_OBJECT. A null result leaves the object to other factories.
    if (className == QLatin1String("AiMentionListView") && object && object->isWidgetType()) {
        return new AiMentionRowsAccessible(static_cast<AiMentionListView*>(object));
    }
    return nullptr;
}

} // namespace

void AiMentionListModel::setRows(const QList<AiMention>& items, bool loadingMore) {
    // Setting the same rows again would reset the model and make the view lay everything out anew
    // for nothing.
    if (items == items_ && loadingMore == loadingMore_) {
        return;
    }
    // Both members change between begin and end, so the view never sees new items with the old
    // loading flag.
    beginResetModel();
    items_ = items;
    loadingMore_ = loadingMore;
    endResetModel();
}

int AiMentionListModel::rowCount(const QModelIndex& parent) const {
    // Twenty keywords with a page on its way give 21 rows. A valid parent gets 0, since the list
    // is flat.
    return parent.isValid() ? 0 : int(items_.size()) + (loadingMore_ ? 1 : 0);
}

QVariant AiMentionListModel::data(const QModelIndex& index, int role) const {
    // The loading row passes the index check but lies past the keywords, so it has no text.
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= items_.size()) {
        return {};
    }
    return items_.at(index.row()).name;
}

// Works inwards from the right edge, then gives the name what is left. An item 400 wide at 0,0
// with editing and a count text 38 wide gives arrow 364 to 383, edit 332 to 351, count 280 to 319,
// position 16 to 39 and name 40 to 267. Without editing the count moves right and ends at 351.
AiMentionRowGeometry AiMentionRowGeometry::of(const QRect& item, bool canEdit,
                                              const QFontMetrics& metrics,
                                              const QString& positionText,
                                              const QString& countText) {
    AiMentionRowGeometry g;
    g.box = QRect(item.left(), item.top(), item.width(), kRowHeight);
    const QRect inner = g.box.adjusted(kPadding, 0, -kPadding, 0);
    // For a box at the top, the centre is 25, so the icon starts at 25 - 10 + 1 = 16 and has 16
    // pixels above and below.
    const int iconTop = inner.center().y() - kIcon / 2 + 1;
    g.arrow = QRect(inner.right() - kIcon + 1, iconTop, kIcon, kIcon);
    int right = g.arrow.left() - kSpacing;
    if (canEdit) {
        g.edit = QRect(right - kIcon, iconTop, kIcon, kIcon);
        right = g.edit.left() - kSpacing;
    }
    const int countWidth = metrics.horizontalAdvance(countText) + 2;
    g.count = QRect(right - countWidth, inner.top(), countWidth, inner.height());
    // The minimum of 24 makes names start at the same x while the position text is at most 16
    // wide; longer numbers push their own row's name to the right.
    const int positionWidth = std::max(24, metrics.horizontalAdvance(positionText) + 8);
    g.position = QRect(inner.left(), inner.top(), positionWidth, inner.height());
    // In a very narrow row the width stops at 0 instead of going negative.
    g.name = QRect(g.position.right() + 1, inner.top(),
                   std::max(0, g.count.left() - kSpacing - g.position.right() - 1), inner.height());
    return g;
}

AiMentionListView::AiMentionListView(QWidget* parent)
    : QListView(parent), model_(new AiMentionListModel(this)) {
    // The static variable makes the factory install once per process, however many views are
    // created.
    static const bool accessible = [] {
        QAccessible::installFactory(aiMentionRowsFactory);
        return true;
    }();
    Q_UNUSED(accessible);
    setObjectName(QStringLiteral("aiMentionList"));
    setModel(model_);
    setItemDelegate(new AiMentionRowDelegate(this));
    setFrameShape(QFrame::NoFrame);
    setSelectionMode(QAbstractItemView::NoSelection);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    // Holds because the delegate gives the same height to all rows, the loading row included; a
    // row with its own height would need this turned off.
    setUniformItemSizes(true);
    // Without tracking, move events arrive only while a button is held, and the cursor would not
    // change on hover.
    setMouseTracking(true);
    viewport()->setAutoFillBackground(false);
    setAutoFillBackground(false);
}

void AiMentionListView::setRows(const QList<AiMention>& items, bool loadingMore) {
    model_->setRows(items, loadingMore);
}

void AiMentionListView::setCanEdit(bool canEdit) {
    if (canEdit_ != canEdit) {
        canEdit_ = canEdit;
        // A repaint is enough: the permission does not affect row heights, and the geometry is
        // worked out anew on each use.
        viewport()->update();
    }
}

AiMentionRowGeometry AiMentionListView::geometryOf(int row) const {
    if (row < 0 || row >= model_->items().size()) {
        return {};
    }
    const QFont font = rowFont(this, 400);
    // visualRect already includes the scroll offset, so the result can be compared directly with
    // mouse positions.
    return AiMentionRowGeometry::of(visualRect(model_->index(row)), canEdit_, QFontMetrics(font),
                                    positionText(row), countText(this, model_->items().at(row)));
}

void AiMentionListView::openRow(int row) {
    // The callback gets a reference into the model's list, valid until the rows are next replaced;
    // a handler that needs the keyword longer must copy it.
    if (onOpen_ && row >= 0 && row < model_->items().size()) {
        onOpen_(model_->items().at(row));
    }
}

void AiMentionListView::editRow(int row) {
    // Checks the permission here too, since callers other than the edit icon can reach this
    // method.
    if (onEdit_ && canEdit_ && row >= 0 && row < model_->items().size()) {
        onEdit_(model_->items().at(row));
    }
}

void AiMentionListView::mouseMoveEvent(QMouseEvent* event) {
    const QModelIndex index = indexAt(event->position().toPoint());
    // Row -1 yields an empty geometry, whose rectangles contain no point, so empty space gets the
    // arrow cursor.
    const AiMentionRowGeometry g = geometryOf(index.isValid() ? index.row() : -1);
    const QPoint at = event->position().toPoint();
    const bool onIcon = g.arrow.contains(at) || (!g.edit.isNull() && g.edit.contains(at));
    viewport()->setCursor(onIcon ? Qt::PointingHandCursor : Qt::ArrowCursor);
    QListView::mouseMoveEvent(event);
}

void AiMentionListView::mouseReleaseEvent(QMouseEvent* event) {
    QListView::mouseReleaseEvent(event);
    if (event->button() != Qt::LeftButton) {
        return;
    }
    const QPoint at = event->position().toPoint();
    const QModelIndex index = indexAt(at);
    if (!index.isValid()) {
        return;
    }
    const AiMentionRowGeometry g = geometryOf(index.row());
    // The margin turns a 20 pixel icon into a 28 pixel target; with 12 pixels between the icons, 4
    // still separate the two targets. The null test must come first, because a null rectangle
    // grown by 4 would cover points near the viewport's origin.
    if (!g.edit.isNull() && g.edit.adjusted(-4, -4, 4, 4).contains(at)) {
        editRow(index.row());
    } else if (g.arrow.adjusted(-4, -4, 4, 4).contains(at)) {
        // On the loading row the geometry is empty, and openRow's range check turns away any hit
        // there.
        openRow(index.row());
    }
}
