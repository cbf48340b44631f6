/*
 * Paints a scrolling list of note cards straight onto one viewport, with no child widget per card.
 * relayout() stacks the card layouts and stores their tops in content coordinates; rowRect() turns
 * these into viewport coordinates for painting, hit testing and accessibility. Layouts and
 * finished card pictures are cached by note id, and ensureLayout() renews an entry when its
 * content or width changes. Mouse presses, the swipe action, the lock menu and accessibility
 * actions end in act(), which passes on what the row offers. Anything that changes heights has to
 * call relayout() before the next paint.
 */
#include "features/notes/presentation/widgets/note_list_view.h"

#include "common_widget/accessibility/painted_item_accessible.h"
#include "common_widget/buttons/common_popup_menu_item.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/notes_texts.h"
#include "shared/theme/app_colors_x.h"
#include "shared/theme/app_semantic_colors.h"
#include "shared/theme/app_text_scale.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/theme_controller.h"

#include <QAccessible>
#include <QEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QSet>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kFooterLoading = 48;
// Holds the message line (8 to 36) and the retry button from retryRect() (40 to 68), counted from
// the footer's top.
constexpr int kFooterFailed = 76;
constexpr int kDragStart = 8;
constexpr QRgb kRetryBrand = 0xFF1D2AA6;

QFont listFont(const QWidget* view, int size, int weight) {
    QFont font = AppTheme::font(ThemeController::themeOf(view), AppTextStyle{size, weight, 1.0});
    font.setPixelSize(AppTextScale::scaled(size));
    return font;
}

// Stands for a slot among the visible rows, not for a fixed note. Each call works out the row
// again: with row 5 first on screen, slot 2 means row 7, and after scrolling by one row it means
// row 8. Slots beyond the visible count are invalid.
class NoteListRowAccessible final : public ActionablePaintedItemAccessible {
public:
    NoteListRowAccessible(NoteListView* view, int slot)
        : ActionablePaintedItemAccessible(view), view_(view), slot_(slot) {}

    QStringList actionNames() const override {
        if (!isValid()) {
            return {};
        }
        return QStringList{pressAction()} + view_->actionNames(row());
    }
    QString localizedActionName(const QString& name) const override { return name; }
    QString localizedActionDescription(const QString& name) const override { return name; }
    void doAction(const QString& name) override {
        if (!isValid()) {
            return;
        }
        const int at = row();
        if (name == pressAction()) {
            view_->act(at, NoteCardAction::tap);
            return;
        }
        // Actions arrive by their translated names, so the name is mapped back by comparing it
        // with what each action is called on this row. The name must also be among those the row
        // offers.
        for (NoteCardAction action :
             {NoteCardAction::pin, NoteCardAction::remove, NoteCardAction::lock,
              NoteCardAction::removePin, NoteCardAction::changePin, NoteCardAction::lockAgain}) {
            if (view_->actionNames(at).contains(name) && view_->actionName(action, at) == name) {
                view_->act(at, action);
                return;
            }
        }
    }
    bool isValid() const override { return view_ && row() >= 0; }
    QString text(QAccessible::Text kind) const override {
        if (!isValid()) {
            return {};
        }
        const NoteListRow& shown = view_->rows().at(row());
        if (kind == QAccessible::Name) {
            return shown.card.title;
        }
        if (kind == QAccessible::Description && shown.card.locked) {
            const NotesTexts& texts = AppLocalizations::orEnglish(view_).notesTexts();
            return shown.card.unlocked ? texts.nt_unlocked_note() : texts.nt_locked_note();
        }
        return {};
    }
    QRect rect() const override {
        return isValid() ? onScreen(view_->rowRect(row()), view_->viewport()) : QRect();
    }
    QAccessible::Role role() const override { return QAccessible::ListItem; }
    QAccessible::State state() const override {
        QAccessible::State state;
        state.invalid = !isValid();
        state.invisible = !view_ || !view_->isVisible();
        state.selectable = true;
        state.selected = isValid() && view_->rows().at(row()).card.selected;
        return state;
    }

private:
    int row() const {
        if (!view_) {
            return -1;
        }
        const auto [first, count] = view_->visibleRows();
        return slot_ < count ? first + slot_ : -1;
    }

    QPointer<NoteListView> view_;
    int slot_;
};

} // namespace

NoteListView::NoteListView(QWidget* parent)
    : QAbstractScrollArea(parent), spinner_(new QTimer(this)) {
    // A function-local static installs the accessibility factory once per process, however many
    // lists are created.
    static const bool described = [] {
        QAccessible::installFactory(paintedRowsFactory<NoteListView, NoteListRowAccessible>);
        return true;
    }();
    Q_UNUSED(described);
    setObjectName(QStringLiteral("noteList"));
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    viewport()->setAutoFillBackground(false);
    verticalScrollBar()->setSingleStep(40);
    spinner_->setInterval(16);
    connect(spinner_, &QTimer::timeout, this, [this] {
        // Six degrees every 16 ms is 60 ticks, or a little under a second, per turn.
        spinAngle_ = std::fmod(spinAngle_ + 6, 360);
        if (footer_ == Footer::loading) {
            viewport()->update(rowRect(int(rows_.size())));
        }
    });
    connect(&ThemeController::instance(), &ThemeController::themeChanged, this, [this] {
        // The cached pictures hold the old theme's colours, so they go before the new layout is
        // made.
        dropLayouts();
        relayout();
        viewport()->update();
    });
}

NoteListView::~NoteListView() = default;

int NoteListView::cardWidth() const {
    // The scroll bar's room is kept whether or not it shows, so the cards' width (and their
    // layouts) stay put when a page makes the list scroll.
    const int room = verticalScrollBar()->isVisible() ? 0 : verticalScrollBar()->sizeHint().width();
    // With a 14-pixel bar and 400 pixels of room the cards are 386 wide either way: 400 - 14 while
    // the bar is hidden, and the viewport's own 386 once it shows.
    return std::max(80, viewport()->width() - room);
}

void NoteListView::dropLayouts() {
    entries_.clear();
    drawnOrder_.clear();
    // cardWidth() is at least 80, so -1 matches no real width. The callers run relayout() next;
    // until then tops_ still describes the old layouts.
    laidOutWidth_ = -1;
}

// Paints a card once and reuses the picture until its layout changes or newer pictures push it
// out. The entry must already have a layout.
const QPixmap& NoteListView::drawnCard(const QString& id, Entry& entry) const {
    if (entry.drawn.isNull()) {
        const qreal ratio = devicePixelRatioF();
        // Sized in the screen's real pixels, so the picture stays sharp on scaled displays; the
        // transparent fill keeps clear whatever the layout does not paint.
        QPixmap drawn(QSize(entry.layout->width(), entry.layout->height()) * ratio);
        drawn.setDevicePixelRatio(ratio);
        drawn.fill(Qt::transparent);
        QPainter painter(&drawn);
        painter.setRenderHint(QPainter::Antialiasing);
        entry.layout->paint(painter, viewport(), 1.0);
        painter.end();
        entry.drawn = std::move(drawn);
        drawnOrder_.push_back(id);
        // The oldest drawn cards give their pictures back.
        while (drawnOrder_.size() > size_t(kDrawnCards)) {
            const QString oldest = drawnOrder_.front();
            drawnOrder_.erase(drawnOrder_.begin());
            const auto found = entries_.find(oldest);
            // The picture about to be returned is kept even if its id is the oldest in the queue.
            if (found != entries_.end() && oldest != id) {
                found->second.drawn = QPixmap();
            }
        }
    }
    return entry.drawn;
}

const NoteCardLayout& NoteListView::ensureLayout(int row) const {
    const NoteListRow& shown = rows_.at(row);
    Entry& entry = entries_[shown.note.id];
    const int width = cardWidth();
    // Reused while both the width and the card's content are the same, which lets relayout() visit
    // all rows without laying each one out again.
    if (!entry.layout || entry.layout->width() != width || !(entry.input == shown.card)) {
        entry.input = shown.card;
        entry.drawn = QPixmap();
        // The id leaves the queue with its picture; otherwise it would be queued twice after the
        // next drawing and lose its new picture too early.
        std::erase(drawnOrder_, shown.note.id);
        entry.layout = std::make_unique<NoteCardLayout>(
            shown.card, width, const_cast<QWidget*>(static_cast<const QWidget*>(viewport())));
        ++layoutCount_;
    }
    return *entry.layout;
}

const NoteCardLayout* NoteListView::layoutOf(int row) const {
    return row >= 0 && row < rows_.size() ? &ensureLayout(row) : nullptr;
}

void NoteListView::setRows(QList<NoteListRow> rows) {
    const QList<NoteListRow> before = std::move(rows_);
    rows_ = std::move(rows);
    // Entries of notes no longer listed go.
    if (entries_.size() > rows_.size()) {
        QSet<QString> ids;
        for (const NoteListRow& row : rows_) {
            ids.insert(row.note.id);
        }
        std::erase_if(entries_, [&ids](const auto& entry) { return !ids.contains(entry.first); });
        std::erase_if(drawnOrder_, [&ids](const QString& id) { return !ids.contains(id); });
    }
    // A swipe is remembered by row number, so it stays open only if the same note still sits at
    // that number.
    if (openSwipe_ && (*openSwipe_ >= rows_.size() ||
                       before.value(*openSwipe_).note.id != rows_.at(*openSwipe_).note.id)) {
        openSwipe_.reset();
    }
    const std::vector<int> oldTops = tops_;
    relayout();
    // The same rows at the same places: only those that changed are drawn again.
    if (before.size() == rows_.size() && oldTops == tops_) {
        for (qsizetype i = 0; i < rows_.size(); ++i) {
            // dimmed is compared on its own because it lies outside the card's content and is
            // applied while painting.
            if (!(before[i].card == rows_[i].card) || before[i].dimmed != rows_[i].dimmed ||
                before[i].note.id != rows_[i].note.id) {
                viewport()->update(rowRect(int(i)));
            }
        }
    } else {
        viewport()->update();
    }
    // New rows can leave the view near the end with no scroll event to notice it.
    checkNearEnd();
}

void NoteListView::setFooter(Footer footer, const QString& message) {
    if (footer == footer_ && message == footerMessage_) {
        return;
    }
    footer_ = footer;
    footerMessage_ = message;
    // The footer's height is part of the content height, so the scroll range has to be worked out
    // again.
    relayout();
    if (footer_ == Footer::loading) {
        spinner_->start();
    } else {
        spinner_->stop();
    }
    viewport()->update();
}

void NoteListView::setOnAction(std::function<void(const Note&, NoteCardAction)> onAction) {
    onAction_ = std::move(onAction);
}

void NoteListView::setOnRetry(std::function<void()> onRetry) {
    onRetry_ = std::move(onRetry);
}

void NoteListView::setOnNearEnd(std::function<void()> onNearEnd) {
    onNearEnd_ = std::move(onNearEnd);
}

int NoteListView::footerHeight() const {
    switch (footer_) {
    case Footer::none:
        return 0;
    case Footer::loading:
        return kFooterLoading;
    case Footer::failed:
        return kFooterFailed;
    }
    return 0;
}

// Cards of 100 and 120 pixels get the tops 0 and 100 + kGap; the content height is then 220 + 2 *
// kGap plus the footer, since the last card has a gap below it too.
void NoteListView::relayout() {
    laidOutWidth_ = cardWidth();
    tops_.resize(size_t(rows_.size()));
    int y = 0;
    for (qsizetype i = 0; i < rows_.size(); ++i) {
        tops_[size_t(i)] = y;
        y += ensureLayout(int(i)).height() + kGap;
    }
    contentHeight_ = y + footerHeight();
    updateScroll();
}

void NoteListView::updateScroll() {
    QScrollBar* bar = verticalScrollBar();
    bar->setPageStep(viewport()->height());
    // Content of 1000 pixels in a viewport of 600 scrolls from 0 to 400; content that fits gives
    // the range 0 to 0.
    bar->setRange(0, std::max(0, contentHeight_ - viewport()->height()));
}

int NoteListView::contentHeight() const {
    return contentHeight_;
}

// Finds the last card starting at or above contentY by binary search, then checks that the point
// is inside it. With tops 0 and 110 and a first card 100 high, 95 gives row 0, while 105 lies in
// the gap and gives -1.
int NoteListView::rowAtY(int contentY) const {
    if (tops_.empty() || contentY < 0) {
        return -1;
    }
    auto it = std::upper_bound(tops_.begin(), tops_.end(), contentY);
    const int row = int(it - tops_.begin()) - 1;
    if (row < 0) {
        return -1;
    }
    return contentY < tops_[size_t(row)] + layoutOf(row)->height() ? row : -1;
}

QRect NoteListView::rowRect(int row) const {
    const int scroll = verticalScrollBar()->value();
    // The index just past the last row stands for the footer, so this test must come before the
    // range check that would reject it.
    if (row == rows_.size()) {
        return QRect(0, contentHeight_ - footerHeight() - scroll, cardWidth(), footerHeight());
    }
    if (row < 0 || row >= rows_.size()) {
        return {};
    }
    return QRect(0, tops_[size_t(row)] - scroll, cardWidth(), layoutOf(row)->height());
}

QRect NoteListView::partRect(int row, NoteCardHit part) const {
    const NoteCardLayout* layout = layoutOf(row);
    if (!layout) {
        return {};
    }
    QRect local;
    switch (part) {
    case NoteCardHit::pin:
        local = layout->pinRect();
        break;
    case NoteCardHit::trash:
        local = layout->trashRect();
        break;
    case NoteCardHit::lockLabel:
        local = layout->lockLabelRect();
        break;
    case NoteCardHit::lockOffer:
        local = layout->lockOfferRect();
        break;
    case NoteCardHit::card:
        local = QRect(0, 0, layout->width(), layout->height());
        break;
    case NoteCardHit::none:
        return {};
    }
    return local.isEmpty() ? QRect() : local.translated(rowRect(row).topLeft());
}

// Shared by painting and mouse handling, so the drawn button and its clickable area stay the same.
QRect NoteListView::retryRect() const {
    if (footer_ != Footer::failed) {
        return {};
    }
    const QRect footer = rowRect(int(rows_.size()));
    return QRect(footer.center().x() - 70, footer.top() + 40, 140, 28);
}

std::pair<int, int> NoteListView::visibleRows() const {
    const int scroll = verticalScrollBar()->value();
    // The viewport's top can fall in the gap between two cards; looking kGap further down then
    // finds the next card.
    const int first = std::max(0, rowAtY(scroll) >= 0 ? rowAtY(scroll) : rowAtY(scroll + kGap));
    if (rows_.isEmpty()) {
        return {0, 0};
    }
    int last = first;
    while (last < rows_.size() && tops_[size_t(last)] < scroll + viewport()->height()) {
        ++last;
    }
    return {first, last - first};
}

// Also serves as the test for whether a row can be swiped: an empty key means no.
QString NoteListView::swipeKey(int row) const {
    if (row < 0 || row >= rows_.size() || !rows_.at(row).swipeDelete) {
        return {};
    }
    return QStringLiteral("delete-swipe-") + rows_.at(row).note.id;
}

// At most one row is open, so opening a row closes the one before, and closing clears whichever
// row was open. False means the row cannot be swiped.
bool NoteListView::setSwipeOpen(int row, bool open) {
    if (swipeKey(row).isEmpty()) {
        return false;
    }
    const std::optional<int> was = openSwipe_;
    openSwipe_ = open ? std::optional<int>(row) : std::nullopt;
    dragOffset_ = 0;
    if (was) {
        viewport()->update(rowRect(*was));
    }
    viewport()->update(rowRect(row));
    return true;
}

// Accessibility sends these texts back to choose an action, so actionNames() and doAction() have
// to take them from here.
QString NoteListView::actionName(NoteCardAction action, int row) const {
    const NotesTexts& texts = AppLocalizations::orEnglish(this).notesTexts();
    switch (action) {
    case NoteCardAction::tap:
        return QStringLiteral("Press");
    case NoteCardAction::pin:
        return row >= 0 && row < rows_.size() && rows_.at(row).card.pinned ? texts.nt_unpin_action()
                                                                           : texts.nt_pin_action();
    case NoteCardAction::remove:
        return texts.nt_delete();
    case NoteCardAction::lock:
        return texts.nt_lock_offer();
    case NoteCardAction::removePin:
        return texts.nt_remove_pin();
    case NoteCardAction::changePin:
        return texts.nt_change_pin();
    case NoteCardAction::lockAgain:
        return texts.nt_lock_note();
    }
    return {};
}

QStringList NoteListView::actionNames(int row) const {
    if (row < 0 || row >= rows_.size()) {
        return {};
    }
    const NoteListRow& shown = rows_.at(row);
    const NoteCardInput& card = shown.card;
    QStringList names;
    if (card.actions.pin) {
        names.append(actionName(NoteCardAction::pin, row));
    }
    if (card.showsTrash() || shown.swipeDelete) {
        names.append(actionName(NoteCardAction::remove, row));
    }
    for (NoteLockMenuAction item : card.lockMenu()) {
        names.append(actionName(item == NoteLockMenuAction::lock     ? NoteCardAction::lockAgain
                                : item == NoteLockMenuAction::remove ? NoteCardAction::removePin
                                                                     : NoteCardAction::changePin,
                                row));
    }
    if (!card.locked && card.actions.lock) {
        names.append(actionName(NoteCardAction::lock, row));
    }
    return names;
}

void NoteListView::act(int row, NoteCardAction action) {
    if (row < 0 || row >= rows_.size() || !onAction_) {
        return;
    }
    const NoteCardActions& given = rows_.at(row).card.actions;
    // The row is asked again at this point because a caller may act on older knowledge, such as a
    // menu opened before the rows changed.
    const bool offered =
        (action == NoteCardAction::tap && given.tap) ||
        (action == NoteCardAction::pin && given.pin) ||
        (action == NoteCardAction::remove && (given.remove || rows_.at(row).swipeDelete)) ||
        (action == NoteCardAction::lock && given.lock) ||
        (action == NoteCardAction::removePin && given.removePin) ||
        (action == NoteCardAction::changePin && given.changePin) ||
        (action == NoteCardAction::lockAgain && given.lockAgain);
    if (!offered) {
        return;
    }
    // Copied: the action may change the rows.
    const Note note = rows_.at(row).note;
    onAction_(note, action);
}

void NoteListView::press(int row, NoteCardHit part) {
    if (row < 0 || row >= rows_.size()) {
        return;
    }
    const NoteCardInput& card = rows_.at(row).card;
    switch (part) {
    case NoteCardHit::card:
        act(row, NoteCardAction::tap);
        break;
    case NoteCardHit::pin:
        act(row, NoteCardAction::pin);
        break;
    case NoteCardHit::trash:
        // act() would also accept remove on a row that merely swipes, so the trash icon is checked
        // here first.
        if (card.showsTrash()) {
            act(row, NoteCardAction::remove);
        }
        break;
    case NoteCardHit::lockLabel:
        if (card.hasLockMenu()) {
            showLockMenu(row);
        }
        break;
    case NoteCardHit::lockOffer:
        act(row, NoteCardAction::lock);
        break;
    case NoteCardHit::none:
        break;
    }
}

void NoteListView::showLockMenu(int row) {
    if (menu_) {
        menu_->close();
    }
    const NoteCardInput& card = rows_.at(row).card;
    // The menu remembers the note's id, since the rows can change while it is open. If the note
    // has left the list by then, the choice does nothing.
    const QString noteId = rows_.at(row).note.id;
    auto* menu = new CommonPopupMenu(8, this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const QColor text = ThemeController::themeOf(this).colorScheme.onSurface;
    for (NoteLockMenuAction item : card.lockMenu()) {
        const NoteCardAction action = item == NoteLockMenuAction::lock ? NoteCardAction::lockAgain
                                      : item == NoteLockMenuAction::remove
                                          ? NoteCardAction::removePin
                                          : NoteCardAction::changePin;
        menu->addItem(new CommonPopupMenuItem(text, actionName(action, row), QString(),
                                              QVariant(int(action))));
    }
    connect(menu, &CommonPopupMenu::selected, this, [this, noteId](const QVariant& value) {
        for (qsizetype i = 0; i < rows_.size(); ++i) {
            if (rows_.at(i).note.id == noteId) {
                act(int(i), NoteCardAction(value.toInt()));
                return;
            }
        }
    });
    menu_ = menu;
    const QRect label = partRect(row, NoteCardHit::lockLabel);
    menu->popupAt(viewport()->mapToGlobal(label.bottomLeft() + QPoint(0, 4)));
}

void NoteListView::retry() {
    if (footer_ == Footer::failed && onRetry_) {
        onRetry_();
    }
}

void NoteListView::checkNearEnd() {
    const QScrollBar* bar = verticalScrollBar();
    // A list that fits the viewport has maximum 0 and does not ask for more. The callback can run
    // on every scroll step near the end, so its receiver must cope with repeated calls.
    if (onNearEnd_ && !rows_.isEmpty() && bar->maximum() > 0 &&
        bar->value() >= bar->maximum() - kNearEnd) {
        onNearEnd_();
    }
}

void NoteListView::scrollContentsBy(int, int) {
    if (openSwipe_) {
        openSwipe_.reset();
    }
    // The cards are painted from the scroll value, so moving the view means painting it again;
    // there are no child widgets to shift.
    viewport()->update();
    checkNearEnd();
}

void NoteListView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    // Card heights depend on the width, so a change of height alone needs no more than a new
    // scroll range.
    if (cardWidth() != laidOutWidth_) {
        relayout();
    } else {
        updateScroll();
    }
    viewport()->update();
}

void NoteListView::paintFooter(QPainter& painter, const QRect& rect) {
    const AppThemeData& theme = ThemeController::themeOf(this);
    if (footer_ == Footer::loading) {
        QPen pen(appColors(theme).accent, 2.5);
        pen.setCapStyle(Qt::RoundCap);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        const QRectF arc(rect.center().x() - 10, rect.center().y() - 10, 20, 20);
        // QPainter counts angles in sixteenths of a degree, counter-clockwise: the negative start
        // makes the arc turn clockwise, and 270 * 16 leaves a quarter of the circle open.
        painter.drawArc(arc, int(-spinAngle_ * 16), 270 * 16);
        return;
    }
    painter.setPen(theme.hintColor);
    painter.setFont(listFont(this, 13, 400));
    painter.drawText(
        QRect(rect.left() + 12, rect.top() + 8, rect.width() - 24, 28), Qt::AlignCenter,
        painter.fontMetrics().elidedText(footerMessage_, Qt::ElideRight, rect.width() - 24));
    const QRect retry = retryRect();
    const QColor brand = QColor::fromRgba(kRetryBrand);
    QPen pen(brand, 1.8);
    pen.setCapStyle(Qt::RoundCap);
    painter.setPen(pen);
    const QRectF arc(retry.left() + 8, retry.center().y() - 7, 14, 14);
    painter.drawArc(arc, 60 * 16, 280 * 16);
    painter.setFont(listFont(this, 13, 600));
    painter.drawText(retry.adjusted(28, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                     AppLocalizations::orEnglish(this).notesTexts().nt_tap_to_retry());
}

void NoteListView::paintEvent(QPaintEvent* event) {
    QPainter painter(viewport());
    painter.setRenderHint(QPainter::Antialiasing);
    const QRect area = event->rect();
    const int scroll = verticalScrollBar()->value();
    int painted = 0;
    int row = std::max(0, rowAtY(scroll + area.top()));
    // rowAtY() gives -1 when the area starts in a gap or below the cards. Painting then begins at
    // the nearest card above, and the loop skips it if it lies outside the area.
    if (rowAtY(scroll + area.top()) < 0 && !tops_.empty()) {
        auto it = std::upper_bound(tops_.begin(), tops_.end(), scroll + area.top());
        row = std::max(0, int(it - tops_.begin()) - 1);
    }
    for (; row < rows_.size(); ++row) {
        const QRect placed = rowRect(row);
        if (placed.top() > area.bottom()) {
            break;
        }
        if (!placed.intersects(area)) {
            continue;
        }
        const NoteListRow& shown = rows_.at(row);
        // Called for its effect: it makes sure the entry has a current layout, which drawnCard()
        // needs.
        const NoteCardLayout& layout = ensureLayout(row);
        int shift = 0;
        if (openSwipe_ == row) {
            shift = -kSwipeWidth;
        } else if (dragging_ && pressRow_ == row) {
            shift = dragOffset_;
        }
        // The card slides left over a fixed red shape, so nothing is drawn behind it at shift 0.
        if (shift < 0) {
            // The red action behind the card's trailing edge.
            QPainterPath behind;
            behind.addRoundedRect(QRectF(placed).adjusted(0.5, 0.5, -0.5, -0.5),
                                  NoteCardLayout::kRadius, NoteCardLayout::kRadius);
            painter.fillPath(behind, QColor::fromRgba(kSwipeRed));
            const QRect trash(placed.right() - kSwipeWidth / 2 - 10, placed.center().y() - 10, 20,
                              20);
            painter.save();
            QPen pen(Qt::white, 2);
            painter.setPen(pen);
            painter.translate(trash.topLeft());
            // The icon is described on a 24 by 24 grid and scaled to 20, so the line from 3 to 21
            // ends up at 2.5 to 17.5.
            painter.scale(20 / 24.0, 20 / 24.0);
            painter.drawLine(QPointF(3, 6), QPointF(21, 6));
            painter.drawRect(QRectF(6, 6, 12, 15));
            painter.drawLine(QPointF(9, 3), QPointF(15, 3));
            painter.restore();
        }
        Q_UNUSED(layout);
        const QPixmap& drawn = drawnCard(shown.note.id, entries_[shown.note.id]);
        // Opacity is applied to the picture as it is placed, so dimming a card does not require
        // drawing it again.
        painter.setOpacity(shown.dimmed ? 0.7 : 1.0);
        painter.drawPixmap(QPoint(placed.left() + shift, placed.top()), drawn);
        painter.setOpacity(1.0);
        ++painted;
    }
    if (footer_ != Footer::none) {
        const QRect footer = rowRect(int(rows_.size()));
        if (footer.intersects(area)) {
            paintFooter(painter, footer);
        }
    }
    lastPainted_ = painted;
}

// A left press just notes where it began; the release decides between tap, swipe and nothing. In a
// gap or on the footer there is no row.
void NoteListView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QAbstractScrollArea::mousePressEvent(event);
        return;
    }
    const QPoint at = event->position().toPoint();
    pressPos_ = at;
    dragging_ = false;
    dragOffset_ = 0;
    const int row = rowAtY(at.y() + verticalScrollBar()->value());
    pressRow_ = row >= 0 ? std::optional<int>(row) : std::nullopt;
}

void NoteListView::mouseMoveEvent(QMouseEvent* event) {
    if (!pressRow_ || !(event->buttons() & Qt::LeftButton) || swipeKey(*pressRow_).isEmpty()) {
        return;
    }
    const QPoint delta = event->position().toPoint() - pressPos_;
    // A move of 10 across and 4 down starts the swipe; 10 across and 12 down does not.
    if (!dragging_ && std::abs(delta.x()) > kDragStart &&
        std::abs(delta.x()) > std::abs(delta.y())) {
        dragging_ = true;
        if (openSwipe_ && openSwipe_ != pressRow_) {
            setSwipeOpen(*openSwipe_, false);
        }
    }
    if (dragging_) {
        const int base = openSwipe_ == pressRow_ ? -kSwipeWidth : 0;
        dragOffset_ = std::clamp(base + delta.x(), -kSwipeWidth, 0);
        if (openSwipe_ == pressRow_) {
            openSwipe_.reset();
        }
        viewport()->update(rowRect(*pressRow_));
    }
}

void NoteListView::mouseReleaseEvent(QMouseEvent* event) {
    // The footer belongs to no row, so retry is handled before the check that drops a release
    // without one.
    if (event->button() == Qt::LeftButton && !dragging_ && footer_ == Footer::failed &&
        retryRect().contains(event->position().toPoint())) {
        pressRow_.reset();
        retry();
        return;
    }
    if (event->button() != Qt::LeftButton || !pressRow_) {
        pressRow_.reset();
        return;
    }
    const int row = *pressRow_;
    // Cleared before any action runs, since an action can change the rows and make the number
    // stale.
    pressRow_.reset();
    if (dragging_) {
        dragging_ = false;
        // Let go at half of kSwipeWidth or further, the row stays open; short of that it closes
        // again.
        setSwipeOpen(row, dragOffset_ <= -kSwipeWidth / 2);
        return;
    }
    const QPoint at = event->position().toPoint();
    const QRect placed = rowRect(row);
    if (openSwipe_) {
        // The strip of kSwipeWidth at the open row's right edge is the delete action; a tap
        // elsewhere on this row or on another one just closes the swipe.
        const bool onAction = openSwipe_ == row && at.x() >= placed.right() - kSwipeWidth;
        const int open = *openSwipe_;
        setSwipeOpen(open, false);
        // While open, the row's own content does not react: a tap closes it.
        if (onAction) {
            act(row, NoteCardAction::remove);
        }
        return;
    }
    if (!placed.contains(at)) {
        return;
    }
    press(row, layoutOf(row)->hitTest(at - placed.topLeft()));
}

void NoteListView::changeEvent(QEvent* event) {
    // Layouts and pictures hold text measured and drawn in the old language or font, so both are
    // rebuilt.
    if (event->type() == QEvent::LanguageChange || event->type() == QEvent::FontChange) {
        dropLayouts();
        relayout();
        viewport()->update();
    }
    QAbstractScrollArea::changeEvent(event);
}
