/*
 * Shows one ticket as cards in one or two columns and runs the actions offered by its footer and
 * cards. A detail value goes from showDetail to apply, which rebuilds the cards whose data
 * changed, keeps the others in cards_ by key and lets place hand them to the columns. Actions run
 * as coroutines, most of which ask in a sheet or dialog before they call the review notifier;
 * followReview turns the notifier's state into toasts, disabled radios or the closing of the page.
 * The two key lists decide which cards exist and in what order, so a new kind of card needs a key
 * there, a branch in buildCard and a comparison in cardChanged.
 */
#include "features/request_ticket/presentation/pages/request_ticket_review_page.h"

#include "common_widget/buttons/common_radio.h"
#include "common_widget/common_svg.h"
#include "common_widget/dialogs/common_confirm_dialog.h"
#include "common_widget/views/async_value_widget.h"
#include "features/request_ticket/presentation/offered/request_ticket_colors.h"
#include "features/request_ticket/presentation/offered/request_ticket_create_task_side_sheet.h"
#include "features/request_ticket/presentation/pages/request_ticket_form_page.h"
#include "features/request_ticket/presentation/providers/request_ticket_review_notifier.h"
#include "features/request_ticket/presentation/widgets/attachments/request_ticket_attachment_list.h"
#include "features/request_ticket/presentation/widgets/cards/request_ticket_card.h"
#include "features/request_ticket/presentation/widgets/comments/record_comment_panel.h"
#include "features/request_ticket/presentation/widgets/detail/request_ticket_approval_info_card.h"
#include "features/request_ticket/presentation/widgets/detail/request_ticket_description_text.h"
#include "features/request_ticket/presentation/widgets/detail/request_ticket_detail_header.h"
#include "features/request_ticket/presentation/widgets/detail/request_ticket_due_date_card.h"
#include "features/request_ticket/presentation/widgets/form/request_ticket_field_block.h"
#include "features/request_ticket/presentation/widgets/history/record_history_log_list.h"
#include "features/request_ticket/presentation/widgets/history/record_status_history_list.h"
#include "features/request_ticket/presentation/widgets/review/request_ticket_review_pieces.h"
#include "features/request_ticket/presentation/widgets/review/request_ticket_top_bar.h"
#include "features/request_ticket/presentation/widgets/sheets/request_ticket_decision_side_sheet.h"
#include "features/ticket_template/presentation/assign_control/ticket_assign_control_providers.h"
#include "framework/navigation/navigator.h"
#include "framework/navigation/page_route.h"
#include "framework/state/provider_container.h"
#include "l10n/app_localizations.h"
#include "l10n/app_localizations_ext.h"
#include "l10n/texts/request_ticket_texts.h"
#include "shared/toast/app_toast.h"
#include "utils/layout/screen_size_util.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

using request_ticket_review::CardColumn;
using request_ticket_review::FooterAction;

namespace {

const char kDocumentIcon[] = "assets/svgs/document_icon.svg";
const char kAttachmentIcon[] = "assets/svgs/file_attachment_icon.svg";
const char kClipboardIcon[] = "assets/svgs/clipboard_icon.svg";
const char kHistoryIcon[] = "assets/svgs/history_log_icon.svg";
const char kCommentIcon[] = "assets/svgs/comment_icon.svg";
const char kAcceptedIllustration[] = "assets/svgs/successfully_completed_icon.svg";
constexpr int kMaxContentWidth = 1240;
constexpr int kColumnGap = 20;
// Cards that the first apply leaves out and buildDeferred adds afterwards. Both keys come last in
// rightKeysOf, so adding them late does not push down a card that is already on show.
const QStringList kAfterFirstPaint{QStringLiteral("comments"), QStringLiteral("historyLog")};

// The fields the current approval asks for. Without a current approval the list is empty, and that
// keeps rightKeysOf from adding the attributes card.
QList<RequestTicketField> currentFields(const WorkRequestDetail& detail) {
    const std::optional<WorkRequestApproval> approval = detail.currentApproval();
    return approval ? approval->fields : QList<RequestTicketField>{};
}

// The order of the keys is the order on the page. The due card has no condition, so this column is
// never empty: a ticket with a description but no attachments or fields gives due, description.
QStringList leftKeysOf(const WorkRequestDetail& detail) {
    QStringList keys{QStringLiteral("due")};
    if (detail.description && !detail.description->isEmpty()) {
        keys.append(QStringLiteral("description"));
    }
    if (!detail.attachments.isEmpty()) {
        keys.append(QStringLiteral("attachments"));
    }
    if (!detail.fields.isEmpty()) {
        keys.append(QStringLiteral("requestInformation"));
    }
    return keys;
}

// Comments are added without a condition, so this list is never empty either. A support ticket
// with a status history, no history log and none of the panel's flags set gives statusHistory,
// comments.
QStringList rightKeysOf(const WorkRequestDetail& detail) {
    const WorkRequestPanel& panel = detail.panel;
    QStringList keys;
    // Three things must hold: it is the viewer's turn, the ticket can be decided or accepted, and
    // the current approval asks for at least one field. Otherwise there is nothing to fill in.
    if (panel.isMyTurn && (detail.canDecide() || detail.canAccept()) &&
        !currentFields(detail).isEmpty()) {
        keys.append(QStringLiteral("attributes"));
    }
    if (panel.isDirect && panel.canChangeStatus) {
        keys.append(QStringLiteral("changeStatus"));
    }
    if (!detail.statusHistory.isEmpty()) {
        keys.append(QStringLiteral("statusHistory"));
    }
    if (panel.canCreateTask && !panel.isRequester) {
        keys.append(QStringLiteral("createTask"));
    }
    // A support ticket gets neither card, even if its panel is marked as stranded.
    if (!detail.request.isSupport()) {
        if (panel.isStranded) {
            keys.append(QStringLiteral("stranded"));
        }
        keys.append(QStringLiteral("approvals"));
    }
    keys.append(QStringLiteral("comments"));
    if (!detail.history.isEmpty()) {
        keys.append(QStringLiteral("historyLog"));
    }
    return keys;
}

// The page's content at most 1240 wide in the middle of the scrolling area: the content grows
// first, the space beside it only once it is at its widest.
class CentredBox : public QWidget {
public:
    // The factors 1, 1000 and 1 give the content nearly all the width until its maximum stops it,
    // and the two side stretches then share the rest equally. With 1640 inside the margins, 1240
    // go to the content and 200 to each side.
    CentredBox(QWidget* inner, QWidget* parent) : QWidget(parent) {
        row_ = new QHBoxLayout(this);
        row_->setSpacing(0);
        row_->addStretch(1);
        inner->setMaximumWidth(kMaxContentWidth);
        inner->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        row_->addWidget(inner, 1000);
        row_->addStretch(1);
        setSidePadding(24);
    }
    // Changes the left and right margins; top and bottom stay at 24.
    void setSidePadding(int padding) { row_->setContentsMargins(padding, 24, padding, 24); }

private:
    QHBoxLayout* row_;
};

} // namespace

// The detail and the review state live as long as the page.
struct RequestTicketReviewPage::Holds {
    ProviderSubscription detail;
    ProviderSubscription review;
};

RequestTicketReviewPage::RequestTicketReviewPage(ProviderContainer& container, QString ticketId,
                                                 QWidget* parent)
    : QWidget(parent), container_(container), ticketId_(std::move(ticketId)) {
    setObjectName(QStringLiteral("requestTicketReviewPage"));
    setAutoFillBackground(true);
    // These two subscriptions have empty callbacks because they serve to hold the providers. The
    // listeners that react are added at the end of the constructor, once the body they write to
    // exists.
    holds_.reset(
        new Holds{container.listen(requestTicketDetailProvider(ticketId_), [] {}),
                  container.listen(requestTicketReviewNotifierProvider(ticketId_), [] {})});
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // English in both languages.
    topBar_ = new RequestTicketTopBar(QStringLiteral("Tickets Detail"), this);
    column->addWidget(topBar_);
    body_ = new AsyncValueWidget(this);
    body_->setObjectName(QStringLiteral("requestTicketReviewBody"));
    body_->setSkipLoadingOnReload(true);
    body_->setSkipLoadingOnRefresh(true);
    // Retry loads nothing itself: it invalidates the provider, and the new state comes back
    // through the detail listener added below.
    body_->setOnRetry([this] { container_.invalidate(requestTicketDetailProvider(ticketId_)); });
    column->addWidget(body_, 1);

    container.listen(
        requestTicketDetailProvider(ticketId_), this, [this] { showDetail(); }, false);
    followReview();
    // Draws the state the provider already has; later states arrive through the listener. It has
    // to follow the creation of body_, which showDetail fills.
    showDetail();
}

// Defined here, where Holds is a complete type, so that holds_ can delete it.
RequestTicketReviewPage::~RequestTicketReviewPage() = default;

void RequestTicketReviewPage::showDetail() {
    const AsyncValue<WorkRequestDetail>& value =
        container_.read(requestTicketDetailProvider(ticketId_)).state();
    body_->setValue<WorkRequestDetail>(value, [this](const WorkRequestDetail& detail) {
        // content has to run before apply, because it creates the header column, the side columns
        // and the footer that apply fills. While the scroll area is still the body's content it
        // returns the same one, so the scroll position and the kept cards survive a new detail.
        QWidget* shown = content();
        apply(detail);
        return shown;
    });
}

// Returns the scroll area that is on show, or builds an empty frame of header, two columns and
// footer. It places no cards: that is left to apply.
QWidget* RequestTicketReviewPage::content() {
    if (scroll_ && body_->content() == scroll_.data()) {
        return scroll_;
    }
    // First time, or after an error view took the place (the old content is on its way out).
    cards_.clear();
    // With no earlier detail, apply takes the next one as the first: it makes a new header, builds
    // all cards afresh and defers the long ones again.
    detail_.reset();
    header_ = nullptr;
    placed_ = false;
    auto* inner = new QWidget;
    auto* stack = new QVBoxLayout(inner);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(0);
    headerColumn_ = new CardColumn({}, inner);
    stack->addWidget(headerColumn_);
    stack->addSpacing(20);
    columns_ = new QWidget(inner);
    auto* row = new QHBoxLayout(columns_);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(kColumnGap);
    left_ = new CardColumn({}, columns_);
    right_ = new CardColumn({}, columns_);
    for (CardColumn* side : {left_, right_}) {
        // Ignoring the cards' own width hints lets the equal stretch factors split the row in half
        // whatever the cards contain. At 1240 wide with a gap of 20, each column gets 610. The top
        // alignment keeps the shorter column from being centred beside the longer one.
        side->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        row->addWidget(side, 1, Qt::AlignTop);
    }
    stack->addWidget(columns_);
    footer_ = new request_ticket_review::ReviewFooter(
        container_, ticketId_,
        [this](FooterAction action) {
            // Dropping the task object does not stop the coroutine, which runs on by itself. The
            // flows that need the page again after waiting therefore check a QPointer to it first.
            QCoro::Task<void> running = runAction(action);
            Q_UNUSED(running);
        },
        inner);
    stack->addSpacing(32);
    stack->addWidget(footer_);
    stack->addSpacing(32);

    auto* box = new CentredBox(inner, nullptr);
    auto* scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("requestTicketReviewScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    // The scroll area takes ownership of the box. place casts this widget back to CentredBox
    // without a check, so no other type may be set here.
    scroll->setWidget(box);
    scroll_ = scroll;
    return scroll;
}

// Brings the page to a new detail while keeping as many widgets as it can. A kept card keeps its
// typed text and its state; a rebuilt one starts anew.
void RequestTicketReviewPage::apply(const WorkRequestDetail& detail) {
    // The new detail is stored before anything is built, so followPreview and the cards' callbacks
    // read the new one, while the old one stays at hand for the comparisons below.
    const std::optional<WorkRequestDetail> before = std::exchange(detail_, detail);
    if (!header_ || !before || before->request != detail.request) {
        header_ = new RequestTicketDetailHeader(container_, detail.request, headerColumn_);
        headerColumn_->setCards({header_});
    }
    leftKeys_ = leftKeysOf(detail);
    rightKeys_ = rightKeysOf(detail);
    QHash<QString, QPointer<QWidget>> kept;
    for (const QString& key : leftKeys_ + rightKeys_) {
        QPointer<QWidget> card = cards_.value(key);
        // A card is built when there is none yet, when this is the first detail, or when data it
        // shows has changed. If two details differ in statusHistory alone, that one card is
        // rebuilt and the others stay.
        if (!card || !before || cardChanged(key, *before, detail)) {
            if (!before && kAfterFirstPaint.contains(key)) {
                // Long lists at the end of their column: the top of the page paints first.
                deferred_.append(key);
                // Leaves the key out of kept, so place passes over it until buildDeferred has made
                // the card.
                continue;
            }
            card = buildCard(key, detail);
        }
        kept.insert(key, card);
    }
    // A card whose key is in neither list any more drops out here, and place no longer hands it to
    // a column.
    cards_ = kept;
    if (!deferred_.isEmpty()) {
        // A zero timer fires once control is back in the event loop. With the page as its context
        // object it does not fire after the page is destroyed.
        QTimer::singleShot(0, this, [this] { buildDeferred(); });
    }
    place();
    footer_->setDetail(detail);
    followPreview();
}

void RequestTicketReviewPage::buildDeferred() {
    // The queue is emptied first, so a second timer started before this one ran finds nothing left
    // to do.
    const QStringList keys = std::exchange(deferred_, {});
    if (!detail_) {
        return;
    }
    bool built = false;
    for (const QString& key : keys) {
        // Much can change between queueing and now: a newer detail may have dropped the key, or
        // apply may have built the card already because it then had an earlier detail to compare
        // with. A key queued twice is caught by the same test, as the first pass has stored its
        // card.
        if ((leftKeys_.contains(key) || rightKeys_.contains(key)) && !cards_.value(key)) {
            cards_.insert(key, buildCard(key, *detail_));
            built = true;
        }
    }
    if (built) {
        place();
    }
}

// Hands the cards in cards_ to the columns in key order and sets the side padding. Call it after
// any change to cards_ or to the key lists, since a card shows on the page only once a column has
// taken it.
void RequestTicketReviewPage::place() {
    if (!left_) {
        return;
    }
    // Hidden (not yet shown, or under another page) its width says nothing: the cards are
    // placed once it shows.
    if (!isVisible()) {
        placed_ = false;
        return;
    }
    // Remembered so that resizeEvent can tell when the window has crossed the limit between one
    // column and two.
    twoColumns_ = ScreenSizeUtil::isDesktopSize(this);
    if (auto* box = scroll_ ? static_cast<CentredBox*>(scroll_->widget()) : nullptr) {
        box->setSidePadding(twoColumns_ ? 24 : 16);
    }
    const auto widgetsOf = [this](const QStringList& keys) {
        QList<QWidget*> widgets;
        for (const QString& key : keys) {
            if (QWidget* card = cards_.value(key)) {
                widgets.append(card);
            }
        }
        return widgets;
    };
    // Hidden while they change, so the cards show in one pass rather than one at a time; the
    // field being typed in keeps the focus.
    const bool shown = columns_->isVisible();
    QPointer<QWidget> focused = QApplication::focusWidget();
    // Focus outside the columns, such as in the footer, is not disturbed by hiding them and is not
    // restored below.
    if (focused && !columns_->isAncestorOf(focused)) {
        focused = nullptr;
    }
    columns_->hide();
    // The column a card moves to takes it before the other lets its scope go.
    if (twoColumns_) {
        right_->setCards(widgetsOf(rightKeys_));
        left_->setCards(widgetsOf(leftKeys_));
    } else {
        // In one column the left keys come first and the right ones follow, for example due,
        // description, statusHistory, comments.
        left_->setCards(widgetsOf(leftKeys_ + rightKeys_));
        right_->setCards({});
    }
    right_->setVisible(twoColumns_);
    // The hide above is explicit, so the columns stay hidden until they are shown again. The first
    // placement has to do that even if they were not visible before.
    if (shown || !placed_) {
        columns_->show();
    }
    // The field may have gone with a card that was replaced; the QPointer is then null or the
    // field is hidden, and the focus stays where it is.
    if (focused && focused->isVisible()) {
        focused->setFocus();
    }
    placed_ = true;
    // The radios may belong to a newly built card, which starts enabled, so the busy state is
    // applied to them again.
    if (changeStatusRadios_) {
        restyleChangeStatus(
            container_.read(requestTicketReviewNotifierProvider(ticketId_)).state().isBusy);
    }
}

void RequestTicketReviewPage::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Cards move when the limit between one and two columns is crossed, or when they have not been
    // placed yet. Any other resize is left to the layouts, which spares the cards and the focus.
    if (detail_ && (!placed_ || twoColumns_ != ScreenSizeUtil::isDesktopSize(this))) {
        place();
    }
}

void RequestTicketReviewPage::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Makes up for the placement that place skipped while the page was hidden. A detail that
    // arrived under another page left placed_ false, so its cards reach the columns now.
    if (detail_ && !placed_) {
        place();
    }
}

// Compares the parts of the detail that each card is built from. A card that starts to show
// another value needs that value compared here, or it keeps showing the old one after a reload.
bool RequestTicketReviewPage::cardChanged(const QString& key, const WorkRequestDetail& before,
                                          const WorkRequestDetail& after) const {
    if (key == QLatin1String("due")) {
        return before.request.dueDate != after.request.dueDate;
    }
    if (key == QLatin1String("description")) {
        return before.description != after.description;
    }
    if (key == QLatin1String("attachments")) {
        return before.attachments != after.attachments;
    }
    if (key == QLatin1String("requestInformation")) {
        return before.fields != after.fields || before.answers != after.answers;
    }
    if (key == QLatin1String("attributes")) {
        // Compares the fields and not the answers. The answers are held by the review notifier and
        // read through callbacks, so a reload with the same fields leaves the form being filled in
        // untouched.
        return currentFields(before) != currentFields(after);
    }
    if (key == QLatin1String("changeStatus")) {
        return before.request.boardStatus != after.request.boardStatus;
    }
    if (key == QLatin1String("statusHistory")) {
        return before.statusHistory != after.statusHistory;
    }
    if (key == QLatin1String("approvals")) {
        // The approvals card is given the whole detail, so the panel and the amount count as well
        // as the approvals themselves.
        return before.approvals != after.approvals || before.panel != after.panel ||
               before.request.amount != after.request.amount;
    }
    if (key == QLatin1String("historyLog")) {
        return before.history != after.history;
    }
    // The create-task card reads the page's newest detail when tapped; the stranded note and
    // the comments depend on nothing that reloads.
    return false;
}

// Makes a new card for a key without showing it. The caller stores it in cards_ and then calls
// place.
QWidget* RequestTicketReviewPage::buildCard(const QString& key, const WorkRequestDetail& detail) {
    const AppLocalizations& all = AppLocalizations::orEnglish(this);
    const RequestTicketTexts& texts = all.requestTicketTexts();
    if (key == QLatin1String("due")) {
        return new RequestTicketDueDateCard(detail.request, this);
    }
    if (key == QLatin1String("description")) {
        return new RequestTicketSectionCard(
            texts.request_ticket_description(), QString::fromLatin1(kDocumentIcon),
            new RequestTicketDescriptionText(container_, detail.description.value_or(QString())),
            this);
    }
    if (key == QLatin1String("attachments")) {
        return new RequestTicketSectionCard(
            texts.request_ticket_attachments(), QString::fromLatin1(kAttachmentIcon),
            new RequestTicketAttachmentList(container_, detail.attachments), this);
    }
    if (key == QLatin1String("requestInformation")) {
        // The lookup keeps its own copy of the answers, since detail is a reference that need not
        // outlive this call. A field without an answer gets an empty one.
        const QHash<QString, RequestTicketAnswer> answers = detail.answers;
        return new RequestTicketSectionCard(
            texts.request_ticket_request_information(), QString::fromLatin1(kClipboardIcon),
            new RequestTicketFieldBlock(detail.fields,
                                        [answers](const QString& fieldKey) {
                                            return answers.value(fieldKey, RequestTicketAnswer{});
                                        }),
            this);
    }
    if (key == QLatin1String("attributes")) {
        ProviderContainer* container = &container_;
        const QString id = ticketId_;
        // Captures the container and the id instead of the page or a notifier reference, so each
        // use looks up the ticket's notifier afresh.
        const auto review = [container, id]() -> RequestTicketReviewNotifier& {
            return container->read(requestTicketReviewNotifierProvider(id));
        };
        // Records whether the form starts with answers, which is what followReview needs to notice
        // when they are emptied.
        answersShown_ = !review().state().stepAnswers.isEmpty();
        return new RequestTicketSectionCard(
            texts.request_ticket_attributes(), QString(),
            new RequestTicketFieldBlock(
                currentFields(detail),
                [review](const QString& fieldKey) {
                    return review().state().stepAnswerFor(fieldKey);
                },
                [review](const QString& fieldKey, const QString& text) {
                    review().setStepAnswerText(fieldKey, text);
                },
                [review](const QString& fieldKey, const QString& option) {
                    review().toggleStepAnswerChoice(fieldKey, option);
                }),
            this);
    }
    if (key == QLatin1String("changeStatus")) {
        auto* radios = new QWidget;
        auto* row = new QHBoxLayout(radios);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(24);
        const WorkRequestBoardStatus lane = detail.request.boardStatus;
        for (WorkRequestBoardStatus option :
             {WorkRequestBoardStatus::ongoing, WorkRequestBoardStatus::completed}) {
            auto* radio = new CommonRadio<WorkRequestBoardStatus>(
                option, lane,
                [this](const WorkRequestBoardStatus& chosen) {
                    // Compares with the page's newest detail and not with the lane the radios were
                    // built with. Choosing the status the ticket already has sends nothing.
                    if (!detail_ || chosen == detail_->request.boardStatus) {
                        return;
                    }
                    QCoro::Task<bool> changing =
                        container_.read(requestTicketReviewNotifierProvider(ticketId_))
                            .changeStatus(chosen);
                    Q_UNUSED(changing);
                },
                WorkRequestBoardStatusApi::localizedTitle(option, all), radios);
            row->addWidget(radio);
        }
        row->addStretch(1);
        // Kept so that restyleChangeStatus can disable the whole row while the notifier is busy.
        changeStatusRadios_ = radios;
        return new RequestTicketSectionCard(texts.request_ticket_change_status(), QString(), radios,
                                            this);
    }
    if (key == QLatin1String("statusHistory")) {
        return new RequestTicketSectionCard(
            texts.request_ticket_status_change_history(), QString::fromLatin1(kHistoryIcon),
            new RecordStatusHistoryList(
                container_, detail.statusHistory,
                [](const QWidget* context, const RecordStatusChange& change, bool isFrom) {
                    return ticketStatusSide(context, change, isFrom);
                }),
            this);
    }
    if (key == QLatin1String("createTask")) {
        return new request_ticket_review::CreateTaskCard(
            detail,
            [this](const WorkRequestDetail&) {
                QCoro::Task<void> running = runAction(FooterAction::createTask);
                Q_UNUSED(running);
            },
            this);
    }
    if (key == QLatin1String("stranded")) {
        return new approval_steps::StrandedNote(this);
    }
    if (key == QLatin1String("approvals")) {
        // resolved_ may still be empty at this point; followPreview builds the card again when the
        // candidates for the steps arrive.
        return new RequestTicketApprovalInfoCard(container_, detail, resolved_, this);
    }
    if (key == QLatin1String("comments")) {
        auto* panel = new RecordCommentPanel(
            container_, RecordCommentThread{RecordCommentKind::workRequest, ticketId_}, false);
        // Its composer and links take presses; its texts select on their own.
        panel->setProperty(CardColumn::kExcludedProperty, true);
        // English in both languages.
        return new RequestTicketSectionCard(QStringLiteral("Comments"),
                                            QString::fromLatin1(kCommentIcon), panel, this);
    }
    // Reached by any key not matched above, which today is historyLog. A new key needs its branch
    // before this point, or it shows a history log.
    return new RequestTicketSectionCard(texts.request_ticket_history_log(),
                                        QString::fromLatin1(kHistoryIcon),
                                        new RecordHistoryLogList(container_, detail.history), this);
}

void RequestTicketReviewPage::restyleChangeStatus(bool busy) {
    if (changeStatusRadios_) {
        changeStatusRadios_->setEnabled(!busy);
    }
}

void RequestTicketReviewPage::followReview() {
    container_.listenWithPrevious(
        requestTicketReviewNotifierProvider(ticketId_), this,
        [this](const RequestTicketReviewState& previous, const RequestTicketReviewState& next) {
            // The error is remembered before clearError is called, because clearing it can bring
            // the listener back here. A state without an error empties lastError_, so the same
            // failure gets a toast again the next time it happens.
            if (next.error && next.error != lastError_) {
                lastError_ = next.error;
                AppToast::show(AppLocalizationsExt::resolve_api_error(
                                   AppLocalizations::orEnglish(this), *next.error),
                               {.isError = true});
                container_.read(requestTicketReviewNotifierProvider(ticketId_)).clearError();
                return;
            }
            if (!next.error) {
                lastError_.reset();
            }
            // closing_ keeps a further state that is still marked as deleted from showing a second
            // toast or closing the route twice.
            if (next.isDeleted && !closing_) {
                closing_ = true;
                // English in both languages.
                AppToast::show(QStringLiteral("Ticket deleted"), {.isSuccess = true});
                Route::closeRouteOf(this);
                return;
            }
            if (previous.isBusy != next.isBusy) {
                restyleChangeStatus(next.isBusy);
            }
            // An accepted decision empties the answers: the step form shows them empty again.
            if (detail_ && next.stepAnswers.isEmpty() && answersShown_ &&
                cards_.value(QStringLiteral("attributes"))) {
                // The new card reads its answers from the notifier, which by now has none.
                // Replacing the entry is not enough on its own: place has to put the card into its
                // column.
                cards_.insert(QStringLiteral("attributes"),
                              buildCard(QStringLiteral("attributes"), *detail_));
                place();
            }
            // Stored at the end, so the form is rebuilt once, on the step from some answers to
            // none, and not again for later states that are still empty.
            answersShown_ = !next.stepAnswers.isEmpty();
        },
        false, container_.read(requestTicketReviewNotifierProvider(ticketId_)).state());
}

void RequestTicketReviewPage::followPreview() {
    // Subscribes once in the life of the page. As long as the ticket has no template id the flag
    // stays unset, so each later apply tries again.
    if (previewFollowed_ || !detail_ || detail_->request.templateId.isEmpty()) {
        return;
    }
    previewFollowed_ = true;
    const QString templateId = detail_->request.templateId;
    container_.listen(
        ticketTemplateActorPreviewProvider(templateId), this,
        [this, templateId] {
            const auto& preview =
                container_.read(ticketTemplateActorPreviewProvider(templateId)).state();
            QMap<int, TicketTemplateStepCandidates> resolved;
            // While the preview is loading or has failed the map stays empty, and the approvals
            // card is built without candidates. The map is keyed by step number, so of two entries
            // for the same step the later one counts.
            if (preview.hasValue() && !preview.hasError()) {
                for (const TicketTemplateStepCandidates& step : preview.value()) {
                    resolved.insert(step.stepNo, step);
                }
            }
            // An equal result leaves the card alone. This also covers the first call when the
            // preview has no value yet, where both maps are empty.
            if (resolved == resolved_) {
                return;
            }
            resolved_ = resolved;
            if (detail_ && cards_.value(QStringLiteral("approvals"))) {
                cards_.insert(QStringLiteral("approvals"),
                              buildCard(QStringLiteral("approvals"), *detail_));
                place();
            }
        },
        true);
}

// Maps each footer action to its flow. Edit and resubmit push a page and finish at once; the other
// actions are awaited until their flow ends.
QCoro::Task<void> RequestTicketReviewPage::runAction(FooterAction action) {
    switch (action) {
    case FooterAction::deleteTicket:
        co_await deleteFlow();
        break;
    case FooterAction::edit:
        pushForm(false);
        break;
    case FooterAction::resubmit:
        pushForm(true);
        break;
    case FooterAction::createTask: {
        if (detail_) {
            QCoro::Task<bool> opening = openTicketTaskSheet(this, container_, *detail_);
            co_await std::move(opening);
        }
        break;
    }
    // Both kinds of rejection take the same path and send the same verb.
    case FooterAction::rejectSupport:
    case FooterAction::reject:
        co_await decisionFlow(WorkRequestVerb::reject);
        break;
    case FooterAction::accept:
        co_await acceptFlow();
        break;
    case FooterAction::revise:
        co_await decisionFlow(WorkRequestVerb::revise);
        break;
    case FooterAction::approve:
        co_await decisionFlow(WorkRequestVerb::approve);
        break;
    case FooterAction::reopenTask:
        co_await remarkFlow(false);
        break;
    case FooterAction::close:
        co_await remarkFlow(true);
        break;
    }
}

QCoro::Task<void> RequestTicketReviewPage::decisionFlow(WorkRequestVerb verb) {
    if (!detail_) {
        co_return;
    }
    // Taken before the first wait, since the page can be destroyed while the sheet is open and its
    // members can no longer be read then. The guard tells whether it still exists; the container
    // and the id are used without it.
    QPointer<RequestTicketReviewPage> self(this);
    ProviderContainer& container = container_;
    const QString id = ticketId_;
    const RequestTicketTexts& texts = AppLocalizations::orEnglish(this).requestTicketTexts();
    const std::optional<WorkRequestApproval> approval = detail_->currentApproval();
    RequestTicketDecisionArgs args;
    // The titles are English in both languages.
    switch (verb) {
    case WorkRequestVerb::approve:
        args.title = QStringLiteral("Approve Remark");
        args.reasonLabel = texts.request_ticket_approve_reason();
        // The choices come from the current approval. Without one the option lists stay empty, and
        // the sheet is opened all the same.
        if (approval) {
            args.options = approval->approveOptions;
            args.purchaseOptions = approval->purchaseRequestOptions;
        }
        break;
    case WorkRequestVerb::reject:
        args.title = QStringLiteral("Reject Remark");
        args.reasonLabel = texts.request_ticket_reject_reason();
        args.remarkRequired = true;
        if (approval) {
            args.options = approval->rejectOptions;
        }
        break;
    // Reached by revise: it asks for a remark and sets neither a reason label nor options.
    default:
        args.title = QStringLiteral("Revise Remark");
        args.remarkRequired = true;
        break;
    }
    // A missing amount and an empty text both count as no amount, so both make the sheet ask for
    // one; an amount of "250" does not.
    args.needsAmount = detail_->request.amount.value_or(QString()).isEmpty();
    QCoro::Task<std::optional<RequestTicketDecisionResult>> asking =
        showRequestTicketDecisionSideSheet(this, container, std::move(args));
    const std::optional<RequestTicketDecisionResult> result = co_await std::move(asking);
    // No result means the sheet was left without a decision. In that case, or when the page has
    // gone, nothing is sent.
    if (!result || !self) {
        co_return;
    }
    // The returned flag is not used here: an error reaches the person through the review state,
    // which followReview listens to.
    QCoro::Task<bool> deciding = container.read(requestTicketReviewNotifierProvider(id))
                                     .decide(verb, result->option, result->remark, result->amount);
    co_await std::move(deciding);
}

QCoro::Task<void> RequestTicketReviewPage::acceptFlow() {
    QPointer<RequestTicketReviewPage> self(this);
    ProviderContainer& container = container_;
    const QString id = ticketId_;
    // Accepting sends the approve verb directly, without a sheet, option or remark. The dialog
    // that follows is about the task and no longer about the decision.
    QCoro::Task<bool> deciding =
        container.read(requestTicketReviewNotifierProvider(id)).decide(WorkRequestVerb::approve);
    const bool accepted = co_await std::move(deciding);
    if (!accepted || !self) {
        co_return;
    }
    const AppLocalizations& all = AppLocalizations::orEnglish(self);
    CommonConfirmDialogOptions options;
    // The title and message are English in both languages.
    options.title = QStringLiteral("Ticket Accepted Successfully!");
    options.message =
        QStringLiteral("Would you like to create a task from this ticket to start tracking "
                       "progress?");
    options.icon = new CommonSvg(QString::fromLatin1(kAcceptedIllustration), 128, 128);
    options.confirmText = all.requestTicketTexts().request_ticket_create_task();
    options.cancelText = all.requestTicketTexts().request_ticket_skip_for_now();
    options.width = 480;
    QCoro::Task<bool> asking = showCommonConfirmDialog(self, std::move(options));
    const bool create = co_await std::move(asking);
    // The page may have closed while the dialog was open, so it is checked again. The sheet then
    // gets the detail the page holds now, which may have been reloaded since the ticket was
    // accepted.
    if (!create || !self || !self->detail_) {
        co_return;
    }
    QCoro::Task<bool> opening = openTicketTaskSheet(self, container, *self->detail_);
    co_await std::move(opening);
}

// Closing and reopening share this flow: both require a remark and differ in the title and in the
// call made at the end. The option and the amount in the sheet's result are not used.
QCoro::Task<void> RequestTicketReviewPage::remarkFlow(bool close) {
    QPointer<RequestTicketReviewPage> self(this);
    ProviderContainer& container = container_;
    const QString id = ticketId_;
    const RequestTicketTexts& texts = AppLocalizations::orEnglish(this).requestTicketTexts();
    RequestTicketDecisionArgs args;
    args.title = close ? texts.request_ticket_close() : texts.request_ticket_reopen_task();
    args.remarkRequired = true;
    QCoro::Task<std::optional<RequestTicketDecisionResult>> asking =
        showRequestTicketDecisionSideSheet(this, container, std::move(args));
    const std::optional<RequestTicketDecisionResult> result = co_await std::move(asking);
    if (!result || !self) {
        co_return;
    }
    // The notifier is looked up after the wait, so no reference to it is held while the sheet is
    // open.
    RequestTicketReviewNotifier& review = container.read(requestTicketReviewNotifierProvider(id));
    QCoro::Task<bool> acting =
        close ? review.close(result->remark) : review.reopenTask(result->remark);
    co_await std::move(acting);
}

QCoro::Task<void> RequestTicketReviewPage::deleteFlow() {
    QPointer<RequestTicketReviewPage> self(this);
    ProviderContainer& container = container_;
    const QString id = ticketId_;
    const AppLocalizations& all = AppLocalizations::orEnglish(this);
    CommonConfirmDialogOptions options;
    // The title and message are English in both languages.
    options.title = QStringLiteral("Delete ticket?");
    options.message = QStringLiteral("This ticket will be deleted. This cannot be undone.");
    options.confirmText = all.requestTicketTexts().request_ticket_delete();
    options.cancelText = all.cancel();
    options.confirmBgColor = QColor::fromRgba(request_ticket_review::kRed);
    QCoro::Task<bool> asking = showCommonConfirmDialog(this, std::move(options));
    const bool confirmed = co_await std::move(asking);
    if (!confirmed || !self) {
        co_return;
    }
    // The page is not closed here. followReview does that when the review state reports the ticket
    // as deleted, so a deletion that fails leaves the page open.
    QCoro::Task<void> deleting =
        container.read(requestTicketReviewNotifierProvider(id)).deleteTicket();
    co_await std::move(deleting);
}

// Opens the form over this page, filled from the current detail, and does not wait for it. Without
// a navigator or a loaded detail it does nothing. Changes made in the form reach this page through
// the detail provider.
void RequestTicketReviewPage::pushForm(bool resubmit) {
    Navigator* navigator = Navigator::of(this);
    if (!navigator || !detail_) {
        return;
    }
    RequestTicketFormPage* form =
        resubmit ? RequestTicketFormPage::resubmit(container_, *detail_, navigator)
                 : RequestTicketFormPage::edit(container_, *detail_, navigator);
    navigator->push(new PageRoute(form, QStringLiteral("requestTicketForm"), ticketId_));
}

// Returns the route it pushed, or null when the context has no navigator, so callers have to allow
// for null.
Route* openRequestTicketReview(QWidget* context, ProviderContainer& container,
                               const QString& ticketId) {
    Navigator* navigator = Navigator::of(context);
    if (!navigator) {
        return nullptr;
    }
    return navigator->push(
        new PageRoute(new RequestTicketReviewPage(container, ticketId, navigator),
                      QStringLiteral("requestTicketReview"), ticketId));
}

// Takes the detail by value, because the coroutine goes on while the sheet is open and the page
// may replace its own detail in that time. Gives whether a task was created.
QCoro::Task<bool> openTicketTaskSheet(QWidget* context, ProviderContainer& container,
                                      WorkRequestDetail detail) {
    RequestTicketCreateTaskSheetArgs args;
    RequestTicketTaskTarget target;
    // A support ticket is not tied to an approval step, so its target keeps the default step
    // number.
    if (!detail.request.isSupport()) {
        target.stepNo = detail.panel.currentStepNo;
    }
    target.trackingCode = detail.request.trackingCode;
    target.workRequestId = detail.request.id;
    args.target = target;
    // The people named for tasks take precedence, and the general assignees are used when there
    // are none. With two task assignees and five assignees the sheet offers the two; with none and
    // five it offers the five.
    args.assignees =
        detail.panel.taskAssignees.isEmpty() ? detail.panel.assignees : detail.panel.taskAssignees;
    QCoro::Task<bool> shown =
        showRequestTicketCreateTaskSideSheet(context, container, std::move(args));
    const bool created = co_await std::move(shown);
    co_return created;
}
