/*
 * Builds the company switcher sheet and runs the actions started from it: switching, cancelling a
 * registration and logging out. CompanySwitcherDialog::show puts a SwitcherBody in a side sheet or
 * a bottom sheet; the body listens to the company list, the current company and the cancel state,
 * and rebuilds its rows when one of them changes. Row taps and the logout button start free
 * coroutines that hold the body in a QPointer, because the sheet can close while a dialog is open.
 * A confirmed switch ends in switchCompanyWithFeedback, whereas a cancellation reports back
 * through the listened state.
 */
#include "features/company/presentation/company_switcher_dialog.h"

#include "common_widget/app_loading_indicator.h"
#include "common_widget/common_ink_well.h"
#include "common_widget/common_svg.h"
#include "common_widget/dialogs/blocking_progress_dialog.h"
#include "common_widget/dialogs/common_confirm_dialog.h"
#include "common_widget/dialogs/common_outlined_button.h"
#include "common_widget/images/common_cached_avatar.h"
#include "common_widget/views/disconnected_view.h"
#include "core/session/app_keys.h"
#include "features/auth/presentation/offered/auth_controller.h"
#include "features/auth/presentation/offered/logout_confirm.h"
#include "features/company/presentation/cancel_registration_notifier.h"
#include "features/company/presentation/current_company_providers.h"
#include "l10n/app_localizations.h"
#include "l10n/app_localizations_ext.h"
#include "l10n/texts/company_texts.h"
#include "shared/side_sheet/app_side_sheet.h"
#include "shared/theme/app_colors_x.h"
#include "shared/theme/app_semantic_colors.h"
#include "shared/theme/text_look.h"
#include "shared/theme/theme_controller.h"
#include "shared/toast/app_toast.h"
#include "utils/layout/screen_size_util.h"

#include "framework/navigation/navigator.h"
#include "framework/navigation/route.h"
#include "framework/state/provider_container.h"

#include <QEvent>
#include <QFrame>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

const QColor kDestructive = QColor::fromRgba(0xFFEF4444);
const QColor kDarkRed = QColor::fromRgba(0xFFB91C1C);
const QColor kGrey = QColor::fromRgba(0xFF9E9E9E);

// Falls back to the id only when the name is missing: no name with id "c7" gives "c7", but a name
// that is present and empty stays empty.
QString companyLabel(const Company& company) {
    return company.name.value_or(company.id.value_or(QString()));
}

// A company without an id matches nothing, not even another one without an id, so such a row is
// not marked as current.
bool sameId(const Company& company, const std::optional<Company>& other) {
    return other && company.id && other->id == company.id;
}

// One company of the switcher.
class SwitcherRow : public CommonInkWell {
public:
    SwitcherRow(ProviderContainer& container, const Company& company, bool isCurrent,
                bool isCancelling, std::function<void()> onTap, std::function<void()> onCancel) {
        setObjectName(QStringLiteral("companyRow"));
        setProperty("companyId", company.id.value_or(QString()));
        setProperty("isCurrent", isCurrent);
        setOnTap(std::move(onTap));
        const AppSemanticColors& colors = appColors(this);

        auto* content = new QWidget;
        auto* row = new QHBoxLayout(content);
        row->setContentsMargins(14, 12, 14, 12);
        row->setSpacing(12);

        auto* avatarBox = new QWidget;
        avatarBox->setFixedSize(24, 24);
        auto* avatar = new CommonCachedAvatar(container, company.profile.value_or(QString()), 12,
                                              QStringLiteral("?"), avatarBox);
        avatar->setBackgroundColor(QColor(Qt::transparent));
        avatar->setFallback(new CommonSvg(QStringLiteral("assets/svgs/apartment_icon.svg"), 20, 20,
                                          isCurrent ? colors.accent : kGrey));
        // The badge marks a row that can be switched to. It is a plain child of avatarBox, outside
        // any layout, so that it can overlap the avatar; being created later, it is stacked on
        // top. At 11 pixels wide from position 13 it ends at 24, flush with the box's bottom right
        // corner.
        if (!isCurrent) {
            auto* loop = new CommonSvg(QStringLiteral("assets/icons/lucide/refresh-cw.svg"), 11, 11,
                                       colors.accent, avatarBox);
            loop->setObjectName(QStringLiteral("switchBadge"));
            loop->move(13, 13);
        }
        row->addWidget(avatarBox);

        auto* name = new QLabel(companyLabel(company));
        name->setObjectName(QStringLiteral("companyName"));
        QFont font = name->font();
        font.setPointSizeF(14);
        font.setWeight(isCurrent ? QFont::Bold : QFont::Medium);
        name->setFont(font);
        if (isCurrent) {
            applyTextColor(name, AppTextColorRole::accent);
        }
        row->addWidget(name, 1);

        // The pill wins over the check mark. A current company whose registration can still be
        // cancelled shows the pill and is recognised by its bold accent name and the missing
        // switch badge.
        if (company.canCancelRegistration) {
            row->addWidget(cancelPill(isCancelling, std::move(onCancel)));
        } else if (isCurrent) {
            auto* check = new CommonSvg(QStringLiteral("assets/icons/lucide/circle-check.svg"), 18,
                                        18, colors.accent);
            check->setObjectName(QStringLiteral("currentCheck"));
            row->addWidget(check);
        }
        setChild(content);
    }

private:
    // Builds the pill in one of three states. With a callback it can be tapped and shows an x;
    // while this company is being cancelled it shows a spinner; with neither it is faded and
    // ignores the mouse.
    QWidget* cancelPill(bool isCancelling, std::function<void()> onCancel) {
        const AppLocalizations& texts = AppLocalizations::orEnglish(this);
        auto* content = new QFrame;
        content->setStyleSheet(QStringLiteral("QFrame{background:#FEE2E2;border:1px solid "
                                              "#FCA5A5;border-radius:10px;}"
                                              "QLabel{border:none;background:transparent;}"));
        auto* layout = new QHBoxLayout(content);
        layout->setContentsMargins(8, 3, 8, 3);
        layout->setSpacing(4);
        auto* label = new QLabel(texts.companyTexts().cancel_registration());
        QFont font = label->font();
        font.setPointSizeF(11);
        label->setFont(font);
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, kDarkRed);
        label->setPalette(palette);
        layout->addWidget(label);
        if (isCancelling) {
            auto* spinner = new AppLoadingIndicator(12, 1.5, kDarkRed);
            spinner->setObjectName(QStringLiteral("cancelSpinner"));
            layout->addWidget(spinner);
        } else {
            layout->addWidget(
                new CommonSvg(QStringLiteral("assets/icons/lucide/x.svg"), 12, 12, kDarkRed));
        }
        // Must be worked out before onCancel is moved into the ink well below, since a moved-from
        // std::function no longer tells whether it held a callback. A pill that is cancelling has
        // no callback but still counts as active, so it keeps full opacity.
        const bool active = static_cast<bool>(onCancel) || isCancelling;
        auto* pill = new CommonInkWell(content, std::move(onCancel));
        pill->setObjectName(QStringLiteral("cancelPill"));
        if (!active) {
            // Another company's cancellation is running: the tap reaches the row instead.
            auto* fade = new QGraphicsOpacityEffect(pill);
            fade->setOpacity(0.5);
            pill->setGraphicsEffect(fade);
            pill->setAttribute(Qt::WA_TransparentForMouseEvents);
        }
        return pill;
    }
};

// The company comes by value because the coroutine can outlive the row that started it: any
// rebuild of the list deletes the rows while the question is still open.
QCoro::Task<void> confirmAndSwitch(Company company, QPointer<QWidget> body,
                                   ProviderContainer* container) {
    Navigator* navigator = body ? Navigator::of(body) : nullptr;
    const std::optional<Company> current = container->read(currentCompanyProvider);
    // Tapping the current company just closes the sheet, without a question or a request.
    if (sameId(company, current)) {
        if (navigator) {
            navigator->pop();
        }
        co_return;
    }
    CommonConfirmDialogOptions options;
    options.title = QStringLiteral("Switch Company");
    options.message = QStringLiteral("Switch to \"%1\"?").arg(company.name.value_or(QString()));
    options.confirmText = QStringLiteral("Switch");
    options.cancelText = QStringLiteral("Cancel");
    options.icon = new CommonSvg(QStringLiteral("assets/svgs/confirm_ai.svg"), 96, 116);
    QCoro::Task<bool> asking = showCommonConfirmDialog(body, options);
    const bool confirmed = co_await asking;
    // The body is checked again after the wait, as the sheet may have been closed meanwhile; in
    // that case even a confirmed switch is dropped.
    if (!confirmed || !body) {
        co_return;
    }
    // Climbs to the outermost navigator, looking from each one's parent for the next. If the
    // sheet's navigator A sits inside B and nothing encloses B, root ends as B. The progress
    // dialog needs a host that is still there once the sheet is popped.
    QPointer<QWidget> root = Navigator::of(body);
    while (root && Navigator::of(root->parentWidget())) {
        root = Navigator::of(root->parentWidget());
    }
    // Popped only after root is known, because the search starts from the body and the body
    // belongs to the sheet being closed.
    if (Navigator* own = Navigator::of(body)) {
        own->pop();
    }
    // If root went away with the pop, the app-wide navigator takes its place as the host.
    QCoro::Task<void> switching = switchCompanyWithFeedback(
        company, root ? root.data() : navigatorKey.currentState(), *container);
    co_await switching;
}

// Asks first, then starts the cancellation by id, so a company with a missing or empty id is left
// alone before any dialog appears. The sheet stays open throughout and its rows show the progress.
QCoro::Task<void> confirmAndCancel(Company company, QPointer<QWidget> body,
                                   ProviderContainer* container) {
    if (!company.id || company.id->isEmpty() || !body) {
        co_return;
    }
    const AppLocalizations& texts = AppLocalizations::orEnglish(body);
    CommonConfirmDialogOptions options;
    options.title = texts.companyTexts().cancel_registration();
    options.message =
        texts.companyTexts().cancel_registration_confirm_message(company.name.value_or(QString()));
    options.confirmText = texts.confirm();
    options.cancelText = texts.cancel();
    options.titleColor = kDestructive;
    options.confirmBgColor = kDestructive;
    QCoro::Task<bool> asking = showCommonConfirmDialog(body, options);
    const bool confirmed = co_await asking;
    if (!confirmed || !body) {
        co_return;
    }
    // The returned bool is not used. The outcome reaches the user through onCancelState, which
    // listens to the same provider and shows the toasts.
    QCoro::Task<bool> cancelling =
        container->read(cancelRegistrationProvider).cancelRegistration(*company.id);
    co_await cancelling;
}

// The two sheet kinds differ in order. A bottom sheet closes first and the question is asked on
// the app-wide navigator; a side sheet stays open under the question and closes only once logout
// is confirmed, so declining returns the user to it.
QCoro::Task<void> logoutFromSwitcher(QPointer<QWidget> body, bool bottomSheet,
                                     ProviderContainer* container) {
    AuthController& auth = container->read(authControllerProvider);
    QPointer<QWidget> context = body;
    if (bottomSheet) {
        if (Navigator* navigator = body ? Navigator::of(body) : nullptr) {
            navigator->pop();
        }
        // The body goes with the popped sheet, so everything from here on needs a context outside
        // it. Without an app-wide navigator there is nowhere to ask and logout is not started.
        context = navigatorKey.currentState();
        if (!context) {
            co_return;
        }
    }
    QCoro::Task<bool> asking = showLogoutConfirm(context, *container);
    const bool confirmed = co_await asking;
    if (!confirmed || !context) {
        co_return;
    }
    // For a bottom sheet the context is already the app-wide navigator. For a side sheet the host
    // is picked before the pop below, while the context can still be used to look up its own
    // navigator as a fallback.
    QWidget* progressContext = context;
    if (!bottomSheet) {
        progressContext =
            navigatorKey.currentState() ? navigatorKey.currentState() : Navigator::of(context);
        if (Navigator* navigator = Navigator::of(context)) {
            navigator->pop();
        }
    }
    showBlockingProgressDialog(progressContext);
    QCoro::Task<void> logout = auth.logout();
    co_await logout;
}

// The sheet's content.
class SwitcherBody : public QWidget {
public:
    SwitcherBody(ProviderContainer& container, bool isBottomSheet)
        : container_(container), isBottomSheet_(isBottomSheet) {
        setObjectName(QStringLiteral("companySwitcher"));
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(20, 12, 20, 20);
        layout->setSpacing(8);
        // The bottom sheet gets a drag handle look, the side sheet a close button that pops its
        // navigator.
        if (isBottomSheet_) {
            auto* handle = new QFrame;
            handle->setFixedSize(40, 4);
            handle->setStyleSheet(
                QStringLiteral("background:#BDBDBD;border-radius:2px;border:none;"));
            layout->addWidget(handle, 0, Qt::AlignHCenter);
        } else {
            auto* close = new CommonInkWell(
                new CommonSvg(QStringLiteral("assets/icons/lucide/x.svg"), 22, 22), [this] {
                    if (Navigator* navigator = Navigator::of(this)) {
                        navigator->pop();
                    }
                });
            close->setObjectName(QStringLiteral("switcherClose"));
            layout->addWidget(close, 0, Qt::AlignRight);
        }
        title_ = new QLabel;
        QFont font = title_->font();
        font.setPointSizeF(20);
        font.setBold(true);
        title_->setFont(font);
        subtitle_ = new QLabel;
        subtitle_->setWordWrap(true);
        layout->addWidget(title_);
        layout->addWidget(subtitle_);

        listArea_ = new QWidget;
        listArea_->setObjectName(QStringLiteral("companyListArea"));
        // The layout installs itself on listArea_ through its parent argument. rebuildList casts
        // it back to QVBoxLayout without a check, so the type here and the cast there must change
        // together.
        new QVBoxLayout(listArea_);
        listArea_->layout()->setContentsMargins(0, 8, 0, 8);
        auto* scroll = new QScrollArea;
        // Lets the list area grow to the size of the viewport. Without it the area would keep its
        // own size hint, and the stretches added by rebuildList would have no spare height to
        // fill.
        scroll->setWidgetResizable(true);
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setWidget(listArea_);
        // The stretch factor gives the list all spare height, which keeps the logout button at the
        // bottom while long lists scroll.
        layout->addWidget(scroll, 1);

        logout_ = new CommonOutlinedButton;
        logout_->setObjectName(QStringLiteral("switcherLogout"));
        logout_->setBorderColor(kDestructive);
        logout_->setBorderWidth(1.5);
        logout_->setButtonHeight(50);
        // The task is dropped on purpose of the callback's void type: a QCoro coroutine starts
        // running at the call and goes on without its handle.
        logout_->setOnPressed([this] { logoutFromSwitcher(this, isBottomSheet_, &container_); });
        layout->addWidget(logout_);

        // Watching keeps the auto-dispose providers alive while the sheet is open.
        container_.listen(companyListProvider, this, [this] { rebuildList(); });
        container_.listen(currentCompanyProvider, this, [this] { rebuildList(); });
        container_.listen(cancelRegistrationProvider, this,
                          [this](const CancelRegistrationState& next) { onCancelState(next); });
        // Takes the present state as the baseline, so that an error or success left from before is
        // not taken for a new one at the next change. It has to precede retranslate, whose
        // rebuildList reads the cancelling id from it.
        lastCancel_ = container_.read(cancelRegistrationProvider).state();
        retranslate();
    }

protected:
    void changeEvent(QEvent* event) override {
        if (event->type() == QEvent::LanguageChange) {
            retranslate();
        }
        QWidget::changeEvent(event);
    }

private:
    // Sets every text of the sheet and doubles as the first fill at the end of the constructor, so
    // all the widgets it touches must exist by then. The rows hold translated text too, hence the
    // rebuild at the end.
    void retranslate() {
        const AppLocalizations& texts = AppLocalizations::orEnglish(this);
        title_->setText(texts.companyTexts().company_list_title());
        subtitle_->setText(texts.companyTexts().choose_company_to_continue());
        auto* content = new QWidget;
        auto* row = new QHBoxLayout(content);
        row->setContentsMargins(0, 0, 0, 0);
        row->addStretch();
        row->addWidget(
            new CommonSvg(QStringLiteral("assets/icons/lucide/log-out.svg"), 18, 18, kDestructive));
        auto* label = new QLabel(texts.logout());
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, kDestructive);
        label->setPalette(palette);
        row->addWidget(label);
        row->addStretch();
        logout_->setChild(content);
        rebuildList();
    }

    // Compares each state with the one before and shows a toast only on a change. An error that
    // stays the same over two updates is shown once, and so is a success that remains set.
    void onCancelState(const CancelRegistrationState& next) {
        const CancelRegistrationState previous = lastCancel_;
        // Stored before rebuildList runs, because the rows take their spinner and their faded
        // pills from lastCancel_.
        lastCancel_ = next;
        if (next.error && next.error != previous.error) {
            AppToast::show(AppLocalizationsExt::resolve_api_error(AppLocalizations::orEnglish(this),
                                                                  *next.error),
                           {.isError = true});
        }
        if (next.isSuccess && !previous.isSuccess) {
            AppToast::show(AppLocalizations::orEnglish(this)
                               .companyTexts()
                               .registration_cancelled_successfully(),
                           {.isSuccess = true});
        }
        rebuildList();
    }

    // Throws away the whole content and builds it again from the providers' present state. The
    // order of the cases matters: a remembered error comes first, then loading without a value,
    // then an empty list, then the rows.
    void rebuildList() {
        auto* layout = static_cast<QVBoxLayout*>(listArea_->layout());
        // takeAt hands over the layout item but not its widget, so both are released here;
        // stretches have no widget. Widgets go through deleteLater because a rebuild can start
        // from a callback of one of them, such as the retry of the disconnected view.
        while (QLayoutItem* item = layout->takeAt(0)) {
            if (QWidget* widget = item->widget()) {
                widget->deleteLater();
            }
            delete item;
        }
        const AsyncValue<QList<Company>>& list = container_.read(companyListProvider).state();
        // Remembers the error across a retry. After a failure, a state that is loading without a
        // value matches neither branch and lastError_ stays; it is cleared once a value is there
        // or loading has ended without an error.
        if (list.hasError()) {
            lastError_ = list.error();
        } else if (!list.isLoading() || list.hasValue()) {
            lastError_.reset();
        }
        // A retry after a lost connection keeps the disconnected view, spinning.
        if (lastError_) {
            const AsyncError error = *lastError_;
            if (DisconnectedView::matches(error)) {
                auto* view = new DisconnectedView(
                    [this] { container_.invalidate(companyListProvider); }, list.isLoading());
                view->setObjectName(QStringLiteral("companyListDisconnected"));
                layout->addWidget(view);
            } else if (list.isLoading()) {
                // Other errors give way to the plain spinner during a retry. No stretch follows,
                // so the indicator keeps the full height to centre in.
                layout->addWidget(AppLoadingIndicator::centered(35));
                return;
            } else {
                auto* text = new QLabel(error.message);
                text->setObjectName(QStringLiteral("companyListError"));
                text->setAlignment(Qt::AlignCenter);
                text->setWordWrap(true);
                QPalette palette = text->palette();
                palette.setColor(QPalette::WindowText, kDestructive);
                text->setPalette(palette);
                layout->addWidget(text);
            }
            layout->addStretch();
            return;
        }
        if (!list.hasValue()) {
            layout->addWidget(AppLoadingIndicator::centered(35));
            return;
        }
        const QList<Company>& companies = list.value();
        if (companies.isEmpty()) {
            auto* empty = new QLabel(QStringLiteral("No data"));
            empty->setObjectName(QStringLiteral("companyListEmpty"));
            empty->setAlignment(Qt::AlignCenter);
            layout->addWidget(empty);
            layout->addStretch();
            return;
        }
        const std::optional<Company> current = container_.read(currentCompanyProvider);
        const std::optional<QString> cancelling = lastCancel_.cancellingCompanyId;
        auto* frame = new QFrame;
        frame->setObjectName(QStringLiteral("companyRows"));
        frame->setFrameShape(QFrame::StyledPanel);
        auto* rows = new QVBoxLayout(frame);
        rows->setContentsMargins(0, 0, 0, 0);
        rows->setSpacing(0);
        for (int i = 0; i < companies.size(); ++i) {
            const Company company = companies[i];
            if (i > 0) {
                auto* line = new QFrame;
                line->setFrameShape(QFrame::HLine);
                line->setFixedHeight(1);
                rows->addWidget(line);
            }
            // The first test is needed because two empty optionals compare equal: with no
            // cancellation running, a company without an id would otherwise show the spinner.
            const bool isCancelling = cancelling && company.id == cancelling;
            // Stays empty while any cancellation runs, so only one can be started at a time. While
            // "b" is being cancelled, its row shows the spinner and a cancellable "a" shows the
            // faded pill.
            std::function<void()> onCancel;
            if (company.canCancelRegistration && !cancelling) {
                onCancel = [this, company] { confirmAndCancel(company, this, &container_); };
            }
            // The callbacks capture their own copy of the company, since the list they were built
            // from can be replaced before a tap.
            rows->addWidget(new SwitcherRow(
                container_, company, sameId(company, current), isCancelling,
                [this, company] { confirmAndSwitch(company, this, &container_); },
                std::move(onCancel)));
        }
        layout->addWidget(frame);
        layout->addStretch();
    }

    ProviderContainer& container_;
    bool isBottomSheet_;
    QLabel* title_;
    QLabel* subtitle_;
    QWidget* listArea_;
    CommonOutlinedButton* logout_;
    // The last cancel state seen: the baseline for the toasts and the source of the cancelling id
    // for the rows.
    CancelRegistrationState lastCancel_;
    // The error on display. It outlives the provider's error state until a retry has settled.
    std::optional<AsyncError> lastError_;
};

} // namespace

QCoro::Task<void> CompanySwitcherDialog::show(ProviderContainer& container, QWidget* context) {
    if (ScreenSizeUtil::isDesktopSize(context)) {
        RightSheetOptions options;
        options.sheetBorderRadius = 5;
        options.sheetColor = ThemeController::themeOf(context).colorScheme.surface;
        QCoro::Task<QVariant> sheet =
            AppSideSheet::right(context, new SwitcherBody(container, false), 400, options);
        co_await sheet;
        co_return;
    }
    ModalSheetOptions options;
    options.isScrollControlled = true;
    options.backgroundColor = ThemeController::themeOf(context).colorScheme.surface;
    options.topCornerRadius = 16;
    options.useSafeArea = true;
    ProviderContainer* containerPtr = &container;
    QCoro::Task<QVariant> sheet = AppSideSheet::modal(
        context,
        [containerPtr](QWidget* sheetWidget) -> QWidget* {
            auto* body = new SwitcherBody(*containerPtr, true);
            const QWidget* window = sheetWidget ? sheetWidget->window() : nullptr;
            if (window) {
                // The height is fixed once, when the sheet is built: a window 800 high gives 680.
                // The list scrolls inside it. Without a window the body keeps its natural height.
                body->setFixedHeight(qRound(window->height() * 0.85));
            }
            return body;
        },
        options);
    co_await sheet;
}

// Shared by callers that have already settled the question of whether to switch, as it asks
// nothing itself.
QCoro::Task<void> switchCompanyWithFeedback(Company company, QWidget* context,
                                            ProviderContainer& container) {
    CurrentCompanyNotifier& notifier = container.read(currentCompanyNotifierProvider);
    if (notifier.company() && notifier.company()->id == company.id) {
        co_return;
    }
    // Held as a QPointer because the route can be destroyed while the request is running.
    QPointer<Route> progress = showBlockingProgressDialog(context);
    const AppLocalizations& texts = AppLocalizations::orEnglish(context);
    QCoro::Task<Result<SwitchCompanyResult>> switching = notifier.switchCompanyAndReset(company);
    const Result<SwitchCompanyResult> result = co_await switching;
    if (const Failure* failure = result.failure()) {
        closeBlockingProgressDialog(progress);
        AppToast::show(AppLocalizationsExt::resolve_api_error(texts, failure->message),
                       {.isError = true});
    }
}
