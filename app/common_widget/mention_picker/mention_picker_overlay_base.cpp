/*
 * Shows mention candidates as a scrolling list, or a message when there are none. Setters store
 * the host's state and call refresh, which picks the content, sizes the box and shows the matching
 * child. The row model and the delegate read rows and highlight back from the overlay, so the
 * derived class must attach its items once constructed and detach them before they go. Moving the
 * highlight starts a fade and a deferred scroll, both driven by the same time source, and a click
 * is reported through the event loop.
 */
#include "common_widget/mention_picker/mention_picker_overlay_base.h"

#include "framework/async/real_time_source.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/widgets_texts.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/theme_controller.h"

#include <QAbstractListModel>
#include <QEasingCurve>
#include <QEvent>
#include <QLabel>
#include <QListView>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QStyledItemDelegate>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kMentionPickerFrameMs = 16;
constexpr int kMentionPickerPreferredWidth = 280;
constexpr int kMentionPickerCornerRadius = 5;
constexpr int kMentionPickerRowInset = 12;

QColor mentionPickerDividerColor(const AppThemeData& theme) {
    return theme.isDark() ? theme.colorScheme.outlineVariant()
                          : QColor::fromRgba(MentionPickerOverlayBase::kDividerLight);
}

} // namespace

// The candidates as a list model: the list view asks only for the rows it shows, and
// screen readers read each row's name from it.
class MentionPickerRowModel final : public QAbstractListModel {
public:
    explicit MentionPickerRowModel(MentionPickerOverlayBase* owner)
        : QAbstractListModel(owner), owner_(owner) {}

    // The list is flat: a valid parent is a row, and rows have no children.
    int rowCount(const QModelIndex& parent) const override {
        return parent.isValid() ? 0 : owner_->count();
    }
    QVariant data(const QModelIndex& index, int role) const override {
        // A view may still hold an index from before the list shrank, so the row is checked again.
        if (!index.isValid() || index.row() >= owner_->count()) {
            return {};
        }
        if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole) {
            return owner_->itemText(index.row());
        }
        return {};
    }
    // A full reset also invalidates persistent indexes, which is what cancels a click still
    // waiting to be reported.
    void reset() {
        beginResetModel();
        endResetModel();
    }

private:
    MentionPickerOverlayBase* owner_;
};

// Paints one row: the highlight (faded in and out), the host's row, the divider below.
class MentionPickerRowDelegate final : public QStyledItemDelegate {
public:
    explicit MentionPickerRowDelegate(MentionPickerOverlayBase* owner)
        : QStyledItemDelegate(owner), owner_(owner) {}

    // Layers from the bottom up: highlight, the host's content, divider. The painter is restored
    // at the end, so the host's pen and font don't carry over to the next row.
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        const AppThemeData& theme = ThemeController::themeOf(owner_);
        const int row = index.row();
        const QRect rect = option.rect;
        painter->save();
        const qreal amount = owner_->highlightAmount(row);
        if (amount > 0) {
            QColor fill =
                QColor::fromRgba(theme.isDark() ? MentionPickerOverlayBase::kHighlightDark
                                                : MentionPickerOverlayBase::kHighlightLight);
            // Scales the colour's own alpha, so a translucent highlight fades to and from its
            // normal strength.
            fill.setAlphaF(fill.alphaF() * amount);
            painter->fillRect(rect, fill);
        }
        MentionPickerRowContext context;
        context.theme = &theme;
        // Follows the selected index at once, so the text colour switches immediately while the
        // fill still fades.
        context.highlighted = row == owner_->selectedIndex_;
        context.textColor =
            context.highlighted && theme.isDark() ? QColor(Qt::white) : theme.colorScheme.onSurface;
        owner_->paintItem(*painter, rect, row, context);
        // The divider takes the row's own last line of pixels and adds no height; the last row has
        // none.
        if (row < owner_->count() - 1) {
            painter->fillRect(QRect(rect.left(), rect.bottom(), rect.width(), 1),
                              mentionPickerDividerColor(theme));
        }
        painter->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override {
        return {option.rect.width(), owner_->itemExtent_};
    }

private:
    MentionPickerOverlayBase* owner_;
};

// Leaves the items unattached, because the derived class that supplies them isn't constructed yet;
// it calls attachItems from its own constructor.
MentionPickerOverlayBase::MentionPickerOverlayBase(QWidget* parent, TimeSource* timeSource)
    : QWidget(parent), timeSource_(timeSource) {
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TranslucentBackground);

    message_ = new QLabel(this);
    message_->setWordWrap(true);

    model_ = new MentionPickerRowModel(this);
    list_ = new QListView(this);
    list_->setModel(model_);
    list_->setItemDelegate(new MentionPickerRowDelegate(this));
    // Lets the view measure one row and use that for the rest, so a new row height needs a model
    // reset.
    list_->setUniformItemSizes(true);
    list_->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The view's own selection is off; the highlight comes from selectedIndex_ through the
    // delegate.
    list_->setSelectionMode(QAbstractItemView::NoSelection);
    // The caret stays in the editor: the host moves the highlight with the keys.
    list_->setFocusPolicy(Qt::NoFocus);
    list_->setFrameShape(QFrame::NoFrame);
    list_->setAutoFillBackground(false);
    list_->viewport()->setAutoFillBackground(false);
    list_->setStyleSheet(QStringLiteral("QListView{background:transparent;}"));
    // Reported on the next turn of the event loop: the host usually removes the overlay
    // when it takes a candidate, which must not happen inside the list's own click.
    connect(list_, &QListView::clicked, this, [this](const QModelIndex& index) {
        const int row = index.row();
        // Tells at delivery whether the clicked row still exists: a reset in between makes it
        // invalid.
        const QPersistentModelIndex still(index);
        // Posted with the overlay as receiver, so the report is dropped if the overlay is
        // destroyed first.
        QMetaObject::invokeMethod(
            this,
            [this, row, still] {
                // Reports only when the list hasn't been replaced since the click; otherwise the
                // same row number could name another candidate.
                if (still.isValid() && still.row() == row && row < count()) {
                    reportSelected(row);
                }
            },
            Qt::QueuedConnection);
    });

    message_->hide();
    list_->hide();
    connect(&ThemeController::instance(), &ThemeController::themeChanged, this,
            [this] { applyTheme(); });
}

MentionPickerOverlayBase::~MentionPickerOverlayBase() {
    // The list must not ask a half-destroyed overlay for rows.
    itemsAttached_ = false;
    // Deleted here by hand, while the model and the delegate still exist. QWidget's destructor
    // would get to it only after this class's members are gone.
    delete list_;
}

// Must be called from the derived constructor, not from this one, where the virtual row functions
// don't yet reach the derived class.
void MentionPickerOverlayBase::attachItems() {
    itemsAttached_ = true;
    itemsChanged();
}

// Called from the derived destructor while its items still exist; the reset makes the view let go
// of its rows.
void MentionPickerOverlayBase::detachItems() {
    itemsAttached_ = false;
    model_->reset();
}

TimeSource& MentionPickerOverlayBase::time() const {
    return timeSource_ ? *timeSource_ : RealTimeSource::instance();
}

void MentionPickerOverlayBase::setLoading(bool loading) {
    if (loading_ != loading) {
        loading_ = loading;
        refresh();
    }
}

void MentionPickerOverlayBase::setError(const std::optional<QString>& error) {
    if (error_ != error) {
        error_ = error;
        refresh();
    }
}

// The index isn't range checked here; readers check it against the rows. Only two rows take part
// in a fade: going quickly from 2 to 3 to 4 leaves 3 fading out, and 2 loses its highlight at
// once.
void MentionPickerOverlayBase::setSelectedIndex(int index) {
    if (index == selectedIndex_) {
        return;
    }
    previousIndex_ = selectedIndex_;
    selectedIndex_ = index;
    highlightStartMs_ = time().elapsedMs();
    // A running timer is kept and only the start time moves, so quick key presses don't pile up
    // timers.
    if (!time().isActive(highlightTimer_)) {
        highlightTimer_ = time().periodic(kMentionPickerFrameMs, this, [this] { stepHighlight(); });
    }
    list_->viewport()->update();
    scheduleScrollIntoView();
}

// Zero or less means no width limit.
void MentionPickerOverlayBase::setMaxWidth(int width) {
    maxWidth_ = width;
    refresh();
}

void MentionPickerOverlayBase::setMaxHeight(int height) {
    maxHeight_ = std::max(0, height);
    refresh();
}

// At least 1, so rows always have a height. The reset makes the view measure its rows again.
void MentionPickerOverlayBase::setItemExtent(int extent) {
    itemExtent_ = std::max(1, extent);
    model_->reset();
    refresh();
}

void MentionPickerOverlayBase::itemsChanged() {
    model_->reset();
    refresh();
}

// Rows win over everything: candidates already present stay visible during a reload or after an
// error. An error in turn wins over loading.
MentionPickerOverlayBase::Content MentionPickerOverlayBase::content() const {
    if (count() > 0) {
        return Content::list;
    }
    if (error_) {
        return Content::error;
    }
    // No "No matches" flash while the first load runs.
    return loading_ ? Content::nothing : Content::empty;
}

QString MentionPickerOverlayBase::messageText() const {
    switch (content()) {
    case Content::error:
        // Safe to read, because content() gives this answer only when an error is set.
        return *error_;
    case Content::empty:
        return AppLocalizations::orEnglish(this).widgetTexts().no_matches();
    default:
        return {};
    }
}

int MentionPickerOverlayBase::scrollOffset() const {
    return list_->verticalScrollBar()->value();
}

int MentionPickerOverlayBase::visibleListHeight() const {
    // Asks whether the list is shown within the overlay, so the answer holds even while the
    // overlay itself is off screen.
    return list_->isVisibleTo(this) ? list_->viewport()->height() : 0;
}

// In the overlay's coordinates. A row scrolled out of view still gets a rectangle, outside the
// visible list.
QRect MentionPickerOverlayBase::rowRect(int index) const {
    if (content() != Content::list || index < 0 || index >= count()) {
        return {};
    }
    const QRect inViewport = list_->visualRect(model_->index(index));
    return QRect(list_->viewport()->mapTo(this, inViewport.topLeft()), inViewport.size());
}

QSize MentionPickerOverlayBase::sizeHint() const {
    const int widthCap = maxWidth_ > 0 ? maxWidth_ : QWIDGETSIZE_MAX;
    switch (content()) {
    case Content::nothing:
        return {0, 0};
    case Content::list: {
        // The 2 is the border, 1 unit on each side. Three rows of 40 need 120 + 2 + both paddings;
        // beyond the maximum height the list scrolls.
        const int height = 2 + 2 * kListPadding + count() * itemExtent_;
        return {std::min(kMentionPickerPreferredWidth, widthCap), std::min(height, maxHeight_)};
    }
    default: {
        const int width = std::min(kMentionPickerPreferredWidth, widthCap);
        // The text wraps inside the border and the padding, so both come off the width before
        // measuring and go back onto the height.
        const int height =
            message_->heightForWidth(width - 2 - 2 * kMessagePadding) + 2 + 2 * kMessagePadding;
        return {width, std::min(height, maxHeight_)};
    }
    }
}

QSize MentionPickerOverlayBase::minimumSizeHint() const {
    return content() == Content::nothing ? QSize(0, 0) : QSize(40, 40);
}

// Without a theme the painter's current font stays in use. The font is set before the text is
// shortened, since the cut depends on its metrics. A row 280 wide leaves 256 for text.
void MentionPickerOverlayBase::paintTextRow(QPainter& painter, const QRect& rect,
                                            const QString& text,
                                            const MentionPickerRowContext& context) {
    if (context.theme) {
        painter.setFont(AppTheme::font(*context.theme, AppTextStyle{14, 400, 1.0}));
    }
    painter.setPen(context.textColor);
    const QRect textRect = rect.adjusted(kMentionPickerRowInset, 0, -kMentionPickerRowInset, 0);
    painter.drawText(textRect, Qt::AlignVCenter | Qt::AlignLeading,
                     painter.fontMetrics().elidedText(text, Qt::ElideRight, textRect.width()));
}

void MentionPickerOverlayBase::refresh() {
    const Content shown = content();
    const AppThemeData& theme = ThemeController::themeOf(this);
    // A maximum height of 0 makes the overlay take no space in a layout while there is nothing to
    // show.
    setMaximumSize(maxWidth_ > 0 ? maxWidth_ : QWIDGETSIZE_MAX,
                   shown == Content::nothing ? 0 : maxHeight_);

    const bool showsMessage = shown == Content::error || shown == Content::empty;
    message_->setVisible(showsMessage);
    if (showsMessage) {
        message_->setText(messageText());
        message_->setFont(AppTheme::font(theme, AppTextStyle{13, 400, 1.0}));
        QPalette palette = message_->palette();
        palette.setColor(QPalette::WindowText, shown == Content::error
                                                   ? QColor::fromRgba(kErrorColor)
                                                   : theme.colorScheme.onSurfaceVariant());
        message_->setPalette(palette);
    }
    // The list and the message are never shown together; with nothing to show, both are hidden.
    list_->setVisible(shown == Content::list);
    layoutChildren();
    updateGeometry();
    update();
}

void MentionPickerOverlayBase::layoutChildren() {
    // Inside the 1-unit border; the list's padding stays put while the rows scroll.
    const QRect inner = rect().adjusted(1, 1, -1, -1);
    // Padded by geometry: the application's style sheet owns label margins.
    message_->setGeometry(
        inner.adjusted(kMessagePadding, kMessagePadding, -kMessagePadding, -kMessagePadding));
    // The padding lies outside the list's geometry, so rows are cut off at its edge instead of
    // scrolling through it.
    list_->setGeometry(inner.adjusted(0, kListPadding, 0, -kListPadding));
}

void MentionPickerOverlayBase::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The texts and colours come from where it is shown, which may have changed since.
    refresh();
}

void MentionPickerOverlayBase::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layoutChildren();
}

void MentionPickerOverlayBase::applyTheme() {
    refresh();
    // The row colours are read while painting, so the viewport needs its own repaint besides the
    // refresh.
    list_->viewport()->update();
}

void MentionPickerOverlayBase::paintEvent(QPaintEvent*) {
    if (content() == Content::nothing) {
        return;
    }
    const AppThemeData& theme = ThemeController::themeOf(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath box;
    // The half-unit inset centres the 1-unit border line within the outermost pixels, so it isn't
    // cut off at the widget's edge.
    box.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kMentionPickerCornerRadius,
                       kMentionPickerCornerRadius);
    painter.fillPath(box, theme.colorScheme.surface);
    painter.setPen(QPen(QColor::fromRgba(kBorderColor), 1));
    painter.drawPath(box);
}

// The message is translated and its height depends on the font, so both changes need its text and
// the size worked out again.
void MentionPickerOverlayBase::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange || event->type() == QEvent::FontChange) {
        refresh();
    }
}

void MentionPickerOverlayBase::scheduleScrollIntoView() {
    // Several moves within one turn lead to a single check, which uses the last index.
    time().cancel(scrollCheck_);
    // After the change is laid out and drawn, like a post-frame callback.
    scrollCheck_ = time().singleShot(0, this, [this] { scrollIntoView(); });
}

void MentionPickerOverlayBase::scrollIntoView() {
    // Read when the check runs, not when it was scheduled; by then the list may be shorter, hidden
    // or replaced by a message.
    const int index = selectedIndex_;
    if (!isVisible() || content() != Content::list || index < 0 || index >= count()) {
        return;
    }
    // Brings the viewport height and the scroll range up to date before they are read below; old
    // values would give a wrong target.
    layoutChildren();
    list_->doItemsLayout();
    // Moves only as far as needed. With rows of 40, a viewport of 120 and offset 0, row 3 spans
    // 120 to 160 and gives target 40. A row already fully in view leaves the list alone.
    const int top = index * itemExtent_;
    const int current = scrollOffset();
    const int height = list_->viewport()->height();
    if (top < current) {
        animateScrollTo(top);
    } else if (top + itemExtent_ > current + height) {
        animateScrollTo(top + itemExtent_ - height);
    }
}

// Starts from the bar's current position, so a new target during a scroll continues from there
// without a jump.
void MentionPickerOverlayBase::animateScrollTo(int target) {
    const QScrollBar* bar = list_->verticalScrollBar();
    scrollFrom_ = bar->value();
    scrollTo_ = std::clamp(target, bar->minimum(), bar->maximum());
    scrollStartMs_ = time().elapsedMs();
    time().cancel(scrollTimer_);
    scrollTimer_ = time().periodic(kMentionPickerFrameMs, this, [this] { stepScroll(); });
}

// Progress comes from elapsed time, not from counted ticks, so late ticks don't lengthen the
// scroll. Halfway through, the curve is at 0.875: from 0 to 40 the offset is 35.
void MentionPickerOverlayBase::stepScroll() {
    const qreal t =
        std::clamp(qreal(time().elapsedMs() - scrollStartMs_) / kScrollMs, qreal(0), qreal(1));
    static const QEasingCurve easeOut(QEasingCurve::OutCubic);
    const int value =
        t >= 1 ? scrollTo_
               : scrollFrom_ +
                     int(std::lround((scrollTo_ - scrollFrom_) * easeOut.valueForProgress(t)));
    list_->verticalScrollBar()->setValue(value);
    if (t >= 1) {
        time().cancel(scrollTimer_);
    }
}

void MentionPickerOverlayBase::stepHighlight() {
    // This only schedules a repaint, so the last one runs after previousIndex_ is cleared below
    // and shows the new row at full strength.
    list_->viewport()->update();
    if (time().elapsedMs() - highlightStartMs_ >= kHighlightMs) {
        previousIndex_ = -1;
        time().cancel(highlightTimer_);
    }
}

// The two rows' shares add up to 1: a quarter of the way in, the new row has 0.25 and the old one
// 0.75. Without a previous row, the selected one shows at full strength at once.
qreal MentionPickerOverlayBase::highlightAmount(int row) const {
    const qreal t = previousIndex_ < 0
                        ? 1.0
                        : std::clamp(qreal(time().elapsedMs() - highlightStartMs_) / kHighlightMs,
                                     qreal(0), qreal(1));
    if (row == selectedIndex_) {
        return t;
    }
    if (row == previousIndex_) {
        return 1.0 - t;
    }
    return 0.0;
}
