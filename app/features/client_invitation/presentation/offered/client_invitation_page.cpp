/*
 * Shows either the invitation list or one client's template access, and turns taps into calls on
 * the invitation notifier. Data flows one way: a tap calls the notifier, the notifier's state
 * comes back through a listener, and the listener updates the widgets. The page reacts to
 * openedClient alone, while the list compares each state with the one it last drew, to decide
 * whether its body must be rebuilt. Resend and revoke first wait for a confirm dialog, in
 * coroutines that may outlive the list.
 */
#include "features/client_invitation/presentation/offered/client_invitation_page.h"

#include "common_widget/app_loading_indicator.h"
#include "common_widget/common_button.h"
#include "common_widget/common_svg.h"
#include "common_widget/dialogs/common_confirm_dialog.h"
#include "common_widget/fields/common_search_field.h"
#include "common_widget/scaffold/common_tab_bar.h"
#include "common_widget/scaffold/tab_controller.h"
#include "common_widget/tables/common_pagination_bar.h"
#include "common_widget/views/list_error_view.h"
#include "common_widget/views/no_data_widget.h"
#include "features/client_invitation/presentation/client_invitation_providers.h"
#include "features/client_invitation/presentation/pages/client_template_access_page.h"
#include "features/client_invitation/presentation/pages/invite_client_form.h"
#include "features/client_invitation/presentation/widgets/client_invitation_table.h"
#include "framework/state/provider_container.h"
#include "l10n/app_localizations.h"
#include "l10n/app_localizations_ext.h"
#include "l10n/texts/client_invitation_texts.h"
#include "shared/theme/app_fonts.h"
#include "shared/theme/text_look.h"
#include "shared/toast/app_toast.h"
#include "utils/layout/screen_size_util.h"

#include <QCoroTask>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QStackedLayout>
#include <QVBoxLayout>

#include <chrono>

namespace {

// Takes its texts by value because a coroutine copies its parameters into its own frame; a
// reference to a caller's string could dangle while the dialog is open. The result keeps three
// cases apart: true, false and no answer.
QCoro::Task<std::optional<bool>> askClientInvitation(QWidget* context, QString message,
                                                     QString confirm, QWidget* icon) {
    const AppLocalizations& texts = AppLocalizations::orEnglish(context);
    CommonConfirmDialogOptions options;
    options.title = texts.confirm();
    options.message = std::move(message);
    options.confirmText = std::move(confirm);
    options.cancelText = texts.cancel();
    options.icon = icon;
    QCoro::Task<std::optional<bool>> asking = showCommonConfirmDialogOrNull(context, options);
    const std::optional<bool> answer = co_await asking;
    co_return answer;
}

} // namespace

// The listener handles later changes; the direct call at the end draws the first screen from the
// state as it is now, which may already have a client open.
ClientInvitationPage::ClientInvitationPage(ProviderContainer& container, QWidget* parent)
    : QWidget(parent), container_(container), stack_(new QStackedLayout(this)) {
    container_.listen(
        clientInvitationNotifierProvider, this,
        [this](const ClientInvitationState& state) { showFor(state.openedClient); }, false);
    showFor(container_.read(clientInvitationNotifierProvider).state().openedClient);
}

// Swaps the whole screen when the opened client changes. Both screens are dropped before one is
// made, so at most one of list_ and access_ is set afterwards.
void ClientInvitationPage::showFor(const std::optional<ClientInvitation>& opened) {
    const std::optional<QString> id = opened ? std::optional(opened->id) : std::nullopt;
    // The id alone is not enough: at the first call shownClientId_ is empty and so is the id when
    // no client is open, yet nothing has been built. After that, states that differ only in rows
    // or paging stop here and the screen is kept.
    if (id == shownClientId_ && (list_ || access_)) {
        return;
    }
    shownClientId_ = id;
    // Later: the tap that switches runs inside the screen that goes.
    for (QPointer<QWidget>* shown : {&list_, &access_}) {
        if (*shown) {
            (*shown)->hide();
            (*shown)->deleteLater();
            *shown = nullptr;
        }
    }
    if (!opened) {
        list_ = new ClientInvitationList(container_, this);
        stack_->addWidget(list_);
        stack_->setCurrentWidget(list_);
        return;
    }
    auto* access = new ClientTemplateAccessPage(container_, *opened, this);
    access_ = access;
    stack_->addWidget(access_);
    stack_->setCurrentWidget(access_);
}

// The toolbar is built once from the current state; the rows and paging are filled by the refresh
// at the end and by each later state.
ClientInvitationList::ClientInvitationList(ProviderContainer& container, QWidget* parent)
    : QWidget(parent), container_(container) {
    const AppLocalizations& texts = AppLocalizations::orEnglish(parent);
    const ClientInvitationState& state = container_.read(clientInvitationNotifierProvider).state();
    const bool wide = ScreenSizeUtil::isDesktopSize(parent);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(wide ? 20 : 16, 16, wide ? 20 : 16, 16);
    column->setSpacing(17);
    if (wide) {
        auto* title = new QLabel(texts.todo_client_invitation(), this);
        applyTextStyle(title, appTextTheme(title).sheetHeadlineSemiBold);
        column->addWidget(title);
    }

    // Starts on the state's tab before indexChanged is connected, so restoring the tab does not
    // ask the notifier to select it again.
    tabs_ = new TabController(3, client_invitation_tabs::indexOf(state.tab), this);
    QStringList labels;
    for (const ClientInvitationStatus status : client_invitation_tabs::order) {
        labels << ClientInvitationStatusLabel::label(status, texts);
    }
    auto* tabBar = new CommonTabBar(tabs_, labels, {}, this);
    // The labels and this handler read the same order array, so a tab's position gives both its
    // label and its status. The task is dropped on purpose: a QCoro task starts at once and runs
    // on without its handle.
    connect(tabs_, &TabController::indexChanged, this, [this](int index) {
        QCoro::Task<void> selecting = container_.read(clientInvitationNotifierProvider)
                                          .selectTab(client_invitation_tabs::order[index]);
        Q_UNUSED(selecting);
    });
    search_ = new CommonSearchField(this, &container_.timeSource());
    // The saved query is put in before the change handler is attached, so restoring it cannot
    // start a search.
    search_->setText(state.query);
    search_->setFieldHeight(41);
    search_->setDebounce(std::chrono::milliseconds(400));
    const auto searchFor = [this](const QString& text) {
        QCoro::Task<void> searching =
            container_.read(clientInvitationNotifierProvider).search(text);
        Q_UNUSED(searching);
    };
    search_->setOnChanged(searchFor);
    // Clearing is a search for the empty text and goes through the same path as typing.
    search_->setOnClear([searchFor] { searchFor(QString()); });
    auto* invite = new CommonButton(texts.invite_action(), this);
    invite->setObjectName(QStringLiteral("clientInvitationInvite"));
    invite->setButtonHeight(41);
    invite->setButtonWidth(wide ? 147 : 100);
    invite->setOnPressed([this] { openInviteClientForm(container_, this); });
    if (wide) {
        auto* filters = new QHBoxLayout;
        filters->setSpacing(12);
        filters->addWidget(tabBar, 1);
        search_->setFieldWidth(332);
        filters->addWidget(search_);
        filters->addWidget(invite);
        column->addLayout(filters);
    } else {
        column->addWidget(tabBar);
        auto* filters = new QHBoxLayout;
        filters->setSpacing(12);
        filters->addWidget(search_, 1);
        filters->addWidget(invite);
        column->addLayout(filters);
    }

    bodyHost_ = new QVBoxLayout;
    bodyHost_->setContentsMargins(0, 0, 0, 0);
    column->addLayout(bodyHost_, 1);
    pagination_ = new CommonPaginationBar(this);
    pagination_->setOnPageChanged([this](int page) {
        QCoro::Task<void> paging = container_.read(clientInvitationNotifierProvider).goToPage(page);
        Q_UNUSED(paging);
    });
    column->addWidget(pagination_);

    // The earlier state is copied out because refresh overwrites shown_ midway; a pointer into
    // shown_ would then see the new state instead.
    container_.listen(
        clientInvitationNotifierProvider, this,
        [this](const ClientInvitationState& next) {
            const std::optional<ClientInvitationState> previous = shown_;
            refresh(next, previous ? &*previous : nullptr);
        },
        false);
    // No earlier state counts as a changed body, so this first call also creates body_.
    refresh(state, nullptr);
}

// Brings tabs, body, paging and toasts in line with the state. The cheap parts are set on each
// call, the body only when something it draws has changed.
void ClientInvitationList::refresh(const ClientInvitationState& state,
                                   const ClientInvitationState* previous) {
    ClientInvitationNotifier& notifier = container_.read(clientInvitationNotifierProvider);
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    const int tabIndex = client_invitation_tabs::indexOf(state.tab);
    // When the change began with the tab controller itself, the two already agree and nothing is
    // set.
    if (tabs_->index() != tabIndex) {
        tabs_->setIndex(tabIndex);
    }
    // The row handlers carry resendingId and revokingId by value, so a change in either needs new
    // rows. Query, paging and the toast flags are left out: a state that differs only in
    // justResent keeps the body and its scroll position.
    const bool bodyChanged = !previous || previous->invitations != state.invitations ||
                             previous->isLoading != state.isLoading ||
                             previous->error != state.error || previous->tab != state.tab ||
                             previous->resendingId != state.resendingId ||
                             previous->revokingId != state.revokingId;
    shown_ = state;
    if (bodyChanged) {
        rebuildBody(state);
    }
    pagination_->setPagination(int(state.meta.currentPage), int(state.meta.lastPage),
                               int(state.meta.total), int(state.meta.perPage));
    // A single page needs no bar: lastPage 1 hides it, 2 shows it.
    pagination_->setVisible(state.meta.lastPage > 1);
    // A one-time signal. It is consumed before the toast, since a flag left set would toast again
    // at the next refresh.
    if (state.justResent) {
        notifier.consumeResent();
        AppToast::show(texts.clientInvitationTexts().client_invitation_resent_toast());
    }
    if (state.actionError) {
        // The message is resolved before the error is consumed, because state may refer to the
        // very state that consuming clears.
        const QString message = AppLocalizationsExt::resolve_api_error(texts, *state.actionError);
        notifier.consumeActionError();
        AppToast::Options options;
        options.isError = true;
        AppToast::show(message, options);
    }
}

// Picks one body. Rows win over loading and errors: if ten rows are shown and a reload starts or
// fails, they stay, and the spinner or error view appears only when there are no rows.
void ClientInvitationList::rebuildBody(const ClientInvitationState& state) {
    if (body_) {
        // Hidden at once: a tap inside it may be what led here, so it goes later.
        body_->hide();
        body_->deleteLater();
    }
    body_ = nullptr;
    // table_ is either body_ itself or null, so it is cleared along with it; table() must not hand
    // out the widget that is going.
    table_ = nullptr;
    ClientInvitationNotifier& notifier = container_.read(clientInvitationNotifierProvider);
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    const bool noRows = state.invitations.isEmpty();
    if (state.isLoading && noRows) {
        body_ = new AppLoadingIndicator(35, 3, QColor(), this);
    } else if (state.error && noRows) {
        body_ = new ListErrorView(
            AppLocalizationsExt::resolve_api_error(texts, *state.error),
            [&notifier] {
                QCoro::Task<void> retrying = notifier.retry();
                Q_UNUSED(retrying);
            },
            false, this);
    } else if (state.isEmptyResult()) {
        body_ = new NoDataWidget(texts.no_data_here(), std::nullopt, std::nullopt, this);
    } else {
        // Resend and revoke ask first; opening the template access needs no confirmation and leads
        // back to the page through openedClient.
        ClientInvitationRowHandlers handlers{
            [this](const ClientInvitation& invitation) { confirmResend(invitation); },
            [this](const ClientInvitation& invitation) { confirmRevoke(invitation); },
            [&notifier](const ClientInvitation& invitation) {
                notifier.openTemplateAccess(invitation);
            },
            state.resendingId, state.revokingId};
        if (ScreenSizeUtil::isDesktopSize(this)) {
            table_ = new ClientInvitationTable(this);
            table_->setRows(state.invitations, state.tab, handlers);
            body_ = table_;
        } else {
            // Made without a parent because setWidget hands its ownership to the scroll area.
            auto* cards = new QWidget;
            auto* cardColumn = new QVBoxLayout(cards);
            cardColumn->setSpacing(12);
            for (const ClientInvitation& invitation : state.invitations) {
                cardColumn->addWidget(new ClientInvitationCard(invitation, handlers, cards));
            }
            cardColumn->addStretch(1);
            auto* scroll = new QScrollArea(this);
            scroll->setWidgetResizable(true);
            scroll->setFrameShape(QFrame::NoFrame);
            scroll->setWidget(cards);
            body_ = scroll;
        }
    }
    body_->setObjectName(QStringLiteral("clientInvitationBody"));
    bodyHost_->addWidget(body_);
}

// Runs until the dialog waits, then returns to the caller. The lambda captures nothing: captures
// live in the closure, which is gone when this method returns, while parameters are kept in the
// coroutine frame.
void ClientInvitationList::confirmResend(const ClientInvitation& invitation) {
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    auto flow = [](QPointer<ClientInvitationList> self, ProviderContainer& container, QString id,
                   QString message, QString confirm) -> QCoro::Task<void> {
        QCoro::Task<std::optional<bool>> asking = askClientInvitation(
            self, message, confirm,
            new CommonSvg(QStringLiteral("assets/svgs/client_invitation_illustration.svg"), 280,
                          209, QColor()));
        const std::optional<bool> answer = co_await asking;
        // The list may have been replaced while the dialog was open, which empties the QPointer.
        // An absent answer and false both end the flow, so only an explicit true sends.
        if (!self || answer != true) {
            co_return;
        }
        QCoro::Task<void> resending = container.read(clientInvitationNotifierProvider).resend(id);
        co_await resending;
    };
    // The id is copied into the flow, since the invitation is a reference that a later state may
    // replace while the dialog waits.
    QCoro::Task<void> running =
        flow(this, container_, invitation.id,
             texts.clientInvitationTexts().client_invitation_confirm_resend(),
             texts.clientInvitationTexts().client_invitation_resent_mail());
    Q_UNUSED(running);
}

// Same flow as confirmResend, with a dialog that has no illustration and a call to revoke.
void ClientInvitationList::confirmRevoke(const ClientInvitation& invitation) {
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    auto flow = [](QPointer<ClientInvitationList> self, ProviderContainer& container, QString id,
                   QString message, QString confirm) -> QCoro::Task<void> {
        QCoro::Task<std::optional<bool>> asking =
            askClientInvitation(self, message, confirm, nullptr);
        const std::optional<bool> answer = co_await asking;
        if (!self || answer != true) {
            co_return;
        }
        QCoro::Task<void> revoking = container.read(clientInvitationNotifierProvider).revoke(id);
        co_await revoking;
    };
    QCoro::Task<void> running =
        flow(this, container_, invitation.id,
             texts.clientInvitationTexts().client_invitation_confirm_cancel(),
             texts.clientInvitationTexts().client_invitation_cancel_mail());
    Q_UNUSED(running);
}
