/*
 * Shows one status column of the ticket board and keeps it in step with the provider for that
 * status. The constructor builds the header and the box, then subscribes showValue() to the
 * provider. That method compares the query now in force with the one last shown, and so decides
 * whether to update the cards in place or let the body build another view. Drops go the other way:
 * acceptsId() judges a dragged ticket and takeId() asks the move provider to change its status.
 */
#include "features/request_ticket/presentation/widgets/board/ticket_board_lane_view.h"

#include "common_widget/views/async_value_widget.h"
#include "features/request_ticket/presentation/offered/request_ticket_colors.h"
#include "features/request_ticket/presentation/providers/tickets_providers.h"
#include "features/request_ticket/presentation/widgets/board/ticket_board_lane_cards.h"
#include "framework/state/provider_container.h"
#include "l10n/app_localizations.h"
#include "shared/theme/theme_controller.h"

namespace {

// fromRgba keeps the alpha bits of the packed colour, which QColor's constructor from a QRgb
// ignores.
QColor ticketLaneStrong(WorkRequestBoardStatus status) {
    return QColor::fromRgba(workRequestLaneColors(status).strong);
}

BoardLaneHeaderLook ticketLaneHeaderLook() {
    BoardLaneHeaderLook look;
    look.dot = 10;
    look.title = AppTextStyle{15, 600};
    look.badgeHeight = 22;
    look.badge = AppTextStyle{11, 600};
    look.colouredBadge = false;
    return look;
}

BoardLaneBoxLook ticketLaneBoxLook() {
    BoardLaneBoxLook look;
    look.headerGap = 12;
    look.padding = 12;
    return look;
}

} // namespace

TicketBoardLaneView::TicketBoardLaneView(ProviderContainer& container,
                                         WorkRequestBoardStatus status,
                                         RequestTicketAvatarImages* images, Hooks hooks,
                                         QWidget* parent)
    : BoardLaneBox(new BoardLaneHeader(
                       ticketLaneStrong(status),
                       [status](const AppLocalizations& texts) {
                           return WorkRequestBoardStatusApi::localizedTitle(status, texts);
                       },
                       ticketLaneHeaderLook()),
                   QByteArray(TicketBoardLaneCards::mimeType), ticketLaneBoxLook(), parent),
      container_(container), status_(status), images_(images), hooks_(std::move(hooks)) {
    setObjectName(QStringLiteral("ticketBoardLane"));
    header()->setObjectName(QStringLiteral("ticketBoardLaneHeader"));
    setAcceptDrops(true);
    // A retry starts the lane again from page 1, the others untouched.
    body()->setOnRetry([this] { container_.invalidate(ticketBoardLaneProvider(status_)); });
    // Subscribed last, because showValue() works on the header and the body set up above.
    container_.listen(
        ticketBoardLaneProvider(status_), this,
        [this](const AsyncValue<TicketBoardLane>& value) { showValue(value); }, true);
}

// cards_ alone tells only that the widget exists; the body must also be showing data, with this
// widget as its content.
TicketBoardLaneCards* TicketBoardLaneView::cards() const {
    return body()->shown() == AsyncValueWidget::Shown::data && body()->content() == cards_.data()
               ? cards_.data()
               : nullptr;
}

BoardEmptyLane* TicketBoardLaneView::emptyLane() const {
    return body()->shown() == AsyncValueWidget::Shown::data && body()->content() == empty_.data()
               ? empty_.data()
               : nullptr;
}

void TicketBoardLaneView::showValue(const AsyncValue<TicketBoardLane>& value) {
    // The badge keeps the last known total through a reload or a failed one.
    const TicketBoardLane* lane = value.valueOrNull();
    if (lane) {
        // A negative total counts as 0.
        header()->setCount(std::max<qint64>(0, lane->meta.total));
    } else if (!value.hasError()) {
        // Unknown only while there is neither a value nor an error; an error without a value
        // leaves the count as it was.
        header()->setCount(std::nullopt);
    }

    const WorkRequestQuery query = container_.read(ticketBoardLaneQueryProvider(status_));
    // With query A shown and B now in force, a loading value is a reload, so the old rows stay up.
    // Once B has settled, another load of B matches shownQuery_ and is a refresh. Before any value
    // has settled it is a refresh too.
    const auto cause = shownQuery_ && !(*shownQuery_ == query)
                           ? AsyncValueWidget::LoadingCause::reload
                           : AsyncValueWidget::LoadingCause::refresh;
    const bool showsData = value.hasValue() && !value.hasError() &&
                           (!value.isLoading() || cause == AsyncValueWidget::LoadingCause::reload);
    // Only a settled value moves shownQuery_ on. Doing so while loading would turn the rest of a
    // reload into a refresh and take the cards away.
    if (showsData && !value.isLoading()) {
        shownQuery_ = query;
    }
    // Cards already on show are given the new rows instead of being built again.
    if (showsData && !value.value().rows.isEmpty() && cards()) {
        cards_->setLane(value.value());
        return;
    }
    if (showsData && value.value().rows.isEmpty() && emptyLane()) {
        return;
    }
    body()->setValue<TicketBoardLane>(
        value,
        [this](const TicketBoardLane& shown) -> QWidget* {
            if (shown.rows.isEmpty()) {
                empty_ = new BoardEmptyLane(ticketLaneStrong(status_), AppTextStyle{13, 500});
                empty_->setObjectName(QStringLiteral("ticketBoardEmptyLane"));
                return empty_;
            }
            cards_ = new TicketBoardLaneCards(container_, status_, images_);
            cards_->setOnOpen([this](const WorkRequest& ticket) {
                if (hooks_.openTicket) {
                    hooks_.openTicket(ticket);
                }
            });
            cards_->setLane(shown);
            return cards_;
        },
        cause);
}

bool TicketBoardLaneView::acceptsId(const QString& id) const {
    if (!hooks_.findTicket) {
        return false;
    }
    // An id that no longer finds a ticket is refused.
    const std::optional<WorkRequest> ticket = hooks_.findTicket(id);
    return ticket && canAccept(*ticket);
}

void TicketBoardLaneView::takeId(const QString& id) {
    if (const std::optional<WorkRequest> ticket = hooks_.findTicket(id)) {
        // The move is not awaited: a QCoro task starts at once and runs on after its handle is
        // dropped, so its outcome is not seen here.
        QCoro::Task<void> moving = container_.read(ticketBoardMoveProvider).move(*ticket, status_);
        Q_UNUSED(moving);
    }
}

QColor TicketBoardLaneView::wash(const AppThemeData& theme) const {
    return ticketColumnWash(status_, theme);
}

QColor TicketBoardLaneView::ink(const AppThemeData& theme) const {
    Q_UNUSED(theme);
    return ticketLaneStrong(status_);
}
