/*
 * Builds a sideways-scrolling row of ticket lanes, one for each value in
 * WorkRequestBoardStatusApi::values, and gives them the same hooks, picture source and container.
 * The lanes are children of a plain row widget whose size is worked out by hand, so a resize of
 * the board places them again. Opening a ticket runs from a lane through its hook to the board's
 * current opener, while a lookup by id walks the lanes' models. Errors in the
 * ticketBoardMoveProvider state reach a listener, become a toast and are then cleared in the
 * provider.
 */
#include "features/request_ticket/presentation/widgets/board/ticket_board.h"

#include "features/request_ticket/presentation/pages/request_ticket_review_page.h"
#include "features/request_ticket/presentation/providers/tickets_providers.h"
#include "features/request_ticket/presentation/widgets/board/ticket_board_lane_cards.h"
#include "features/request_ticket/presentation/widgets/board/ticket_board_lane_view.h"
#include "features/request_ticket/presentation/widgets/request_ticket_avatar.h"
#include "framework/state/provider_container.h"
#include "l10n/app_localizations.h"
#include "l10n/app_localizations_ext.h"
#include "shared/toast/app_toast.h"

#include <QScrollArea>
#include <QScrollBar>

TicketBoard::TicketBoard(ProviderContainer& container, QWidget* parent)
    : QWidget(parent), container_(container),
      images_(new RequestTicketAvatarImages(container, this)), scroll_(new QScrollArea(this)),
      row_(new QWidget) {
    setObjectName(QStringLiteral("ticketBoard"));
    scroll_->setFrameShape(QFrame::NoFrame);
    // With this off the scroll area leaves the row's size alone, so the size set in placeLanes()
    // decides when sideways scrolling starts.
    scroll_->setWidgetResizable(false);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->viewport()->setAutoFillBackground(false);
    row_->setAutoFillBackground(false);
    scroll_->setWidget(row_);
    openTicket_ = [this](const WorkRequest& ticket) {
        openRequestTicketReview(this, container_, ticket.id);
    };
    TicketBoardLaneView::Hooks hooks;
    hooks.findTicket = [this](const QString& id) { return findTicket(id); };
    // Reads openTicket_ at each call instead of copying it, so setTicketOpener() also takes effect
    // for lanes already built. An empty opener makes the tap do nothing.
    hooks.openTicket = [this](const WorkRequest& ticket) {
        if (openTicket_) {
            openTicket_(ticket);
        }
    };
    for (WorkRequestBoardStatus status : WorkRequestBoardStatusApi::values) {
        lanes_.append(new TicketBoardLaneView(container_, status, images_, hooks, row_));
    }
    // Cards are painted, not built of widgets, so a picture that arrives late shows only once the
    // viewport repaints.
    connect(images_, &RequestTicketAvatarImages::imageReady, this, [this] {
        for (TicketBoardLaneView* lane : std::as_const(lanes_)) {
            if (TicketBoardLaneCards* cards = lane->cards()) {
                cards->laneDelegate()->dropImages();
                cards->viewport()->update();
            }
        }
    });
    container_.listen(
        ticketBoardMoveProvider, this,
        [this](const TicketBoardMoveState& state) { showMoveError(state.error); }, true);
}

TicketBoard::~TicketBoard() = default;

TicketBoardLaneView* TicketBoard::lane(WorkRequestBoardStatus status) const {
    for (TicketBoardLaneView* lane : lanes_) {
        if (lane->status() == status) {
            return lane;
        }
    }
    return nullptr;
}

void TicketBoard::setTicketOpener(std::function<void(const WorkRequest&)> open) {
    openTicket_ = std::move(open);
}

// Returns a copy, which stays valid after the lane's rows change, unlike the pointer from
// ticketAt(). If two lanes list the same id, the earlier lane wins.
std::optional<WorkRequest> TicketBoard::findTicket(const QString& id) const {
    for (TicketBoardLaneView* lane : lanes_) {
        if (TicketBoardLaneCards* cards = lane->cards()) {
            const TicketBoardLaneCardsModel* model = cards->cardsModel();
            for (int row = 0; row < model->ticketCount(); ++row) {
                if (model->ticketAt(row)->id == id) {
                    return *model->ticketAt(row);
                }
            }
        }
    }
    return std::nullopt;
}

void TicketBoard::placeLanes() {
    const int count = int(lanes_.size());
    // Five lanes need 5 × 260 + 4 × 16 = 1364. The max keeps an empty list from counting a
    // negative gap.
    const int total = count * kLaneWidth + kLaneGap * std::max(0, count - 1);
    // Lanes wider together than the board leave room below them for the sideways scroll bar.
    const int height =
        scroll_->height() -
        (total > scroll_->width() ? scroll_->horizontalScrollBar()->sizeHint().height() : 0);
    int x = 0;
    for (TicketBoardLaneView* lane : std::as_const(lanes_)) {
        lane->setGeometry(x, 0, kLaneWidth, height);
        x += kLaneWidth + kLaneGap;
    }
    // The loop leaves x one gap past the last lane: 1380 after five lanes, so the row is 1364
    // wide. Without lanes the max turns -16 into 0.
    row_->resize(std::max(0, x - kLaneGap), height);
}

void TicketBoard::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Must come before placeLanes(), which reads the scroll area's new width and height.
    scroll_->setGeometry(rect());
    placeLanes();
}

void TicketBoard::showMoveError(const std::optional<QString>& error) {
    // clearError() below changes the very state this listens to; a state without an error ends
    // here and shows no toast.
    if (!error) {
        return;
    }
    const QString message =
        AppLocalizationsExt::resolve_api_error(AppLocalizations::orEnglish(this), *error);
    AppToast::Options options;
    options.isError = true;
    AppToast::show(message, options);
    // Cleared, so that the same refusal shows again next time.
    container_.read(ticketBoardMoveProvider).clearError();
}
