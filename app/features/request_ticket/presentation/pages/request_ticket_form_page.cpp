/*
 * Runs the ticket form as a routed page, and the flow around it that picks a template and returns
 * the id of the raised ticket. The page shows its body once the template's fields are loaded and
 * watches the form state in react, which reports errors and closes the route after a submit. It
 * answers through a shared outcome: startRequestTicketFlow gives one to the page, waits for the
 * route to close and then reads it. A changed template closes the page too, and the flow opens a
 * new one for it.
 */
#include "features/request_ticket/presentation/pages/request_ticket_form_page.h"

#include "common_widget/dialogs/common_confirm_dialog.h"
#include "common_widget/views/async_value_widget.h"
#include "features/request_ticket/presentation/providers/request_ticket_review_notifier.h"
#include "features/request_ticket/presentation/request_ticket_providers.h"
#include "features/request_ticket/presentation/widgets/form/request_ticket_form_bodies.h"
#include "features/request_ticket/presentation/widgets/picker/request_ticket_template_picker.h"
#include "features/request_ticket/presentation/widgets/review/request_ticket_top_bar.h"
#include "framework/navigation/navigator.h"
#include "framework/navigation/page_route.h"
#include "framework/state/provider_container.h"
#include "l10n/app_localizations.h"
#include "l10n/app_localizations_ext.h"
#include "l10n/texts/request_ticket_texts.h"
#include "shared/theme/theme_controller.h"
#include "shared/toast/app_toast.h"

#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

// The form and the template's fields live as long as the page.
struct RequestTicketFormPage::Holds {
    ProviderSubscription form;
    ProviderSubscription fields;
};

// key_ is worked out from the members option_ and detail_, because the parameters of the same kind
// have been moved from by then. Those two and pageState_ must therefore be declared before key_ in
// the class.
RequestTicketFormPage::RequestTicketFormPage(ProviderContainer& container,
                                             RequestTicketTemplateOption option,
                                             std::optional<WorkRequestDetail> detail, bool resubmit,
                                             OutcomeSink outcome, QWidget* parent)
    : QWidget(parent), container_(container), option_(std::move(option)),
      detail_(std::move(detail)), outcome_(std::move(outcome)),
      key_(pageState_.formKey(resubmit, option_.layout,
                              detail_ ? std::optional<QString>(detail_->request.id) : std::nullopt,
                              option_.id)) {
    setObjectName(QStringLiteral("requestTicketFormPage"));
    setAutoFillBackground(true);
    pageState_.container = &container;
    // These callbacks are empty on purpose: the two subscriptions only keep the providers alive.
    // The listeners that act on changes are added further down, after the body exists.
    holds_.reset(
        new Holds{container.listen(requestTicketFormNotifierProvider(key_), [] {}),
                  container.listen(requestTicketTemplateFieldsProvider(option_.id), [] {})});
    const RequestTicketTexts& texts = AppLocalizations::orEnglish(parent).requestTicketTexts();
    // True for every layout but the standard one. Such a form lets the user change the template,
    // so its title is the general one and not a template's name.
    const bool defaultLayout = key_.layout != RequestTicketLayout::standard;
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    topBar_ = new RequestTicketTopBar(
        defaultLayout ? texts.request_ticket_create_ticket() : option_.name, this);
    column->addWidget(topBar_);
    body_ = new AsyncValueWidget(this);
    body_->setObjectName(QStringLiteral("requestTicketFormBody"));
    body_->setSkipLoadingOnReload(true);
    body_->setSkipLoadingOnRefresh(true);
    // Loads the fields again; the listener below passes the result to showFields.
    body_->setOnRetry(
        [this] { container_.invalidate(requestTicketTemplateFieldsProvider(option_.id)); });
    column->addWidget(body_, 1);

    container.listen(
        requestTicketTemplateFieldsProvider(option_.id), this, [this] { showFields(); }, false);
    container.listen(
        requestTicketFormNotifierProvider(key_), this,
        [this](const RequestTicketFormState& form) { react(form); }, false);
    // The listeners report only later changes, so fields that are already loaded are shown from
    // here.
    showFields();
    if (detail_) {
        // After the first frame, so the standard body shows its progress first.
        QTimer::singleShot(0, this, [this] {
            // With this page as the timer's context, the call is dropped if the page is deleted
            // first.
            container_.read(requestTicketFormNotifierProvider(key_)).seedFromDetail(*detail_);
        });
    }
}

RequestTicketFormPage::~RequestTicketFormPage() = default;

// Rebuilds a template option from an existing ticket, so editing needs no picker. The layout is
// set to standard in each case, which means a ticket being edited or resubmitted never gets the
// body that offers another template.
RequestTicketTemplateOption RequestTicketFormPage::templateOf(const WorkRequestDetail& detail) {
    RequestTicketTemplateOption option;
    option.id = detail.request.templateId;
    option.name = detail.request.templateName;
    option.kind = detail.request.kind;
    option.catalogue = detail.request.isExternalRequester ? RequestTicketCatalogue::external
                                                          : RequestTicketCatalogue::internal;
    // The presence of an amount decides, not its size: an amount of 0 still gives the expense
    // step.
    option.hasExpenseStep = detail.request.amount.has_value();
    option.layout = RequestTicketLayout::standard;
    return option;
}

RequestTicketFormPage* RequestTicketFormPage::edit(ProviderContainer& container,
                                                   const WorkRequestDetail& detail,
                                                   QWidget* parent) {
    // No outcome is passed, so react finds a null pointer and skips that step when the form
    // closes.
    return new RequestTicketFormPage(container, templateOf(detail), detail, false, {}, parent);
}

RequestTicketFormPage* RequestTicketFormPage::resubmit(ProviderContainer& container,
                                                       const WorkRequestDetail& detail,
                                                       QWidget* parent) {
    // Differs from edit only in the resubmit flag, which goes into the form key.
    return new RequestTicketFormPage(container, templateOf(detail), detail, true, {}, parent);
}

void RequestTicketFormPage::showFields() {
    const auto& fields = container_.read(requestTicketTemplateFieldsProvider(option_.id)).state();
    // The builder below is kept by the body widget's call and takes copies plus a guarded pointer,
    // so it does not capture this. The container is held as a pointer because a by-value capture
    // of a reference would copy the container itself.
    ProviderContainer* container = &container_;
    const RequestTicketFormKey key = key_;
    const RequestTicketTemplateOption option = option_;
    const bool hasDetail = detail_.has_value();
    QPointer<RequestTicketFormPage> self(this);
    body_->setValue<QList<RequestTicketField>>(
        fields, [=](const QList<RequestTicketField>& loaded) -> QWidget* {
            if (key.layout != RequestTicketLayout::standard) {
                return new RequestTicketDefaultLayoutBody(
                    *container, key, option.name,
                    [self] {
                        if (self) {
                            // The task runs on after the Task object is dropped; changeTemplate
                            // guards itself against the page going away.
                            QCoro::Task<void> changing = self->changeTemplate();
                            Q_UNUSED(changing);
                        }
                    },
                    self);
            }
            return new RequestTicketStandardBody(*container, key, option, loaded, hasDetail, self);
        });
}

// Handles one form state at a time: first a new error, then a finished submit. An error ends the
// call early, so a state that carries both shows the error and does not close the page in that
// pass.
void RequestTicketFormPage::react(const RequestTicketFormState& form) {
    if (form.error && form.error != lastError_) {
        // Stored before clearError, which changes the very state this method listens to; a
        // repeated call with the same error would otherwise show a second toast.
        lastError_ = form.error;
        const AppLocalizations& texts = AppLocalizations::orEnglish(this);
        AppToast::show(AppLocalizationsExt::resolve_api_error(texts, *form.error),
                       {.isError = true});
        container_.read(requestTicketFormNotifierProvider(key_)).clearError();
        return;
    }
    if (!form.error) {
        // Forgets the last error once the state is clear, so the same failure on the next attempt
        // is shown again.
        lastError_.reset();
    }
    // The submitted id may stay in the state through later changes, so closing_ makes sure the
    // toast, the outcome and the closing happen once.
    if (!form.submittedId || closing_) {
        return;
    }
    closing_ = true;
    if (detail_) {
        AppToast::show(
            AppLocalizations::orEnglish(this).requestTicketTexts().request_ticket_success(),
            {.isSuccess = true});
        // The detail of this ticket was loaded before the change, so it is dropped and read anew.
        container_.invalidate(requestTicketDetailProvider(*form.submittedId));
    } else {
        if (form.submittedTrackingCode && !form.submittedTrackingCode->isEmpty()) {
            AppToast::show(*form.submittedTrackingCode, {.isSuccess = true});
        }
        // Must be written before the route closes, because the waiting flow reads the outcome as
        // soon as the route's result arrives. An empty outcome would look like the user leaving
        // the form.
        if (outcome_) {
            *outcome_ = RequestTicketRaised{*form.submittedId};
        }
    }
    Route::closeRouteOf(this);
}

// Lets the user swap the template from inside the form. The page does not rebuild itself: it
// stores the choice, closes, and leaves it to startRequestTicketFlow to open the next form.
QCoro::Task<void> RequestTicketFormPage::changeTemplate() {
    QPointer<RequestTicketFormPage> self(this);
    // Taken before the first wait, so later steps need not go through this page to reach the
    // container.
    ProviderContainer& container = container_;
    QCoro::Task<std::optional<RequestTicketTemplateOption>> picking =
        showRequestTicketTemplatePicker(this, container);
    const std::optional<RequestTicketTemplateOption> chosen = co_await std::move(picking);
    // Cancelling, a deleted page and picking the template already in use all leave the form
    // untouched.
    if (!chosen || !self || chosen->id == self->option_.id) {
        co_return;
    }
    // Asks first only if there is something to lose; an untouched form switches at once.
    if (container.read(requestTicketFormNotifierProvider(self->key_)).state().hasDraft()) {
        const AppLocalizations& all = AppLocalizations::orEnglish(self);
        const RequestTicketTexts& texts = all.requestTicketTexts();
        const QColor error = ThemeController::themeOf(self).colorScheme.error;
        CommonConfirmDialogOptions options;
        options.title = texts.request_ticket_discard_title();
        options.message = texts.request_ticket_discard_message();
        options.confirmText = texts.request_ticket_discard();
        options.cancelText = all.cancel();
        options.titleColor = error;
        options.confirmBgColor = error;
        QCoro::Task<bool> asking = showCommonConfirmDialog(self, std::move(options));
        const bool discard = co_await std::move(asking);
        // The page can also go away while the dialog is open, so it is tested again after this
        // second wait.
        if (!discard || !self) {
            co_return;
        }
    }
    if (self->outcome_) {
        *self->outcome_ = RequestTicketTemplateChanged{*chosen};
    }
    Route::closeRouteOf(self);
}

// Returns the id of the raised ticket, or nothing if the user leaves the picker or the form, or
// the calling widget is deleted. The container is held by reference throughout, so it must outlive
// the flow.
QCoro::Task<std::optional<QString>> startRequestTicketFlow(QWidget* context,
                                                           ProviderContainer& container) {
    QPointer<QWidget> caller(context);
    QCoro::Task<std::optional<RequestTicketTemplateOption>> picking =
        showRequestTicketTemplatePicker(context, container);
    std::optional<RequestTicketTemplateOption> option = co_await std::move(picking);
    // Each turn opens one form. Picking template A, changing to B inside the form and then sending
    // makes two turns: the first ends with B as the new option, the second returns the id.
    while (option && caller) {
        Navigator* navigator = Navigator::of(caller);
        if (!navigator) {
            co_return std::nullopt;
        }
        // Shared between this flow and the page, so it stays valid whichever of them ends first.
        // It is made anew for each form, so no earlier answer can be read again.
        auto outcome = std::make_shared<std::optional<RequestTicketFormOutcome>>();
        auto* page =
            new RequestTicketFormPage(container, *option, std::nullopt, false, outcome, navigator);
        Route* route =
            navigator->push(new PageRoute(page, QStringLiteral("requestTicketForm"), option->id));
        QCoro::Task<QVariant> closed = route->result();
        co_await std::move(closed);
        // An outcome still empty means the form was closed without sending, which ends the flow
        // and does not lead back to the picker.
        if (!*outcome || !caller) {
            co_return std::nullopt;
        }
        // The two stars go through the shared pointer and the optional to the variant, whose
        // address get_if needs.
        if (const auto* raised = std::get_if<RequestTicketRaised>(&**outcome)) {
            co_return raised->id;
        }
        // The page writes only two kinds of outcome and the raised one has returned above, so this
        // get cannot throw.
        option = std::get<RequestTicketTemplateChanged>(**outcome).option;
    }
    co_return std::nullopt;
}
