/*
 * Decides which actions a ticket offers and keeps a row of buttons in step with that decision.
 * footerButtons() is a plain function from ticket detail and review state to a list of button
 * specs; ReviewFooter holds the widgets built from such a list. Both setDetail() and a change in
 * the review notifier end in refresh(), which compares the new specs with those shown and either
 * swaps press handlers in place or rebuilds the row. Nothing is shown until setDetail() has run
 * once. A press goes out through the callback given to the constructor.
 */
#include "features/request_ticket/presentation/widgets/review/request_ticket_review_footer.h"

#include "common_widget/common_button.h"
#include "common_widget/dialogs/common_outlined_button.h"
#include "features/request_ticket/presentation/providers/request_ticket_review_notifier.h"
#include "features/request_ticket/presentation/widgets/request_ticket_wrap_layout.h"
#include "features/request_ticket/presentation/widgets/review/request_ticket_review_pieces.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/request_ticket_texts.h"
#include "shared/theme/text_look.h"

#include <QAbstractButton>
#include <QLabel>
#include <QVBoxLayout>

namespace request_ticket_review {

namespace {

// Without a current approval there are no step fields, and the review state is asked about an
// empty list.
QList<RequestTicketField> currentFields(const WorkRequestDetail& detail) {
    const std::optional<WorkRequestApproval> approval = detail.currentApproval();
    return approval ? approval->fields : QList<RequestTicketField>{};
}

// An empty function means disabled, so it is turned into a clear call rather than set as a
// handler. The two casts match the two button classes that makeAction() can return; another class
// would be left unchanged without a word.
void setPress(QAbstractButton* button, std::function<void()> press) {
    if (auto* filled = qobject_cast<CommonButton*>(button)) {
        press ? filled->setOnPressed(std::move(press)) : filled->clearOnPressed();
    } else if (auto* outlined = qobject_cast<CommonOutlinedButton*>(button)) {
        press ? outlined->setOnPressed(std::move(press)) : outlined->clearOnPressed();
    }
}

// Colour and outline are left out because footerButtons() ties them to the action. Labels are
// compared, so texts in another language lead to a rebuild at the next refresh. The enabled flag
// is left out on purpose: refresh() handles that difference without new widgets.
bool sameButtons(const QList<FooterButton>& a, const QList<FooterButton>& b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (a[i].action != b[i].action || a[i].label != b[i].label) {
            return false;
        }
    }
    return true;
}

} // namespace

// The order of the blocks is the order on screen, and several blocks may apply to one ticket.
// While the review is busy every button stays in the list but is disabled, so the row keeps its
// shape and refresh() can keep the widgets.
QList<FooterButton> footerButtons(const RequestTicketTexts& texts, const WorkRequestDetail& detail,
                                  bool isBusy, bool answered) {
    const WorkRequestPanel& panel = detail.panel;
    const WorkRequestStatus status = detail.request.status;
    const bool idle = !isBusy;
    const QColor red = QColor::fromRgba(kRed);
    const QColor brand = QColor::fromRgba(kBrand);
    const QColor amber = QColor::fromRgba(kAmber);
    QList<FooterButton> buttons;
    if (detail.canEdit()) {
        buttons.append(
            {FooterAction::deleteTicket, texts.request_ticket_delete(), red, true, idle});
        buttons.append({FooterAction::edit, texts.request_ticket_edit(), brand, false, idle});
    }
    if (panel.isRequester && status == WorkRequestStatus::awaitingRevision) {
        buttons.append(
            {FooterAction::resubmit, texts.request_ticket_resubmit(), brand, false, idle});
    }
    if (panel.canCreateTask && panel.isRequester) {
        buttons.append({FooterAction::createTask, texts.request_ticket_create_task(),
                        QColor::fromRgba(kTeal), false, idle});
    }
    if (detail.canAccept()) {
        buttons.append(
            {FooterAction::rejectSupport, texts.request_ticket_reject(), red, false, idle});
        // Accepting needs the step's answers, while rejecting beside it only needs an idle review.
        buttons.append(
            {FooterAction::accept, texts.request_ticket_accept(), brand, false, idle && answered});
    }
    if (detail.canDecide()) {
        buttons.append({FooterAction::reject, texts.request_ticket_reject(), red, false, idle});
        buttons.append({FooterAction::revise, texts.request_ticket_revise(), amber, false, idle});
        // Approve has the strictest condition: idle, answered and no open task. With openTaskCount
        // 2 it is disabled even when all answers are there, and showsOpenTasksHint() then has the
        // reason shown above the row.
        buttons.append({FooterAction::approve, texts.request_ticket_approve(), brand, false,
                        idle && answered && panel.openTaskCount == 0});
    }
    if (panel.isMyTurn && status == WorkRequestStatus::taskDone) {
        buttons.append(
            {FooterAction::reopenTask, texts.request_ticket_reopen_task(), amber, true, idle});
        buttons.append({FooterAction::close, texts.request_ticket_close(), brand, false, idle});
    }
    return buttons;
}

// True only where footerButtons() also adds the decision buttons, so the hint does not appear over
// an empty footer.
bool showsOpenTasksHint(const WorkRequestDetail& detail) {
    return detail.canDecide() && detail.panel.openTaskCount != 0;
}

ReviewFooter::ReviewFooter(ProviderContainer& container, QString ticketId,
                           std::function<void(FooterAction)> onAction, QWidget* parent)
    : QWidget(parent), container_(container), ticketId_(std::move(ticketId)),
      onAction_(std::move(onAction)) {
    setObjectName(QStringLiteral("requestTicketReviewFooter"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    // This may report before any detail has arrived; refresh() returns early in that case.
    container.listen(
        requestTicketReviewNotifierProvider(ticketId_), this, [this] { refresh(); }, false);
}

void ReviewFooter::setDetail(const WorkRequestDetail& detail) {
    detail_ = detail;
    hasDetail_ = true;
    refresh();
}

// shown_ and buttons_ run in parallel, index for index, so any change to one must be made to the
// other. Null when the action is not offered now.
QAbstractButton* ReviewFooter::button(FooterAction action) const {
    for (qsizetype i = 0; i < shown_.size(); ++i) {
        if (shown_[i].action == action) {
            return buttons_[i];
        }
    }
    return nullptr;
}

void ReviewFooter::refresh() {
    if (!hasDetail_) {
        return;
    }
    const RequestTicketReviewState& review =
        container_.read(requestTicketReviewNotifierProvider(ticketId_)).state();
    const QList<FooterButton> next =
        footerButtons(AppLocalizations::orEnglish(this).requestTicketTexts(), detail_,
                      review.isBusy, review.answersStepFields(currentFields(detail_)));
    const bool hint = showsOpenTasksHint(detail_);
    const auto pressFor = [this](const FooterButton& spec) -> std::function<void()> {
        if (!spec.enabled) {
            return {};
        }
        // The action is copied into the handler because `spec` refers to a list element that will
        // be gone or replaced by the time of the press.
        return [this, action = spec.action] {
            if (onAction_) {
                onAction_(action);
            }
        };
    };
    // All three must hold to keep the widgets: a row exists, the same actions and labels stand in
    // the same order, and the hint is there exactly when it was before.
    if (row_ && sameButtons(next, shown_) && hint == (hint_ != nullptr)) {
        // Only what is enabled changed: the buttons stay, so one pressed just now survives.
        for (qsizetype i = 0; i < next.size(); ++i) {
            // A handler is replaced only where the enabled state flips; the others keep the one
            // they have.
            if (next[i].enabled != shown_[i].enabled) {
                setPress(buttons_[i], pressFor(next[i]));
            }
        }
        shown_ = next;
        return;
    }
    auto* column = static_cast<QVBoxLayout*>(layout());
    // Later: the press that led here may still be running in one of them.
    for (QWidget* old : {static_cast<QWidget*>(row_), static_cast<QWidget*>(hint_)}) {
        if (old) {
            column->removeWidget(old);
            // Deletion waits for the event loop, so the old row is taken out of the layout and
            // hidden at once; otherwise it would stay visible beside the new one.
            old->hide();
            old->deleteLater();
        }
    }
    row_ = nullptr;
    hint_ = nullptr;
    buttons_.clear();
    // Set before the buttons are made, as the loop below builds one button per entry and keeps the
    // indices aligned.
    shown_ = next;
    setVisible(!shown_.isEmpty());
    // row_ stays null here, so the next refresh() cannot take the shortcut above and builds a row
    // as soon as there is an action.
    if (shown_.isEmpty()) {
        return;
    }
    if (hint) {
        // English in both languages.
        hint_ = new QLabel(QStringLiteral("Approve opens once this step's tasks are done."), this);
        hint_->setObjectName(QStringLiteral("reviewOpenTasksHint"));
        hint_->setAlignment(Qt::AlignRight);
        hint_->setWordWrap(true);
        applyTextStyle(hint_, AppTextStyle{13, 400});
        applyTextColor(hint_, AppTextColorRole::mutedText);
        column->addWidget(hint_);
    }
    row_ = new QWidget(this);
    auto* wrap = new RequestTicketWrapLayout(kGapAcross, kGapDown, row_);
    wrap->setAlignRight(true);
    for (const FooterButton& spec : shown_) {
        QAbstractButton* button =
            makeAction(spec.label, spec.color, pressFor(spec), spec.outlined, row_);
        wrap->addWidget(button);
        buttons_.append(button);
    }
    column->addWidget(row_);
}

} // namespace request_ticket_review
