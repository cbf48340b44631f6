/*
 * Shows one template, either as a read-only view or as an editable copy that is saved as a new
 * one. Two providers drive it: the detail provider decides when the body is built, and the form
 * provider supplies the submit flags and errors. The form listener comes first and stores its
 * flags in members, so a save button built later starts in the right state. Saving goes through
 * the form notifier, then reports the result to the list notifier.
 */
#include "features/ticket_template/presentation/pages/ticket_template_detail_page.h"

#include "common_widget/common_button.h"
#include "common_widget/common_button_task.h"
#include "common_widget/views/async_value_widget.h"
#include "common_widget/views/no_data_widget.h"
#include "features/ticket_template/presentation/form/ticket_template_form_notifier.h"
#include "features/ticket_template/presentation/list/ticket_template_list_providers.h"
#include "features/ticket_template/presentation/offered/ticket_template_pane_header.h"
#include "features/ticket_template/presentation/ticket_template_providers.h"
#include "features/ticket_template/presentation/widgets/approval_information_form.h"
#include "features/ticket_template/presentation/widgets/request_information_form.h"
#include "features/ticket_template/presentation/widgets/template_detail_view.h"
#include "features/ticket_template/presentation/widgets/ticket_template_outlined_box.h"
#include "framework/state/provider_container.h"
#include "l10n/app_localizations.h"
#include "l10n/app_localizations_ext.h"
#include "l10n/texts/ticket_template_texts.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/theme_controller.h"
#include "shared/toast/app_toast.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

// The selected id is read once and kept, so this page stays with its template even if the
// selection changes later.
TicketTemplateDetailPage::TicketTemplateDetailPage(ProviderContainer& container, bool duplicate,
                                                   QWidget* parent)
    : QWidget(parent), container_(container), duplicate_(duplicate),
      selectedId_(container.read(ticketTemplateNotifierProvider).state().selectedId) {
    const AppLocalizations& texts = AppLocalizations::orEnglish(parent);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    header_ = new TicketTemplatePaneHeader(
        texts.ticketTemplateTexts().ticket_template_tickets_template(), 56, 18,
        [this] { container_.read(ticketTemplateNotifierProvider).closePane(); }, this);
    column->addWidget(header_);
    // Without an id there is nothing to load: the page keeps its header and back action, shows the
    // placeholder, and sets up neither listener.
    if (!selectedId_) {
        column->addWidget(new NoDataWidget(texts.no_data_here(), std::nullopt, std::nullopt, this),
                          1);
        return;
    }
    const QString id = *selectedId_;
    // The form of the selected id starts as a copy of it; its error is told once, plainly.
    container_.listen(
        ticketTemplateFormProvider(selectedId_), this,
        [this](const TicketTemplateFormState& state) {
            canSubmit_ = state.canSubmit();
            isSubmitting_ = state.isSubmitting;
            // save_ is null in the plain detail view, and in a duplicate until its body has been
            // built.
            if (save_) {
                bindSubmitButton(*save_, canSubmit_, isSubmitting_, [this] { return save(); });
            }
            // Other state changes can arrive while the same error is still set, and must not
            // repeat the toast. A state without an error resets lastError_, so the same failure on
            // a second try is told again.
            const bool fresh = state.error && state.error != lastError_;
            lastError_ = state.error;
            if (!fresh) {
                return;
            }
            const AppLocalizations& texts = AppLocalizations::orEnglish(this);
            AppToast::show(AppLocalizationsExt::resolve_api_error(texts, *state.error));
            QPointer<TicketTemplateDetailPage> self(this);
            // Queued so that the form state is not changed from inside its own notification; the
            // page may be gone by then, hence the guarded pointer.
            QMetaObject::invokeMethod(
                this,
                [self] {
                    if (self) {
                        self->container_.read(ticketTemplateFormProvider(self->selectedId_))
                            .clearError();
                    }
                },
                Qt::QueuedConnection);
        },
        true);
    view_ = new AsyncValueWidget(this);
    view_->setSkipLoadingOnReload(true);
    view_->setOnRetry([this, id] { container_.invalidate(ticketTemplateDetailProvider(id)); });
    column->addWidget(view_, 1);
    container_.listen(
        ticketTemplateDetailProvider(id), view_,
        [this](const AsyncValue<TicketTemplateDetail>& detail) {
            view_->setValue<TicketTemplateDetail>(
                detail, [this](const TicketTemplateDetail& shown) -> QWidget* {
                    // The earlier button belongs to the content being replaced. Dropping the
                    // pointer keeps the form listener from binding it; buildDuplicate() sets it
                    // again.
                    save_ = nullptr;
                    if (!duplicate_) {
                        return new TemplateDetailView(container_, shown);
                    }
                    return buildDuplicate();
                });
        },
        true);
}

// Both forms get the same selectedId_ that the form listener uses, so edits in either reach the
// state that enables the save button. The loaded detail itself is not passed in.
QWidget* TicketTemplateDetailPage::buildDuplicate() {
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    auto* page = new QWidget;
    auto* pageColumn = new QVBoxLayout(page);
    pageColumn->setContentsMargins(16, 20, 16, 24);
    auto* centre = new QHBoxLayout;
    pageColumn->addLayout(centre);
    pageColumn->addStretch(1);
    auto* column = new QWidget(page);
    column->setMaximumWidth(kMaxWidth);
    auto* columnLayout = new QVBoxLayout(column);
    columnLayout->setContentsMargins(0, 0, 0, 0);
    columnLayout->setSpacing(16);
    auto* card = new TicketTemplateOutlinedBox(column, 12);
    card->setFill(ThemeController::themeOf(this).colorScheme.surface);
    auto* inner = new QVBoxLayout(card);
    inner->setContentsMargins(24, 24, 24, 24);
    inner->setSpacing(32);
    inner->addWidget(new RequestInformationForm(container_, selectedId_, card));
    inner->addWidget(new ApprovalInformationForm(container_, selectedId_, card));
    columnLayout->addWidget(card);
    save_ = new CommonButton(texts.ticketTemplateTexts().ticket_template_save_as_new(), column);
    save_->setButtonWidth(210);
    save_->setButtonHeight(46);
    // The listener may have run before this button existed, so it is bound here with the stored
    // flags; later changes reach it through the listener.
    bindSubmitButton(*save_, canSubmit_, isSubmitting_, [this] { return save(); });
    columnLayout->addWidget(save_, 0, Qt::AlignRight);
    columnLayout->addStretch(1);
    // Centred by stretches, not by an alignment: an aligned item gets the height of its size
    // hint, too short for text wrapped at a narrower width.
    centre->addStretch(1);
    // Stretches of 1, 100 and 1 let the column take nearly all of a narrow page: of 408 pixels it
    // gets 400, with 4 on each side, if kMaxWidth allows. Once it reaches kMaxWidth, the side
    // stretches share the rest equally.
    centre->addWidget(column, 100);
    centre->addStretch(1);
    scroll->setWidget(page);
    return scroll;
}

// The page can be closed while the submit is pending, so what is needed after the wait is held in
// locals: the container reference and a guarded pointer, instead of members read through this.
QCoro::Task<void> TicketTemplateDetailPage::save() {
    ProviderContainer& container = container_;
    QPointer<TicketTemplateDetailPage> self(this);
    TicketTemplateFormNotifier& form = container.read(ticketTemplateFormProvider(selectedId_));
    QCoro::Task<std::optional<TicketTemplate>> saving = form.submit();
    const std::optional<TicketTemplate> saved = co_await saving;
    // An empty result means nothing was saved, so no success is told; form errors are shown by the
    // listener in the constructor. If the page is gone, the list is not notified from here either.
    if (!saved || !self) {
        co_return;
    }
    // The text is fetched before onSaved(), which may change the route and so retire this page;
    // the toast afterwards needs nothing from it.
    const QString done = AppLocalizations::orEnglish(self.data())
                             .ticketTemplateTexts()
                             .ticket_template_template_saved();
    container.read(ticketTemplateNotifierProvider).onSaved(*saved);
    AppToast::show(done, {.isSuccess = true});
}
