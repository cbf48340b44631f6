/*
 * Builds the two-step page for a new template and keeps it in step with one form state, the
 * ticketTemplateFormProvider entry under std::nullopt. The constructor lays out fixed widgets and
 * then listens to that entry; each notification runs show(), which sets the stepper, section,
 * blocker text and footer from the state alone. Button presses go to the notifier and come back as
 * a new state. Errors also arrive through the state and become one toast each, while a successful
 * save() is handed to the list notifier.
 */
#include "features/ticket_template/presentation/pages/ticket_template_form_page.h"

#include "common_widget/common_button.h"
#include "common_widget/common_button_task.h"
#include "common_widget/dialogs/common_outlined_button.h"
#include "features/ticket_template/presentation/form/ticket_template_form_notifier.h"
#include "features/ticket_template/presentation/list/ticket_template_list_providers.h"
#include "features/ticket_template/presentation/offered/ticket_template_pane_header.h"
#include "features/ticket_template/presentation/ticket_template_providers.h"
#include "features/ticket_template/presentation/widgets/approval_information_form.h"
#include "features/ticket_template/presentation/widgets/request_information_form.h"
#include "features/ticket_template/presentation/widgets/ticket_template_outlined_box.h"
#include "features/ticket_template/presentation/widgets/ticket_template_stepper.h"
#include "framework/state/provider_container.h"
#include "l10n/app_localizations.h"
#include "l10n/app_localizations_ext.h"
#include "l10n/texts/ticket_template_texts.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/text_look.h"
#include "shared/theme/theme_controller.h"
#include "shared/toast/app_toast.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

TicketTemplateFormPage::TicketTemplateFormPage(ProviderContainer& container, QWidget* parent)
    : QWidget(parent), container_(container) {
    const AppLocalizations& texts = AppLocalizations::orEnglish(parent);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    header_ = new TicketTemplatePaneHeader(
        texts.ticketTemplateTexts().ticket_template_create_title(), 56, 18,
        [this] { container_.read(ticketTemplateNotifierProvider).closePane(); }, this);
    column->addWidget(header_);

    // The scroll area resizes holder to its viewport, so the card's texts wrap at the window's
    // width and only the height scrolls.
    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    auto* holder = new QWidget;
    auto* pageColumn = new QVBoxLayout(holder);
    pageColumn->setContentsMargins(16, 20, 16, 24);
    auto* centre = new QHBoxLayout;
    pageColumn->addLayout(centre);
    pageColumn->addStretch(1);
    auto* card = new TicketTemplateOutlinedBox(holder, 12);
    card->setFill(ThemeController::themeOf(parent).colorScheme.surface);
    card->setMaximumWidth(kCardMaxWidth);
    auto* inner = new QVBoxLayout(card);
    inner->setContentsMargins(24, 24, 24, 24);
    inner->setSpacing(20);
    stepper_ = new TicketTemplateStepper(card);
    inner->addWidget(stepper_);
    sectionSlot_ = new QVBoxLayout;
    sectionSlot_->setContentsMargins(0, 0, 0, 0);
    inner->addLayout(sectionSlot_);

    blocker_ = new QLabel(card);
    blocker_->setWordWrap(true);
    blocker_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    applyTextStyle(blocker_, appTextTheme(blocker_).bodySmall);
    // Disabled only for its look: the label is drawn in the palette's disabled text colour.
    blocker_->setEnabled(false);
    inner->addWidget(blocker_);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(12);
    buttons->addStretch(1);
    back_ = new CommonOutlinedButton(texts.ticketTemplateTexts().ticket_template_back(), card);
    back_->setButtonWidth(120);
    back_->setButtonHeight(46);
    back_->setOnPressed(
        [this] { container_.read(ticketTemplateFormProvider(std::nullopt)).goBack(); });
    buttons->addWidget(back_);
    // Starts without a caption because show() gives it "Next" or "Create" along with the matching
    // action.
    main_ = new CommonButton(QString(), card);
    main_->setButtonWidth(140);
    main_->setButtonHeight(46);
    buttons->addWidget(main_);
    inner->addLayout(buttons);
    // Centred by stretches, not by an alignment: an aligned item gets the height of its size
    // hint, too short for text wrapped at a narrower width.
    centre->addStretch(1);
    // Stretch 100 against 1 and 1 gives the card nearly the whole row until kCardMaxWidth stops
    // it. In a row 510 wide it gets about 500; in one 1020 wide it stays at 700 and the two
    // stretches share the other 320.
    centre->addWidget(card, 100);
    centre->addStretch(1);
    // Done after holder has its layout, as QScrollArea requires. It also takes ownership of
    // holder, which was made without a parent.
    scroll->setWidget(holder);
    column->addWidget(scroll, 1);

    // Must stay last in the constructor: show() uses the stepper, section slot, blocker and both
    // buttons without null checks.
    container_.listen(
        ticketTemplateFormProvider(std::nullopt), this,
        [this](const TicketTemplateFormState& state) { show(state); }, true);
}

// Asks isHidden() rather than isVisible(), so the answer follows what show() decided even while
// the page itself is not on screen.
QLabel* TicketTemplateFormPage::blockerLabel() const {
    return blocker_->isHidden() ? nullptr : blocker_;
}

CommonOutlinedButton* TicketTemplateFormPage::backButton() const {
    return back_->isHidden() ? nullptr : back_;
}

void TicketTemplateFormPage::show(const TicketTemplateFormState& state) {
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    stepper_->setState(state.step, state.canLeaveRequestStep());
    // The section is rebuilt only when the step changes. Without this check each edit would notify
    // the page and replace the very form being typed in. shownStep_ starts empty, so the first
    // state creates a section.
    if (shownStep_ != state.step) {
        shownStep_ = state.step;
        if (section_) {
            // deleteLater() keeps the old section alive until control returns to the event loop,
            // so it is hidden at once to keep it from sharing the slot with its successor.
            section_->hide();
            section_->deleteLater();
        }
        if (state.step == TicketTemplateFormStep::request) {
            section_ = new RequestInformationForm(container_, std::nullopt, this);
        } else {
            section_ = new ApprovalInformationForm(container_, std::nullopt, this);
        }
        sectionSlot_->addWidget(section_);
    }
    const std::optional<TicketTemplateBlock> block = state.blocker();
    blocker_->setText(block ? block->localizedMessage(texts) : QString());
    blocker_->setVisible(block.has_value());
    const bool request = state.step == TicketTemplateFormStep::request;
    back_->setVisible(!request);
    if (request) {
        main_->setText(texts.ticketTemplateTexts().ticket_template_next());
        // One button serves both steps, so a loading look from the approval step has to be taken
        // off here.
        main_->setIsLoading(false);
        if (state.canLeaveRequestStep()) {
            main_->setOnPressed(
                [this] { container_.read(ticketTemplateFormProvider(std::nullopt)).goNext(); });
        } else {
            main_->clearOnPressed();
        }
    } else {
        main_->setText(texts.ticketTemplateTexts().ticket_template_create());
        bindSubmitButton(*main_, state.canSubmit(), state.isSubmitting, [this] { return save(); });
    }
    showError(state.error);
}

// Toasts an error only when it differs from the last one seen. Two states in a row with the same
// error give one toast; once a state without an error has reset lastError_, the same text counts
// as fresh again.
void TicketTemplateFormPage::showError(const std::optional<QString>& error) {
    const bool fresh = error && error != lastError_;
    lastError_ = error;
    if (!fresh) {
        return;
    }
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    AppToast::show(AppLocalizationsExt::resolve_api_error(texts, *error), {.isSuccess = false});
    // Cleared after this notification so the state is not replaced while it is told.
    QPointer<TicketTemplateFormPage> self(this);
    QMetaObject::invokeMethod(
        this,
        [self] {
            if (self) {
                self->container_.read(ticketTemplateFormProvider(std::nullopt)).clearError();
            }
        },
        Qt::QueuedConnection);
}

// Submits the form and announces the result. The container is taken as a local reference because
// the page may be deleted during the co_await; after it, self must be checked before the page is
// used. No value from submit() means nothing was saved, and the method ends silently.
QCoro::Task<void> TicketTemplateFormPage::save() {
    ProviderContainer& container = container_;
    QPointer<TicketTemplateFormPage> self(this);
    TicketTemplateFormNotifier& form = container.read(ticketTemplateFormProvider(std::nullopt));
    QCoro::Task<std::optional<TicketTemplate>> saving = form.submit();
    const std::optional<TicketTemplate> saved = co_await saving;
    if (!saved || !self) {
        co_return;
    }
    // The text is fetched before onSaved(), so that nothing after that call depends on the page
    // still being there.
    const QString done = AppLocalizations::orEnglish(self.data())
                             .ticketTemplateTexts()
                             .ticket_template_template_saved();
    container.read(ticketTemplateNotifierProvider).onSaved(*saved);
    AppToast::show(done, {.isSuccess = true});
}
