/*
 * Lets the user clear an assistant conversation now or put it on a week or month schedule. A
 * picker (desktop pop-up, sheet or pushed page) yields an option and the schedule sheet confirms
 * it. With an AI provider selected, the flow then deletes that provider's sessions; otherwise it
 * asks once more, runs the matching use case and updates the cached messages or the stored option.
 * The methods share the page pointer and a single loading route. The page may vanish during a
 * wait, so members are reached afterwards through a QPointer to the flow.
 */
#include "features/ask/presentation/pages/ask_cleanup_flow.h"

#include "common_widget/app_loading_indicator.h"
#include "common_widget/buttons/common_popup_menu.h"
#include "common_widget/buttons/common_popup_menu_item.h"
#include "common_widget/buttons/ink_icon_button.h"
#include "common_widget/common_ink_well.h"
#include "common_widget/common_svg.h"
#include "common_widget/dialogs/common_confirm_dialog.h"
#include "core/session/app_keys.h"
#include "features/ai_api/presentation/ai_api_providers.h"
#include "features/ask/domain/usecases/clear_messages_now_use_case.h"
#include "features/ask/domain/usecases/set_retention_use_case.h"
#include "features/ask/presentation/pages/ask_mobile_cleanup_page.h"
#include "features/ask/presentation/pages/ask_mobile_history_page.h"
#include "features/ask/presentation/pages/llm_session_actions.h"
#include "features/ask/presentation/providers/ask_providers.h"
#include "features/ask/presentation/providers/llm_chat_providers.h"
#include "features/ask/presentation/providers/message_notifier.h"
#include "features/ask/presentation/widgets/ask_mobile_rows.h"
#include "features/ask/presentation/widgets/bot_behavior_selector_side_sheet.h"
#include "features/ask/presentation/widgets/cleanup_schedule_side_sheet.h"
#include "framework/navigation/dialog_route.h"
#include "framework/navigation/navigator.h"
#include "framework/navigation/page_route.h"
#include "framework/state/provider_container.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/ask_texts.h"
#include "shared/side_sheet/app_side_sheet.h"
#include "shared/theme/app_colors_x.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/theme_controller.h"
#include "shared/toast/app_toast.h"
#include "utils/layout/screen_size_util.h"

#include <QCoroSignal>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace ask {

namespace {

constexpr QRgb kCleanupFlowBrand = 0xFF1D2AA6;

// Climbs from the nearest navigator to the outermost by restarting the search at each navigator's
// parent widget. With two nested navigators the loop visits the inner one, then the outer, and
// returns the outer. If there is none around the widget, the app-wide key's state is used, which
// may be null too, so callers check the result.
Navigator* cleanupRootNavigator(const QWidget* context) {
    Navigator* root = nullptr;
    for (Navigator* n = Navigator::of(context); n; n = Navigator::of(n->parentWidget())) {
        root = n;
    }
    return root ? root : navigatorKey.currentState();
}

// The loading dialog's body: a brand-coloured spinner.
class CleanupLoadingBody : public QWidget {
public:
    CleanupLoadingBody() {
        setObjectName(QStringLiteral("askFullscreenLoading"));
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(20, 20, 20, 20);
        layout->addWidget(new AppLoadingIndicator(40, 3, QColor::fromRgba(kCleanupFlowBrand)));
        setAttribute(Qt::WA_TranslucentBackground);
    }
};

} // namespace

// The page is held twice: as the QObject parent, which deletes the flow along with it, and as a
// QPointer, which turns null when the page is destroyed. The container is only referenced and must
// outlive the flow.
AskCleanupFlow::AskCleanupFlow(ProviderContainer& container, QWidget* page)
    : QObject(page), container_(container), page_(page) {
}

AskCleanupFlow::~AskCleanupFlow() {
    // The page went while a call ran: its loading goes once the navigator is done with the
    // page's teardown (a navigator tearing down disposes the route itself).
    if (loading_) {
        // Both pointers are copied out because the queued lambda runs after this object is gone
        // and cannot use its members.
        QPointer<Route> route = loading_;
        QPointer<Navigator> navigator = route->navigator();
        if (navigator) {
            // With the navigator as context, Qt drops the queued call if the navigator is deleted
            // first. The route is tested again inside, as it may have been removed or deleted
            // before the call runs.
            QMetaObject::invokeMethod(
                navigator,
                [navigator, route] {
                    if (navigator && route && route->isActive()) {
                        navigator->removeRoute(route);
                    }
                },
                Qt::QueuedConnection);
        }
    }
}

void AskCleanupFlow::setOnOpenBehavior(std::function<void()> onOpenBehavior) {
    // An empty function brings back the default, since the overflow sheet tests it before calling.
    onOpenBehavior_ = std::move(onOpenBehavior);
}

// Builds the button with the icon and name of the current option, then lets a listener update both
// whenever the option changes. Building another button moves the desktop menu's anchor to the new
// one.
InkIconButton* AskCleanupFlow::buildCleanupDropdown() {
    auto* button = new InkIconButton(
        CleanupOptionLook::buttonIcon(container_.read(cleanupOptionProvider).state()));
    button->setObjectName(QStringLiteral("askCleanupButton"));
    button->setCircular(true);
    button->setIconColor(QColor::fromRgba(kDanger));
    button->setIconSize(20);
    button->setBoxSize(QSizeF(38, 38));
    // The task can be dropped here: a QCoro coroutine starts at once and runs on after its Task
    // object is destroyed.
    button->setOnTap([this] { QCoro::Task<void> menu = showCleanupMenu(); });
    // Named after the schedule its icon shows, else after clearing now.
    const QPointer<QWidget> page = page_;
    // Captures the button and a guarded page pointer instead of the flow, so a later option change
    // does not depend on the flow being alive.
    const auto name = [button, page](CleanupOption option) {
        const AppLocalizations& texts = AppLocalizations::orEnglish(page);
        button->setAccessibleName(
            option == CleanupOption::week    ? texts.askTexts().ask_delete_after_week()
            : option == CleanupOption::month ? texts.askTexts().ask_delete_after_month()
                                             : texts.askTexts().ask_clean_now());
    };
    name(container_.read(cleanupOptionProvider).state());
    container_.listen(cleanupOptionProvider, button, [button, name](CleanupOption option) {
        button->setIconPath(CleanupOptionLook::buttonIcon(option));
        name(option);
    });
    // pickCleanupOptionDesktop places its pop-up under this button and opens nothing while the
    // button is hidden or gone.
    cleanupButton_ = button;
    return button;
}

InkIconButton* AskCleanupFlow::buildMobileOverflowButton() {
    auto* button = new InkIconButton(QStringLiteral("assets/svgs/three_dots_icon.svg"));
    button->setObjectName(QStringLiteral("askOverflowButton"));
    button->setCircular(true);
    button->setBoxSize(QSizeF(38, 38));
    button->setAccessibleName(AppLocalizations::orEnglish(page_).message_more_actions());
    button->setOnTap([this] { QCoro::Task<void> sheet = showMobileOverflowSheet(); });
    return button;
}

InkIconButton* AskCleanupFlow::buildMobileHistoryButton() {
    auto* button = new InkIconButton(QStringLiteral("assets/svgs/llm_history_icon.svg"));
    button->setObjectName(QStringLiteral("askHistoryButton"));
    button->setCircular(true);
    button->setIconSize(18);
    button->setBoxSize(QSizeF(38, 38));
    button->setToolTip(AppLocalizations::orEnglish(page_).askTexts().ask_history());
    button->setAccessibleName(AppLocalizations::orEnglish(page_).askTexts().ask_history());
    button->setOnTap([this] { openMobileHistoryPage(); });
    return button;
}

QList<CleanupOption> AskCleanupFlow::offeredOptions() const {
    // Only the presence of an id counts: even an empty one would leave clearing now as the single
    // entry.
    if (container_.read(selectedAiProviderIdProvider).state()) {
        return {CleanupOption::now};
    }
    return {CleanupOption::week, CleanupOption::month, CleanupOption::now};
}

// Runs one picker and hands its choice to continueCleanupFlow. The screen size is read once, so
// resizing the window while a picker is open does not swap it for the other. A picker closed
// without a choice ends the run silently.
QCoro::Task<void> AskCleanupFlow::showCleanupMenu() {
    // Lives in the coroutine frame, so it can still be tested when the flow has been deleted
    // during the wait; past the await only self is used, not the members directly.
    QPointer<AskCleanupFlow> self(this);
    const bool desktop = ScreenSizeUtil::isDesktopSize(page_);
    QCoro::Task<std::optional<CleanupOption>> picking =
        desktop ? pickCleanupOptionDesktop() : pickCleanupOptionMobile();
    const std::optional<CleanupOption> option = co_await picking;
    if (!option || !self || !self->pageShown()) {
        co_return;
    }
    QCoro::Task<void> flow = self->continueCleanupFlow(*option);
    co_await flow;
}

// Opens the options as a pop-up below the button and waits for it to close. The result is empty if
// nothing was chosen, if the button is missing or hidden, or if a menu is already open.
QCoro::Task<std::optional<CleanupOption>> AskCleanupFlow::pickCleanupOptionDesktop() {
    QWidget* anchor = cleanupButton_;
    if (!anchor || !anchor->isVisible() || menu_) {
        co_return std::nullopt;
    }
    const QColor red = QColor::fromRgba(kDanger);
    // Not a child of the button: the page may go while the menu is open, and the menu must
    // still report that it closed.
    auto* menu = new CommonPopupMenu(8);
    menu->setObjectName(QStringLiteral("askCleanupMenu"));
    for (CleanupOption option : offeredOptions()) {
        // The option travels through the menu item as an int and is cast back when selected fires.
        menu->addItem(new CommonPopupMenuItem(red, CleanupOptionLook::entryLabel(option),
                                              CleanupOptionLook::entryIcon(option), int(option),
                                              red, 20));
    }
    // The handler writes the choice and this coroutine reads it after the menu has closed; shared
    // ownership keeps the value alive for both, whichever ends last.
    auto choice = std::make_shared<std::optional<CleanupOption>>();
    QObject::connect(menu, &CommonPopupMenu::selected, menu, [choice](const QVariant& value) {
        *choice = static_cast<CleanupOption>(value.toInt());
    });
    menu_ = menu;
    menu->popupAt(anchor->mapToGlobal(QPoint(0, anchor->height())));
    QPointer<AskCleanupFlow> self(this);
    QPointer<CommonPopupMenu> guard(menu);
    // The menu reports its choice before it closes.
    while (guard && guard->isVisible()) {
        auto closed = qCoro(guard.data(), &CommonPopupMenu::closed);
        co_await closed;
    }
    // A closed menu waiting for its deletion is no longer open: the button may open another.
    if (self && self->menu_ == guard) {
        self->menu_ = nullptr;
    }
    if (guard) {
        // Deleted later and not at once, because this code may have been resumed from inside the
        // menu's own closed signal.
        guard->deleteLater();
    }
    co_return *choice;
}

QCoro::Task<std::optional<CleanupOption>> AskCleanupFlow::pickCleanupOptionMobile() {
    // Read before the sheet opens and captured by value, so the builder needs neither the flow nor
    // the container.
    const QList<CleanupOption> options = offeredOptions();
    ModalSheetOptions sheetOptions;
    sheetOptions.topCornerRadius = 20;
    QCoro::Task<QVariant> showing = AppSideSheet::modal(
        page_,
        [options](QWidget*) {
            auto* body = new QWidget;
            body->setObjectName(QStringLiteral("askCleanupPicker"));
            auto* column = new QVBoxLayout(body);
            column->setContentsMargins(8, 16, 8, 16);
            column->setSpacing(2);
            for (CleanupOption option : options) {
                auto* row = new CleanupOptionRow(
                    CleanupOptionLook::entryIcon(option), CleanupOptionLook::entryLabel(option),
                    [body, option] {
                        // Closes the route that holds the body; the int becomes the result that
                        // the awaited modal call returns.
                        Route::closeRouteOf(body, QVariant::fromValue(int(option)));
                    });
                row->setObjectName(QStringLiteral("cleanupRow_") +
                                   CleanupOptionLook::entryLabel(option));
                column->addWidget(row);
            }
            return body;
        },
        sheetOptions);
    const QVariant result = co_await showing;
    const std::optional<int> value = sheetResult<int>(result);
    // A sheet closed without an int result means that no row was tapped.
    if (!value) {
        co_return std::nullopt;
    }
    co_return static_cast<CleanupOption>(*value);
}

// The common end of the pop-up, sheet and page paths. The schedule sheet returns an option of its
// own, so from there on confirmed counts and not the option passed in. Example: week confirmed
// with no provider selected finds the slug, asks, sets the retention, shows the toast and stores
// week in cleanupOptionProvider.
QCoro::Task<void> AskCleanupFlow::continueCleanupFlow(CleanupOption option) {
    QPointer<AskCleanupFlow> self(this);
    QCoro::Task<std::optional<CleanupOption>> sheet = CleanupScheduleSideSheet::show(page_, option);
    const std::optional<CleanupOption> confirmed = co_await sheet;
    if (!self || !self->pageShown() || !confirmed) {
        co_return;
    }
    ProviderContainer& container = self->container_;
    // Read after the sheet has closed, so the provider selected at that moment decides. If there
    // is one, the session clean-up runs whatever option was confirmed, as schedules are not
    // offered for providers.
    if (const std::optional<QString> key = container.read(selectedAiProviderIdProvider).state()) {
        QCoro::Task<void> llm = self->runLlmCleanup(*key);
        co_await llm;
        co_return;
    }
    // The selected chat wins over the personal one. With no selected chat and a personal slug "p1"
    // the result is "p1"; with neither it is empty and the flow stops with a toast. value_or
    // replaces only an absent value, so a selected but empty slug does not fall back to the
    // personal chat.
    const QString slug =
        container.read(selectedChatProvider)
            .state()
            .value_or(container.read(personalChatSlugProvider).state().value_or(QString()));
    if (slug.isEmpty()) {
        AppToast::show(QString::fromLatin1(noConversation), {.isError = true});
        co_return;
    }
    QCoro::Task<bool> asking = self->confirmCleanupAction(*confirmed);
    const bool yes = co_await asking;
    if (!yes || !self || !self->pageShown()) {
        co_return;
    }
    // Shown only after the confirmation, so that the loading barrier does not cover the dialog.
    self->showFullscreenLoading();
    QCoro::Task<Result<bool>> running = self->runCleanupAction(*confirmed, slug);
    const Result<bool> result = co_await running;
    // Leaving here does not strand the loading route: if the flow was deleted during the call, its
    // destructor has queued the removal.
    if (!self || !self->pageShown()) {
        co_return;
    }
    // Comes before the result is examined, so both success and failure take away a barrier that
    // the user cannot dismiss.
    self->hideFullscreenLoading();
    if (result.isFailure()) {
        AppToast::show(result.error().value_or(QString()), {.isError = true});
        co_return;
    }
    AppToast::show(CleanupOptionLook::successToast(*confirmed), {.isSuccess = true});
    // Clearing now empties the cached messages of this slug and leaves the stored schedule alone.
    // A schedule does the reverse: it only changes the stored option, which the button's listener
    // turns into a new icon and name. Both come after success, so a failed call leaves the local
    // state as it was.
    if (*confirmed == CleanupOption::now) {
        MessageNotifier& notifier = container.read(messageListProvider(slug)).notifier();
        QCoro::Task<void> emptying = notifier.clearCachedAndEmpty();
        co_await emptying;
    } else {
        container.read(cleanupOptionProvider).set(*confirmed);
    }
}

QCoro::Task<bool> AskCleanupFlow::confirmCleanupAction(CleanupOption option) {
    CommonConfirmDialogOptions options;
    options.title = QStringLiteral("Are you sure to Cleanup Records?");
    options.titleColor = QColor::fromRgba(kCleanupFlowBrand);
    // The wording depends on the option, while the title and the button text are the same for all.
    options.message = CleanupOptionLook::confirmMessage(option);
    options.confirmText = QStringLiteral("Confirm");
    options.showCancel = false;
    options.confirmBgColor = QColor::fromRgba(kDanger);
    options.icon = new CommonSvg(QStringLiteral("assets/svgs/ai_assistance_chat_delete.svg"),
                                 CommonConfirmDialog::kIconSize, CommonConfirmDialog::kIconSize);
    QCoro::Task<bool> asking = showCommonConfirmDialog(page_, options);
    co_return co_await asking;
}

// Clearing now goes to one use case, an option with a day count to the other, and an option
// without one gives a Failure with neither being called. The slug is taken by value because a
// coroutine keeps such parameters in its frame, whereas a reference could dangle during the wait.
QCoro::Task<Result<bool>> AskCleanupFlow::runCleanupAction(CleanupOption option, QString slug) {
    if (option == CleanupOption::now) {
        // Held in this frame until the wait is over, which keeps the use case alive while its own
        // coroutine runs.
        std::shared_ptr<ClearMessagesNowUseCase> useCase =
            container_.read(clearMessagesNowUseCaseProvider);
        QCoro::Task<Result<bool>> call = useCase->call(slug);
        co_return co_await call;
    }
    if (const std::optional<int> days = CleanupOptionLook::retentionDays(option)) {
        std::shared_ptr<SetRetentionUseCase> useCase = container_.read(setRetentionUseCaseProvider);
        QCoro::Task<Result<bool>> call = useCase->call(slug, *days);
        co_return co_await call;
    }
    co_return Result<bool>(Failure{QString::fromLatin1(invalidOption)});
}

// Deletes one session or clears all of the provider's. Which of the two is settled once, before
// the dialog, so the question, the action and the final toast agree even if the selection changes
// while the dialog is open.
QCoro::Task<void> AskCleanupFlow::runLlmCleanup(QString providerKey) {
    QPointer<AskCleanupFlow> self(this);
    const std::optional<QString> session = container_.read(selectedLlmSessionProvider).state();
    // An absent or empty session id means all sessions; an id such as "s1" means that session
    // alone.
    const bool oneSession = session && !session->isEmpty();
    CommonConfirmDialogOptions options = oneSession ? LlmSessionActions::deleteSessionDialog(page_)
                                                    : LlmSessionActions::clearSessionsDialog(page_);
    QCoro::Task<bool> asking = showCommonConfirmDialog(page_, options);
    const bool yes = co_await asking;
    if (!yes || !self || !self->pageShown()) {
        co_return;
    }
    self->showFullscreenLoading();
    // The session is dereferenced only on the branch where oneSession has established that it
    // holds a value.
    QCoro::Task<Result<bool>> running =
        oneSession
            ? LlmSessionActions::deleteLlmSession(self->container_, self->page_, providerKey,
                                                  *session)
            : LlmSessionActions::clearLlmSessions(self->container_, self->page_, providerKey);
    const Result<bool> result = co_await running;
    if (!self || !self->pageShown()) {
        co_return;
    }
    self->hideFullscreenLoading();
    if (result.isFailure()) {
        AppToast::show(result.error().value_or(QString()), {.isError = true});
        co_return;
    }
    const AppLocalizations& l = AppLocalizations::orEnglish(self->page_);
    AppToast::show(oneSession ? l.askTexts().ask_session_deleted()
                              : l.askTexts().ask_all_sessions_cleared(),
                   {.isSuccess = true});
}

// Does nothing if a loading route is still held, so two overlays cannot stack up, or if no
// navigator is found; in that case the clean-up simply runs without an overlay.
void AskCleanupFlow::showFullscreenLoading() {
    if (loading_) {
        return;
    }
    Navigator* navigator = cleanupRootNavigator(page_);
    if (!navigator) {
        return;
    }
    auto* route = new DialogRoute(new CleanupLoadingBody, QStringLiteral("askFullscreenLoading"));
    route->setDismissible(false);
    route->setBarrierColor(QColor::fromRgba(kBarrier));
    // Back navigation asks the guard; only hideFullscreenLoading closes it.
    route->setPopGuard([] { return false; });
    // Stored before the push, so a call that arrives during it already finds the route and
    // returns.
    loading_ = route;
    navigator->push(route);
}

void AskCleanupFlow::hideFullscreenLoading() {
    if (loading_) {
        Route* route = loading_;
        // Cleared before the removal, so a call made while the route is being taken down finds
        // nothing left to do; the local pointer carries on the work.
        loading_.clear();
        if (Navigator* navigator = route->navigator()) {
            // Removed directly instead of popped, since the route's pop guard answers false.
            navigator->removeRoute(route);
        }
    }
}

bool AskCleanupFlow::showsFullscreenLoading() const {
    // Holding the route is not enough: its navigator may have taken it down while loading_ still
    // points to it.
    return loading_ && loading_->isActive();
}

// Shows a sheet with two entries and acts on the word it closes with: "behavior" runs the callback
// or opens the selector, and "cleanup" pushes the clean-up page. The close button passes neither
// word, so nothing follows.
QCoro::Task<void> AskCleanupFlow::showMobileOverflowSheet() {
    // What the sheet shows is read once, as it opens.
    const AsyncValue<std::optional<BotBehavior>> behavior = container_.read(botBehaviorProvider);
    // Stays empty while the behaviour is not loaded, absent, unnamed or named with blanks only;
    // the row then shows its standard label.
    QString name;
    if (behavior.hasValue() && behavior.value() && behavior.value()->name) {
        name = behavior.value()->name->trimmed();
    }
    const CleanupOption current = container_.read(cleanupOptionProvider).state();
    QPointer<AskCleanupFlow> self(this);
    ModalSheetOptions options;
    options.topCornerRadius = 20;
    options.backgroundColor = ThemeController::themeOf(page_).colorScheme.surface;
    QCoro::Task<QVariant> showing = AppSideSheet::modal(
        page_,
        [name, current](QWidget* sheet) {
            // Theme and texts are looked up from the sheet, so the builder captures plain values
            // only and does not reach for the page.
            const AppThemeData& theme = ThemeController::themeOf(sheet);
            const AppLocalizations& l = AppLocalizations::orEnglish(sheet);
            auto* body = new QWidget;
            body->setObjectName(QStringLiteral("askOverflowSheet"));
            auto* column = new QVBoxLayout(body);
            column->setContentsMargins(8, 8, 8, 20);
            column->setSpacing(2);
            auto* close =
                new CommonInkWell(new CommonSvg(QStringLiteral("assets/svgs/cross_icon.svg"), 20,
                                                20, theme.colorScheme.onSurface),
                                  [body] { Route::closeRouteOf(body); });
            close->setObjectName(QStringLiteral("overflowClose"));
            close->setBorderRadius(16);
            close->setPadding(QMargins(6, 6, 6, 6));
            column->addWidget(close, 0, Qt::AlignRight);
            auto* behaviorRow =
                new OverflowRow(new CommonSvg(QStringLiteral("assets/svgs/ai_head.svg"), 20, 20,
                                              appColors(sheet).brandText),
                                name.isEmpty() ? l.askTexts().ask_overflow_behavior() : name,
                                [body] { Route::closeRouteOf(body, QStringLiteral("behavior")); });
            behaviorRow->setObjectName(QStringLiteral("overflowBehavior"));
            column->addWidget(behaviorRow);
            const QColor red = QColor::fromRgba(kDanger);
            auto* cleanupRow = new OverflowRow(
                new CommonSvg(CleanupOptionLook::buttonIcon(current), 20, 20, red),
                l.askTexts().ask_delete(),
                [body] { Route::closeRouteOf(body, QStringLiteral("cleanup")); }, true);
            cleanupRow->setObjectName(QStringLiteral("overflowCleanup"));
            column->addWidget(cleanupRow);
            return body;
        },
        options);
    const QVariant chosen = co_await showing;
    if (!self || !self->pageShown()) {
        co_return;
    }
    if (chosen.toString() == QLatin1String("behavior")) {
        if (self->onOpenBehavior_) {
            self->onOpenBehavior_();
        } else {
            // Nothing has to follow the selector sheet, so its task is not awaited.
            QCoro::Task<void> sheet =
                BotBehaviorSelectorSideSheet::show(self->page_, self->container_);
        }
    } else if (chosen.toString() == QLatin1String("cleanup")) {
        self->openMobileCleanupPage();
    }
}

void AskCleanupFlow::openMobileCleanupPage() {
    // The nearest navigator is used here, while the history page goes onto the outermost one.
    Navigator* navigator = Navigator::of(page_);
    if (!navigator) {
        return;
    }
    QPointer<AskCleanupFlow> self(this);
    // The page calls this back with the confirmed option after closing itself. The flow is
    // captured through a QPointer because the assistant page, and the flow with it, may be gone by
    // then; the callback then does nothing.
    auto* page =
        new AskMobileCleanupPage(container_, [self](CleanupOption option) -> QCoro::Task<void> {
            if (self && self->pageShown()) {
                QCoro::Task<void> flow = self->continueCleanupFlow(option);
                co_await flow;
            }
        });
    navigator->push(new PageRoute(page, QStringLiteral("askMobileCleanup")));
}

void AskCleanupFlow::openMobileHistoryPage() {
    Navigator* navigator = cleanupRootNavigator(page_);
    if (!navigator) {
        return;
    }
    navigator->push(
        new PageRoute(new AskMobileHistoryPage(container_), QStringLiteral("askMobileHistory")));
}

} // namespace ask
