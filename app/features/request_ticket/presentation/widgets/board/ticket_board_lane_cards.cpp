/*
 * Connects one lane's tickets to the shared painted list. The model turns each new lane state into
 * row changes, the delegate measures, lays out and paints the rows through TicketBoardCard, and
 * the view decides what can be dragged, opens tickets and asks for further pages. The model holds
 * the tickets twice, as plain rows and as shared records whose addresses serve as card keys, and
 * both lists must keep the same order and length.
 */
#include "features/request_ticket/presentation/widgets/board/ticket_board_lane_cards.h"

#include "features/request_ticket/presentation/offered/request_ticket_colors.h"
#include "features/request_ticket/presentation/providers/tickets_providers.h"
#include "framework/state/provider_container.h"
#include "l10n/app_localizations.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/theme_controller.h"

namespace {

// Compares ids only, so an edited ticket still counts as the same. A, B against A, B, C is true;
// against B, A, C it is false, as is any list that got shorter. An empty list matches every other.
bool sameTicketsFirst(const QList<WorkRequest>& shorter, const QList<WorkRequest>& longer) {
    if (shorter.size() > longer.size()) {
        return false;
    }
    for (qsizetype row = 0; row < shorter.size(); ++row) {
        if (shorter.at(row).id != longer.at(row).id) {
            return false;
        }
    }
    return true;
}

} // namespace

// ---- model

TicketBoardLaneCardsModel::TicketBoardLaneCardsModel(QObject* parent) : PaintedLaneModel(parent) {
}

// Works from lane_.rows, so the new rows must be assigned first. It runs before the end call of a
// reset or insertion, because views may ask for card keys as soon as that is signalled.
void TicketBoardLaneCardsModel::keepRecords() {
    QHash<QString, std::shared_ptr<const WorkRequest>> before;
    for (const std::shared_ptr<const WorkRequest>& record : std::as_const(records_)) {
        before.insert(record->id, record);
    }
    QList<std::shared_ptr<const WorkRequest>> kept;
    kept.reserve(lane_.rows.size());
    for (const WorkRequest& ticket : std::as_const(lane_.rows)) {
        const auto found = before.constFind(ticket.id);
        // An unchanged ticket keeps its record and so its key; a changed one gets a new record. If
        // only B changes in A, B, the key of A stays and that of B differs.
        kept.append(found != before.constEnd() && *found.value() == ticket
                        ? found.value()
                        : std::make_shared<const WorkRequest>(ticket));
    }
    // The old records stay alive until the new ones exist, so a new record cannot get the address
    // of an old one and pass for it.
    records_.swap(kept);
}

const void* TicketBoardLaneCardsModel::cardKey(int row) const {
    return row >= 0 && row < records_.size() ? records_.at(row).get() : nullptr;
}

void TicketBoardLaneCardsModel::setLane(const TicketBoardLane& lane) {
    if (!sameTicketsFirst(lane_.rows, lane.rows)) {
        beginResetModel();
        lane_ = lane;
        keepRecords();
        endResetModel();
        return;
    }
    const int before = ticketCount();
    // The spinner row sits right behind the tickets and has to go before new ones are inserted
    // there. With 20 tickets it is row 20; when 20 more arrive, row 20 is removed and rows 20 to
    // 39 are inserted.
    if (lane_.isLoadingMore && (!lane.isLoadingMore || lane.rows.size() != before)) {
        beginRemoveRows({}, before, before);
        lane_.isLoadingMore = false;
        endRemoveRows();
    }
    if (lane.rows.size() > before) {
        beginInsertRows({}, before, int(lane.rows.size()) - 1);
        lane_.rows = lane.rows;
        keepRecords();
        endInsertRows();
    } else {
        // The same ids in the same number: no row comes or goes, but contents may differ, so the
        // records are still renewed.
        lane_.rows = lane.rows;
        keepRecords();
    }
    lane_.meta = lane.meta;
    // If loading goes on with the same number of tickets, the flag is still set from before and no
    // second spinner row is added.
    if (lane.isLoadingMore && !lane_.isLoadingMore) {
        beginInsertRows({}, ticketCount(), ticketCount());
        lane_.isLoadingMore = true;
        endInsertRows();
    }
}

// Points into lane_.rows, so the result must not be kept across a setLane(). The spinner row gives
// null.
const WorkRequest* TicketBoardLaneCardsModel::ticketAt(int row) const {
    return row >= 0 && row < ticketCount() ? &lane_.rows.at(row) : nullptr;
}

QString TicketBoardLaneCardsModel::cardId(int row) const {
    const WorkRequest* ticket = ticketAt(row);
    return ticket ? ticket->id : QString();
}

QString TicketBoardLaneCardsModel::cardTitle(int row) const {
    const WorkRequest* ticket = ticketAt(row);
    return ticket ? ticket->title : QString();
}

// ---- delegate

TicketBoardLaneCardsDelegate::TicketBoardLaneCardsDelegate(TicketBoardLaneCardsModel* model,
                                                           RequestTicketAvatarImages* images,
                                                           QObject* parent)
    : PaintedLaneDelegate(model, TicketBoardCard::kSpacing, TicketBoardCard::kRadius, parent),
      model_(model), images_(images), style_(TicketBoardCard::styleFor(AppTheme::lightTheme())) {
}

const TicketBoardCard::Layout& TicketBoardLaneCardsDelegate::layoutAt(int row,
                                                                      const QWidget* view) const {
    // The cast holds because layCard() makes nothing but TicketBoardCard layouts.
    return static_cast<const TicketBoardCard::Layout&>(cardLayoutAt(row, view));
}

void TicketBoardLaneCardsDelegate::restyleCards(const QWidget* view) {
    // Measuring and laying out both read this style, so they agree on the title's width.
    style_ = TicketBoardCard::styleFor(ThemeController::themeOf(view));
}

// The result comes back to heightFor() as `measure`. This and the methods below dereference
// ticketAt() unchecked, so they accept ticket rows only, not the spinner row.
qreal TicketBoardLaneCardsDelegate::measureCard(int row) const {
    return TicketBoardCard::titleAdvance(*model_->ticketAt(row), style_);
}

int TicketBoardLaneCardsDelegate::heightFor(int row, qreal measure, int width) const {
    return TicketBoardCard::heightFor(*model_->ticketAt(row), measure, width);
}

std::shared_ptr<const PaintedCardLayout>
TicketBoardLaneCardsDelegate::layCard(int row, int width, const QWidget* view) const {
    return TicketBoardCard::lay(*model_->ticketAt(row), width, style_,
                                ThemeController::themeOf(view), AppLocalizations::orEnglish(view),
                                QDateTime::currentDateTime());
}

void TicketBoardLaneCardsDelegate::paintCard(QPainter& painter, const QPointF& origin, int row,
                                             const PaintedCardLayout& layout, const QWidget* view,
                                             bool forDrag) const {
    // A drag picture is painted without the image source, so its avatar has no photo.
    TicketBoardCard::paint(painter, origin, *model_->ticketAt(row),
                           static_cast<const TicketBoardCard::Layout&>(layout),
                           ThemeController::themeOf(view), forDrag ? nullptr : images_);
}

// ---- view

TicketBoardLaneCards::TicketBoardLaneCards(ProviderContainer& container,
                                           WorkRequestBoardStatus status,
                                           RequestTicketAvatarImages* images, QWidget* parent)
    : PaintedLaneCards(QByteArray(mimeType), parent), container_(container), status_(status),
      model_(new TicketBoardLaneCardsModel(this)),
      delegate_(new TicketBoardLaneCardsDelegate(model_, images, this)) {
    setObjectName(QStringLiteral("ticketBoardLaneCards"));
    // Needs both objects built. The delegate's initialiser already uses model_, so model_ must
    // stay declared before delegate_ in the class.
    setUp(model_, delegate_);
    // Each lane's cards listen to the same move state, so a move begun in one lane blocks dragging
    // in the others too.
    container_.listen(
        ticketBoardMoveProvider, this,
        [this](const TicketBoardMoveState& state) { setMovesBlocked(state.isMoving); }, true);
}

TicketBoardLaneCards::~TicketBoardLaneCards() = default;

void TicketBoardLaneCards::setLane(const TicketBoardLane& lane) {
    model_->setLane(lane);
    // Called after the model has taken the new state, so that whatever it reads from the model is
    // current.
    laneChanged();
}

bool TicketBoardLaneCards::cardMovable(int row) const {
    const WorkRequest* ticket = model_->ticketAt(row);
    return ticket && ticket->isMovable();
}

void TicketBoardLaneCards::openCard(int row) {
    const WorkRequest* ticket = model_->ticketAt(row);
    if (ticket && onOpen_) {
        // The tap may take the board away: hand over a copy.
        const WorkRequest opened = *ticket;
        onOpen_(opened);
    }
}

void TicketBoardLaneCards::requestMore() {
    // Nothing waits for the result: a QCoro task starts at once and runs on after its handle is
    // dropped.
    QCoro::Task<void> loading = container_.read(ticketBoardLaneProvider(status_)).loadMore();
    Q_UNUSED(loading);
}

QColor TicketBoardLaneCards::laneWash() const {
    return ticketColumnWash(status_, ThemeController::themeOf(this));
}
