/*
 * Builds the form controls that read and change the form state held under one key. User input goes
 * out to the notifier, which each callback looks up in the container at the moment it runs;
 * changes come back through listeners that pass to `follow` or `rebuild`. Each of these compares
 * the new state with what is already shown and touches its widgets only on a difference. The
 * constructors bring the widgets in line with the current state themselves. The callbacks hold the
 * container by address, so it must outlive the controls.
 */
#include "features/request_ticket/presentation/widgets/form/request_ticket_form_controls.h"

#include "common_widget/buttons/common_radio.h"
#include "common_widget/common_button.h"
#include "common_widget/pickers/common_date_picker.h"
#include "features/request_ticket/presentation/widgets/form/request_ticket_attachment_field.h"
#include "features/request_ticket/presentation/widgets/request_ticket_wrap_layout.h"
#include "framework/async/time_source.h"
#include "framework/state/provider_container.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/request_ticket_texts.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

RequestTicketPriorityField::RequestTicketPriorityField(ProviderContainer& container,
                                                       RequestTicketFormKey key, QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("requestTicketPriorityField"));
    const AppLocalizations& texts = AppLocalizations::orEnglish(parent);
    auto* wrap = new RequestTicketWrapLayout(28, 8, this);
    wrap->setContentsMargins(0, 0, 0, 0);
    const RequestTicketPriority current =
        container.read(requestTicketFormNotifierProvider(key)).state().priority;
    // The callbacks run long after this constructor returns, so they take the container's address
    // and their own copy of the key, not references to the parameters.
    ProviderContainer* at = &container;
    // The order of this list is the order in which the radios appear.
    for (RequestTicketPriority priority :
         {RequestTicketPriority::normal, RequestTicketPriority::scheduled,
          RequestTicketPriority::urgent}) {
        auto* radio = new CommonRadio<RequestTicketPriority>(
            priority, current,
            [at, key](const RequestTicketPriority& chosen) {
                at->read(requestTicketFormNotifierProvider(key)).setPriority(chosen);
            },
            RequestTicketPriorityChoiceApi::localizedTitle(priority, texts), this);
        radios_.append(radio);
        wrap->addWidget(radio);
    }
    // Matches the group value the radios were built with, so a first notification that leaves the
    // priority alone stops at the check in `follow`.
    shown_ = current;
    container.listen(
        requestTicketFormNotifierProvider(key), this,
        [this](const RequestTicketFormState& form) { follow(form.priority); }, false);
}

// Null for a priority that has no radio in the row.
CommonRadio<RequestTicketPriority>*
RequestTicketPriorityField::radio(RequestTicketPriority priority) const {
    for (auto* radio : radios_) {
        if (radio->value() == priority) {
            return radio;
        }
    }
    return nullptr;
}

// Each radio gets the new group value, not just the chosen one: going from normal to urgent must
// also unmark normal.
void RequestTicketPriorityField::follow(RequestTicketPriority priority) {
    if (shown_ == priority) {
        return;
    }
    shown_ = priority;
    for (auto* radio : radios_) {
        radio->setGroupValue(priority);
    }
}

RequestTicketDueDateField::RequestTicketDueDateField(ProviderContainer& container,
                                                     RequestTicketFormKey key, QWidget* parent)
    : QWidget(parent), container_(container) {
    setObjectName(QStringLiteral("requestTicketDueDateField"));
    const AppLocalizations& texts = AppLocalizations::orEnglish(parent);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    picker_ =
        new CommonDatePicker(texts.requestTicketTexts().request_ticket_select_due_date(), this);
    picker_->setObjectName(QStringLiteral("requestTicketDueDatePicker"));
    picker_->setFixedHeight(48);
    ProviderContainer* at = &container;
    // The picked day becomes its local midnight: picking 3 May stores 3 May 00:00 local time,
    // which `follow` turns back into 3 May.
    picker_->setOnChanged([at, key](QDate day) {
        at->read(requestTicketFormNotifierProvider(key)).setDueAt(QDateTime(day, QTime(0, 0)));
    });
    picker_->setOnClear(
        [at, key] { at->read(requestTicketFormNotifierProvider(key)).setDueAt(std::nullopt); });
    column->addWidget(picker_);
    // `shown_` is still unset here, so this first call always reaches the picker, even for a form
    // without a due date.
    follow(container.read(requestTicketFormNotifierProvider(key)).state());
    container.listen(
        requestTicketFormNotifierProvider(key), this,
        [this](const RequestTicketFormState& form) { follow(form); }, false);
}

void RequestTicketDueDateField::follow(const RequestTicketFormState& form) {
    // Two levels of optional: the outer one is empty until something has been shown, the inner one
    // is empty when the form has no due date. With a single level, a form without a date would
    // look already shown and the back-date rule below would not be set at the start.
    if (shown_ && *shown_ == form.dueAt) {
        return;
    }
    shown_ = form.dueAt;
    // Converted to local time before the day is taken, as the stored time may be in another zone:
    // 23:30 UTC on 3 May is 4 May for a user at UTC+2.
    picker_->setValue(form.dueAt ? std::optional<QDate>(form.dueAt->toLocalTime().date())
                                 : std::nullopt);
    // Today comes from the container's time source, not the system clock directly, so both sides
    // of the comparison follow the same local calendar. It is worked out when the due date
    // changes.
    picker_->setAllowBackDate(form.isDueAtPast(container_.timeSource().now().toLocalTime().date()));
}

RequestTicketFormAttachments::RequestTicketFormAttachments(ProviderContainer& container,
                                                           RequestTicketFormKey key,
                                                           QWidget* parent)
    : QWidget(parent), container_(container), key_(std::move(key)), column_(new QVBoxLayout(this)) {
    setObjectName(QStringLiteral("requestTicketFormAttachments"));
    column_->setContentsMargins(0, 0, 0, 0);
    // Uses `key_`, since `key` was moved from above. The call also makes the first field: the
    // unset `shown_` differs even from an empty list.
    rebuild(container.read(requestTicketFormNotifierProvider(key_)).state().attachments);
    container.listen(
        requestTicketFormNotifierProvider(key_), this,
        [this](const RequestTicketFormState& form) { rebuild(form.attachments); }, false);
}

void RequestTicketFormAttachments::rebuild(const QList<UploadedFile>& files) {
    // Notifications about other parts of the form end here; without this check, typing a title
    // would replace the attachment field at each change.
    if (shown_ == files) {
        return;
    }
    shown_ = files;
    // A click in the old field may be what changed the files: it goes on the next turn.
    if (field_) {
        // Deletion waits for the event loop, so the old field is hidden at once to keep it from
        // showing beside its replacement.
        field_->hide();
        field_->deleteLater();
    }
    ProviderContainer* at = &container_;
    const RequestTicketFormKey key = key_;
    // Fetches the intake anew for each action instead of keeping a reference. The written return
    // type matters: a deduced one would drop the reference and ask for a copy.
    auto intake = [at, key]() -> RequestTicketAttachmentIntake& {
        return at->read(requestTicketFormNotifierProvider(key)).intake();
    };
    field_ = new RequestTicketAttachmentField(
        files,
        {.onPick =
             [intake] {
                 // Not awaited: the coroutine has already started, and dropping the task object
                 // does not cancel it. Its outcome reaches the field as a change in the form's
                 // attachments.
                 QCoro::Task<void> picking = intake().pickAttachments();
                 Q_UNUSED(picking);
             },
         .onRemove = [intake](const QString& id) { intake().removeAttachment(id); },
         .onRetry = [intake](const QString& id) { intake().retryAttachment(id); },
         .onDrop =
             [intake](const QStringList& paths) {
                 QCoro::Task<void> dropping = intake().dropAttachments(paths);
                 Q_UNUSED(dropping);
             }},
        true, this);
    column_->addWidget(field_);
}

RequestTicketSubmitButton::RequestTicketSubmitButton(ProviderContainer& container,
                                                     RequestTicketFormKey key, QWidget* parent)
    : QWidget(parent), container_(container), key_(std::move(key)) {
    const RequestTicketTexts& texts = AppLocalizations::orEnglish(parent).requestTicketTexts();
    // The resubmit flag is tested first because a resubmission can carry a request id too; with
    // both set the text is "Resubmit", not "Update".
    const QString text = key_.isResubmit  ? texts.request_ticket_resubmit()
                         : key_.requestId ? texts.request_ticket_update()
                                          : texts.request_ticket_create_ticket_request();
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->addStretch(1);
    button_ = new CommonButton(text, this);
    button_->setObjectName(QStringLiteral("requestTicketSubmit"));
    button_->setFixedSize(220, 48);
    row->addWidget(button_);
    // Two sources feed one `follow`: whether submitting is allowed comes from its own provider,
    // whether it is under way from the form state.
    container.listen(
        requestTicketCanSubmitProvider(key_), this, [this] { follow(); }, false);
    container.listen(
        requestTicketFormNotifierProvider(key_), this, [this] { follow(); }, false);
    follow();
}

// Takes no argument and reads both values afresh, so it gives the same result whichever listener
// called it.
void RequestTicketSubmitButton::follow() {
    const bool submitting =
        container_.read(requestTicketFormNotifierProvider(key_)).state().isSubmitting;
    if (button_->isLoading() != submitting) {
        button_->setIsLoading(submitting);
    }
    const bool enabled = container_.read(requestTicketCanSubmitProvider(key_));
    // The button's own action serves as the record of what was last applied, so no extra flag is
    // kept.
    if (enabled == button_->hasAction()) {
        return;
    }
    if (enabled) {
        ProviderContainer* at = &container_;
        const RequestTicketFormKey key = key_;
        button_->setOnPressed([at, key] {
            // Started without waiting; progress comes back through `isSubmitting`, which leads to
            // `follow` again.
            QCoro::Task<void> sending = at->read(requestTicketFormNotifierProvider(key)).submit();
            Q_UNUSED(sending);
        });
    } else {
        // Disabling means taking the action away, which is also what makes `hasAction` false for
        // the next comparison.
        button_->clearOnPressed();
    }
}
