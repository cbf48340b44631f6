/*
 * Draws a scrolling list of contact cards onto one viewport and works out by geometry what a
 * pointer position hits. New rows and footers pass through relayout, which sizes the scroll bar,
 * and updateSpinner, which starts or stops the animation timer. Painting, hit-testing and the
 * accessibility items derive their positions from the same row pitch and scroll bar value, so a
 * change to the layout must reach them together. User actions leave through callbacks, each of
 * which may be unset. Photos are fetched during painting and kept decoded in a bounded map.
 */
#include "features/contact_book/presentation/widgets/contact_list_view.h"

#include "common_widget/accessibility/painted_item_accessible.h"
#include "common_widget/images/image_cache.h"
#include "common_widget/images/image_decode.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/contact_book_texts.h"
#include "shared/theme/app_colors_x.h"
#include "shared/theme/app_semantic_colors.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/theme_controller.h"
#include "utils/common/full_file_url.h"

#include <QAccessible>
#include <QEvent>
#include <QFontMetrics>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>
#include <QTimer>
#include <QWheelEvent>

namespace {

// Measured in pixels back from the scroll bar's maximum, so it counts the footer's height as well
// as the rows.
constexpr int kListNearEnd = 200;
constexpr int kListPhotoCap = 256;
constexpr int kListPull = 64;
// Counted in angleDelta units, of which an ordinary wheel notch gives 120, so two notches up at
// the top are enough.
constexpr int kListWheelPull = 240;
constexpr int kListFooterLoading = 52;
// Holds the message from 8 to 40 and the 34 px button from 48 to 82, leaving 16 px below.
// paintFooter and retryRect repeat these offsets and must change with it.
constexpr int kListFooterFailed = 98;
constexpr int kGhostHeight = 50;
constexpr int kGhostGap = 2;

// The style takes a whole size, so a fraction is cut there and the rounded pixel size is set
// afterwards: 12.5 gives a style of 12 but a font of 13 px.
QFont listFont(const QWidget* view, qreal size, int weight) {
    QFont font =
        AppTheme::font(ThemeController::themeOf(view), AppTextStyle{int(size), weight, 1.0});
    font.setPixelSize(qRound(size));
    return font;
}

// Stands for a place on screen, not for a contact: slot 0 is the first visible row, and the same
// object describes another contact once the list scrolls.
class ContactListRowAccessible final : public ActionablePaintedItemAccessible {
public:
    ContactListRowAccessible(ContactListView* view, int slot)
        : ActionablePaintedItemAccessible(view), view_(view), slot_(slot) {}

    QStringList actionNames() const override {
        if (!isValid()) {
            return {};
        }
        QStringList names{pressAction()};
        // The trailing action is listed under its localised label, and doAction finds it again by
        // comparing with that same label.
        const ContactTrailing::Tap tap = view_->rows().at(row()).trailing.tap;
        if (tap != ContactTrailing::Tap::none) {
            names.append(view_->actionName(tap));
        }
        return names;
    }
    QString localizedActionName(const QString& name) const override { return name; }
    QString localizedActionDescription(const QString& name) const override { return name; }
    void doAction(const QString& name) override {
        if (!isValid()) {
            return;
        }
        // The row is worked out at the moment of the call, so the action goes to the contact now
        // in this slot.
        const int at = row();
        if (name == pressAction()) {
            view_->activateRow(at);
        } else if (name == view_->actionName(view_->rows().at(at).trailing.tap)) {
            view_->activateTrailing(at);
        }
    }
    bool isValid() const override { return view_ && row() >= 0; }
    QString text(QAccessible::Text kind) const override {
        if (!isValid()) {
            return {};
        }
        const Contact& contact = view_->rows().at(row()).contact;
        if (kind == QAccessible::Name) {
            return contact.displayName();
        }
        return kind == QAccessible::Description ? contact.displaySubtitle() : QString();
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
        state.selected = isValid() && view_->rows().at(row()).selected;
        return state;
    }

private:
    // Maps the slot to a row index, or -1 when the view is gone or fewer rows are visible than the
    // slot needs. With first 7 and count 5, slot 2 is row 9 and slot 5 is -1.
    int row() const {
        if (!view_) {
            return -1;
        }
        const auto [first, count] = view_->visibleRows();
        return slot_ < count ? first + slot_ : -1;
    }

    QPointer<ContactListView> view_;
    int slot_;
};

} // namespace

ContactListView::ContactListView(std::shared_ptr<ImageCache> cache, QWidget* parent)
    : QAbstractScrollArea(parent), cache_(std::move(cache)), spinner_(new QTimer(this)) {
    // The static initialiser runs once per process, so further lists do not install the factory
    // again.
    static const bool described = [] {
        QAccessible::installFactory(paintedRowsFactory<ContactListView, ContactListRowAccessible>);
        return true;
    }();
    Q_UNUSED(described);
    setObjectName(QStringLiteral("contactList"));
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Always scrollable, so an empty or short list can be pulled to refresh.
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    viewport()->setAutoFillBackground(false);
    viewport()->setMouseTracking(true);
    verticalScrollBar()->setSingleStep(ContactCard::kHeight / 2);
    spinner_->setInterval(16);
    connect(spinner_, &QTimer::timeout, this, [this] {
        // Six degrees every 16 ms make a full turn in 60 ticks, a little under a second. The
        // modulo keeps the angle below 360.
        spinAngle_ = std::fmod(spinAngle_ + 6, 360);
        viewport()->update();
    });
}

ContactListView::~ContactListView() = default;

void ContactListView::setRows(QList<ContactListRow> rows) {
    // The rows must be in place first, because relayout and updateSpinner both read them.
    rows_ = std::move(rows);
    relayout();
    updateSpinner();
    viewport()->update();
}

void ContactListView::setEmpty(Empty empty) {
    if (empty != empty_) {
        empty_ = empty;
        viewport()->update();
    }
}

void ContactListView::setFooter(Footer footer, const QString& message) {
    // An unchanged footer returns early, which spares a new layout and repaint when the same state
    // is reported again.
    if (footer == footer_ && message == footerMessage_) {
        return;
    }
    footer_ = footer;
    footerMessage_ = message;
    relayout();
    updateSpinner();
    viewport()->update();
}

void ContactListView::setOnTap(std::function<void(const Contact&)> onTap) {
    onTap_ = std::move(onTap);
}

void ContactListView::setOnTrailing(
    std::function<void(const Contact&, ContactTrailing::Tap)> onTrailing) {
    onTrailing_ = std::move(onTrailing);
}

void ContactListView::setOnRetry(std::function<void()> onRetry) {
    onRetry_ = std::move(onRetry);
}

void ContactListView::setOnNearEnd(std::function<void()> onNearEnd) {
    onNearEnd_ = std::move(onNearEnd);
}

void ContactListView::setOnRefresh(std::function<void()> onRefresh) {
    onRefresh_ = std::move(onRefresh);
}

int ContactListView::footerHeight() const {
    // The footer belongs to the end of a list, so without rows it takes no height, whatever its
    // state.
    if (rows_.isEmpty()) {
        return 0;
    }
    switch (footer_) {
    case Footer::none:
        return 0;
    case Footer::loading:
        return kListFooterLoading;
    case Footer::failed:
        return kListFooterFailed;
    }
    return 0;
}

int ContactListView::contentHeight() const {
    const int rows = int(rows_.size());
    // There is one gap fewer than there are rows, so the footer starts directly under the last
    // card. The empty case is split off because it would otherwise give minus one gap.
    const int body = rows == 0 ? 0 : rows * ContactCard::kHeight + (rows - 1) * ContactCard::kGap;
    return body + footerHeight();
}

// Must run whenever the rows, the footer or the viewport height change. A smaller range can clamp
// the scroll value, and that change comes back through scrollContentsBy, so the near-end callback
// may run from in here.
void ContactListView::relayout() {
    QScrollBar* bar = verticalScrollBar();
    bar->setPageStep(viewport()->height());
    bar->setRange(0, std::max(0, contentHeight() - viewport()->height()));
}

void ContactListView::updateSpinner() {
    // A loading footer counts only with rows, matching footerHeight. The loop covers the rows off
    // screen too, so scrolling never has to start or stop the timer.
    bool spinning = !rows_.isEmpty() && footer_ == Footer::loading;
    for (const ContactListRow& row : rows_) {
        spinning = spinning || row.trailing.element == ContactTrailing::Element::loading ||
                   row.trailing.element == ContactTrailing::Element::pillThenLoading;
    }
    // A running timer is left alone, since starting it again would restart its interval.
    if (spinning && !spinner_->isActive()) {
        spinner_->start();
    } else if (!spinning) {
        spinner_->stop();
    }
}

// Turns a content position, with the scroll value already added, into a row index, or -1 above the
// list, below the last card or in a gap. If cards were 56 high with a gap of 4, position 130 would
// be 10 px into row 2, while 117 would be 57 px into row 1 and so in the gap.
int ContactListView::rowAtY(int contentY) const {
    if (contentY < 0) {
        return -1;
    }
    const int pitch = ContactCard::kHeight + ContactCard::kGap;
    const int row = contentY / pitch;
    if (row >= rows_.size() || contentY - row * pitch >= ContactCard::kHeight) {
        return -1;
    }
    return row;
}

// Returns the first row and a count, not a first and last row. The first row may have only its gap
// left in view.
std::pair<int, int> ContactListView::visibleRows() const {
    if (rows_.isEmpty()) {
        return {0, 0};
    }
    const int pitch = ContactCard::kHeight + ContactCard::kGap;
    const int top = verticalScrollBar()->value();
    // Clamped because the top of the viewport can lie within the footer, past the last card.
    const int first = std::min(int(rows_.size()) - 1, top / pitch);
    // The minus one leaves out a row that starts exactly at the bottom edge. At a pitch of 60, a
    // scroll value of 120 and a height of 180, the last row is 299 / 60 = 4, not 5.
    const int last = std::min(int(rows_.size()) - 1, (top + viewport()->height() - 1) / pitch);
    return {first, std::max(0, last - first + 1)};
}

QRect ContactListView::rowRect(int row) const {
    if (row < 0 || row >= rows_.size()) {
        return {};
    }
    const int top = row * (ContactCard::kHeight + ContactCard::kGap) - verticalScrollBar()->value();
    return {0, top, viewport()->width(), ContactCard::kHeight};
}

// The null check must come before rows_.at, because rowRect is what rejects an index out of range.
QRect ContactListView::trailingRect(int row) const {
    const QRect card = rowRect(row);
    return card.isNull() ? QRect() : ContactCard::tapRect(card, rows_.at(row).trailing, this);
}

QRect ContactListView::retryRect() const {
    if (rows_.isEmpty() || footer_ != Footer::failed) {
        return {};
    }
    // The footer is the last part of the content, so its top is found by going back from the end,
    // then moved into viewport coordinates.
    const int top = contentHeight() - kListFooterFailed - verticalScrollBar()->value();
    return {(viewport()->width() - 120) / 2, top + 48, 120, 34};
}

QString ContactListView::actionName(ContactTrailing::Tap tap) const {
    const ContactBookTexts& texts = AppLocalizations::orEnglish(this).contactBookTexts();
    switch (tap) {
    case ContactTrailing::Tap::chat:
        return texts.cb_chat();
    case ContactTrailing::Tap::invite:
        return texts.cb_invite();
    case ContactTrailing::Tap::resend:
        return texts.cb_retry();
    case ContactTrailing::Tap::none:
        break;
    }
    return {};
}

// The result says whether the row offers an action, not whether one ran: it is true even when no
// callback is set.
bool ContactListView::activateTrailing(int row) {
    if (row < 0 || row >= rows_.size() ||
        rows_.at(row).trailing.tap == ContactTrailing::Tap::none) {
        return false;
    }
    if (onTrailing_) {
        // A copy: the callback may replace the rows.
        const ContactListRow picked = rows_.at(row);
        onTrailing_(picked.contact, picked.trailing.tap);
    }
    return true;
}

void ContactListView::activateRow(int row) {
    if (row >= 0 && row < rows_.size() && onTap_) {
        // Copied for the same reason as in activateTrailing: the reference handed to the callback
        // must outlive a call to setRows made inside it.
        const Contact picked = rows_.at(row).contact;
        onTap_(picked);
    }
}

void ContactListView::retry() {
    if (onRetry_) {
        onRetry_();
    }
}

void ContactListView::refresh() {
    if (onRefresh_) {
        onRefresh_();
    }
}

// Gives the decoded photo, or null to have the initials drawn. The first request for a profile
// starts the fetch, and later paints find it in the map. The pointer leads into photos_, so it
// must be used before the next call, which may insert or remove entries.
const QImage* ContactListView::photoOf(const Contact& contact) {
    const QString profile =
        contact.account ? contact.account->profile.value_or(QString()) : QString();
    if (!cache_ || profile.isEmpty()) {
        return nullptr;
    }
    auto found = photos_.find(profile);
    if (found == photos_.end()) {
        const QString url = resolveFullFileUrl(profile);
        if (url.isEmpty()) {
            return nullptr;
        }
        // The oldest inserted photo goes first, however recently it was painted. The map and the
        // order list must gain and lose the same keys together, or the cap stops matching the map.
        if (photoOrder_.size() >= kListPhotoCap) {
            photos_.remove(photoOrder_.takeFirst());
        }
        Photo photo{cache_->fetch(url), QImage()};
        // Captures the key rather than the entry's address, since the photo may have been dropped
        // or moved within the hash by the time the signal comes. Clearing the image makes the next
        // paint decode the new bytes.
        connect(photo.entry.get(), &ImageCacheEntry::changed, viewport(), [this, profile] {
            auto it = photos_.find(profile);
            if (it != photos_.end()) {
                it->image = QImage();
            }
            viewport()->update();
        });
        found = photos_.insert(profile, std::move(photo));
        photoOrder_.append(profile);
    }
    Photo& photo = *found;
    // Decoding waits for a finished load and happens here, so a photo that never reaches the
    // screen costs no decoding.
    if (photo.image.isNull() && photo.entry->state().hasValue() &&
        !photo.entry->state().isLoading()) {
        // The avatar is 40 logical pixels wide, so it is decoded at device size to stay sharp: a
        // ratio of 1.5 gives 60.
        const int side = qRound(40 * devicePixelRatioF());
        photo.image = decodeImageBytes(photo.entry->state().value(), side, side);
    }
    // A photo that failed to load or decode leaves the initials.
    return photo.image.isNull() ? nullptr : &photo.image;
}

void ContactListView::paintEvent(QPaintEvent*) {
    QPainter painter(viewport());
    painter.setRenderHint(QPainter::Antialiasing);
    if (rows_.isEmpty()) {
        lastPainted_ = 0;
        paintEmpty(painter);
        return;
    }
    const auto [first, count] = visibleRows();
    for (int row = first; row < first + count; ++row) {
        const ContactListRow& data = rows_.at(row);
        // The card is drawn one pixel in from each side of the row's rectangle.
        ContactCard::paint(painter, rowRect(row).adjusted(1, 0, -1, 0), data.contact, data.trailing,
                           data.selected, photoOf(data.contact), this, spinAngle_);
    }
    lastPainted_ = count;
    if (footer_ != Footer::none) {
        // The footer scrolls with the rows, so its top can lie below the viewport, where the
        // painter clips it.
        const int top = contentHeight() - footerHeight() - verticalScrollBar()->value();
        paintFooter(painter, QRect(0, top, viewport()->width(), footerHeight()));
    }
}

void ContactListView::paintFooter(QPainter& painter, const QRect& rect) {
    const AppSemanticColors& colors = appColors(this);
    if (footer_ == Footer::loading) {
        const QRectF box(rect.center().x() - 10, rect.top() + 16, 20, 20);
        ContactCard::paintSpinner(painter, box, 2, colors.accent, spinAngle_);
        return;
    }
    painter.setFont(listFont(this, 12.5, 400));
    painter.setPen(colors.mutedText);
    painter.drawText(QRect(16, rect.top() + 8, rect.width() - 32, 32),
                     Qt::AlignCenter | Qt::TextWordWrap, footerMessage_);
    // Drawn from the same rectangle that the mouse handlers test, so the visible button and its
    // clickable area cannot drift apart.
    const QRect button = retryRect();
    painter.setPen(Qt::NoPen);
    painter.setBrush(colors.accent);
    painter.drawRoundedRect(QRectF(button), 5, 5);
    painter.setFont(listFont(this, 13, 600));
    painter.setPen(Qt::white);
    painter.drawText(button, Qt::AlignCenter,
                     AppLocalizations::orEnglish(this).contactBookTexts().cb_retry());
}

void ContactListView::paintEmpty(QPainter& painter) {
    const AppThemeData& theme = ThemeController::themeOf(this);
    const AppSemanticColors& colors = appColors(this);
    const ContactBookTexts& texts = AppLocalizations::orEnglish(this).contactBookTexts();
    const QRect area = viewport()->rect();
    if (empty_ == Empty::noResults) {
        painter.setFont(listFont(this, 14, 400));
        painter.setPen(colors.mutedText);
        painter.drawText(area, Qt::AlignCenter, texts.cb_no_results());
        return;
    }
    // The height of the whole block: 38 for the top margin, heading and gap, 600 for twelve
    // strips, 22 for eleven gaps and 14 below, 674 in all.
    const int column = 14 + 16 + 8 + kGhostRows * kGhostHeight + (kGhostRows - 1) * kGhostGap + 14;
    // Centres the block when it fits: a height of 800 puts the heading at 63 + 14 = 77. In a lower
    // viewport it starts at 14 and the last strips are cut off.
    int y = std::max(0, (area.height() - column) / 2) + 14;
    painter.setFont(listFont(this, 12, 600));
    painter.setPen(colors.mutedText);
    painter.drawText(QRect(0, y, area.width(), 16), Qt::AlignCenter, texts.cb_no_contact_yet());
    y += 16 + 8;
    QColor ghost = colors.placeholderBg;
    for (int i = 0; i < kGhostRows; ++i) {
        const QRect strip(0, y, area.width(), kGhostHeight);
        QLinearGradient shade(strip.topLeft(), strip.topRight());
        shade.setColorAt(0, theme.colorScheme.surface);
        shade.setColorAt(1, theme.colorScheme.surfaceContainerLow());
        painter.fillRect(strip, shade);
        painter.setPen(Qt::NoPen);
        painter.setBrush(ghost);
        painter.drawEllipse(QRectF(16, y + 5, 40, 40));
        painter.drawRoundedRect(QRectF(66, y + 16, 189, 6), 3, 3);
        painter.drawRoundedRect(QRectF(66, y + 30, 102, 6), 3, 3);
        painter.drawEllipse(QRectF(area.width() - 16 - 20, y + 15, 20, 20));
        y += kGhostHeight + kGhostGap;
    }
}

void ContactListView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    relayout();
}

void ContactListView::scrollContentsBy(int, int) {
    viewport()->update();
    QScrollBar* bar = verticalScrollBar();
    // Fires on every scroll inside the zone, so the callback must cope with repeated calls while a
    // page is loading. A range shorter than 200 makes the threshold negative, and then any scroll
    // fires it.
    if (onNearEnd_ && !rows_.isEmpty() && bar->value() >= bar->maximum() - kListNearEnd) {
        onNearEnd_();
    }
}

void ContactListView::mousePressEvent(QMouseEvent* event) {
    // A pull can begin only at the very top. Further down the start stays unset, and a long drag
    // is then handled as a tap on release.
    if (event->button() == Qt::LeftButton && verticalScrollBar()->value() == 0) {
        pullFrom_ = int(event->position().y());
    }
    QAbstractScrollArea::mousePressEvent(event);
}

// Runs without a pressed button too, because the constructor turns on mouse tracking. Only the
// visible rows are tested, so the cost does not grow with the list.
void ContactListView::mouseMoveEvent(QMouseEvent* event) {
    const QPoint pos = event->position().toPoint();
    bool overTap = false;
    const auto [first, count] = visibleRows();
    for (int row = first; row < first + count; ++row) {
        overTap = overTap || trailingRect(row).contains(pos);
    }
    overTap = overTap || retryRect().contains(pos);
    viewport()->setCursor(overTap ? Qt::PointingHandCursor : Qt::ArrowCursor);
    QAbstractScrollArea::mouseMoveEvent(event);
}

void ContactListView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QAbstractScrollArea::mouseReleaseEvent(event);
        return;
    }
    const QPoint pos = event->position().toPoint();
    // The exchange clears the start along with reading it, so one press cannot serve two releases.
    const std::optional<int> pulledFrom = std::exchange(pullFrom_, std::nullopt);
    // The pull is judged before any tap, so that dragging down over a card does not open it. A
    // press at 20 refreshes when released at 84 but not at 83.
    if (pulledFrom && pos.y() - *pulledFrom >= kListPull) {
        refresh();
        return;
    }
    if (retryRect().contains(pos)) {
        retry();
        return;
    }
    // Rows are found in content coordinates, while trailingRect and retryRect already work in
    // viewport coordinates, hence the scroll value is added only here.
    const int row = rowAtY(pos.y() + verticalScrollBar()->value());
    if (row < 0) {
        return;
    }
    // The action lies inside the card, so it has to be tested first or a tap on it would count as
    // a tap on the card.
    if (trailingRect(row).contains(pos)) {
        activateTrailing(row);
    } else {
        activateRow(row);
    }
}

void ContactListView::wheelEvent(QWheelEvent* event) {
    // Scrolling on up past the top pulls to refresh.
    if (verticalScrollBar()->value() == 0 && event->angleDelta().y() > 0) {
        // Small steps, such as those of a touchpad, add up across events until they reach the
        // limit. The sum then starts again from zero, so a further refresh needs the full
        // distance.
        wheelPull_ += event->angleDelta().y();
        if (wheelPull_ >= kListWheelPull) {
            wheelPull_ = 0;
            refresh();
        }
        // Accepting the event keeps it from travelling on to a parent that could scroll.
        event->accept();
        return;
    }
    // Any other wheel movement breaks off the pull, so only upward steps at the top count
    // together.
    wheelPull_ = 0;
    QAbstractScrollArea::wheelEvent(event);
}

void ContactListView::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange || event->type() == QEvent::PaletteChange ||
        event->type() == QEvent::StyleChange) {
        // A repaint is enough, since texts, colours and fonts are looked up during painting and
        // not stored.
        viewport()->update();
    }
    QAbstractScrollArea::changeEvent(event);
}
