/*
 * Shared behaviour of one member tab: it follows the search text and the action state, builds the
 * painted row views and shows failures and confirmations. start connects the listeners, which call
 * refresh when the lowered search text or the action state changes. Taps travel from the row view
 * through the handler set in makeView to onHit. An error in the action state goes through
 * onActionsError to a dialog, whose OK button clears it again.
 */
#include "features/member/presentation/widgets/member_sheet_tab.h"

#include "common_widget/common_svg.h"
#include "common_widget/dialogs/common_confirm_dialog.h"
#include "common_widget/dialogs/common_info_dialog.h"
#include "common_widget/images/image_cache_provider.h"
#include "features/member/presentation/conversation_member_providers.h"
#include "l10n/app_localizations.h"
#include "l10n/app_localizations_ext.h"
#include "l10n/texts/member_texts.h"

#include "framework/state/provider_container.h"

#include <QVBoxLayout>

MemberSheetTab::MemberSheetTab(ProviderContainer& container, QString slug, QWidget* parent)
    : QWidget(parent), container_(container), slug_(std::move(slug)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    list_ = new AsyncValueWidget(this);
    list_->setObjectName(QStringLiteral("memberSheetTabList"));
    layout->addWidget(list_);
}

MemberSheetTab::~MemberSheetTab() = default;

// Separate from the constructor: keepRowsWhileLoading_ is read here, so it must have its value
// before this call.
void MemberSheetTab::start() {
    list_->setSkipLoadingOnRefresh(keepRowsWhileLoading_);
    container_.listen(
        memberSheetSearchProvider(slug_), this,
        [this](const MemberSheetSearchState& search) {
            const QString lowered = search.raw.toLower();
            // Text that differs only in case filters the same rows, so it causes no refresh.
            if (lowered != search_) {
                search_ = lowered;
                refresh();
            }
        },
        true);
    // Read before the listener is added, so an error already present counts as known and opens no
    // dialog.
    lastError_ = container_.read(memberActionsProvider(slug_)).state().error;
    container_.listen(memberActionsProvider(slug_), this, [this](const MemberActionsState& state) {
        onActionsError(state.error);
        refresh();
    });
}

QWidget* MemberSheetTab::emptyView() const {
    return empty_ && list_->content() == empty_ ? empty_.data() : nullptr;
}

// The search text must already be lower case, as start stores it; only the two fields are lowered
// here. An empty search matches everything, and "ann" finds "Joanna".
bool MemberSheetTab::matches(const QString& search, const QString& first, const QString& second) {
    return search.isEmpty() || first.toLower().contains(search) ||
           second.toLower().contains(search);
}

// The view is created without a parent, so the caller has to put it into a widget that takes
// ownership.
MemberSheetRowsView* MemberSheetTab::makeView(QList<MemberSheetRow> rows) {
    auto* view = new MemberSheetRowsView(container_.read(imageCacheProvider));
    QPointer<MemberSheetTab> self(this);
    view->setOnHit([self](const MemberSheetRow& row, MemberSheetRow::Hit hit) {
        if (self) {
            // QCoro tasks start at once and run on after the task object is dropped, so the tap
            // handler needn't wait.
            QCoro::Task<void> running = self->onHit(row, hit);
            Q_UNUSED(running);
        }
    });
    view->setRows(std::move(rows));
    view_ = view;
    return view;
}

// Runs the same handler as a tap but can be awaited until the action has finished.
QCoro::Task<void> MemberSheetTab::tap(const MemberSheetRow& row, MemberSheetRow::Hit hit) {
    QCoro::Task<void> running = onHit(row, hit);
    co_await running;
}

void MemberSheetTab::onActionsError(const std::optional<QString>& error) {
    const std::optional<QString> previous = lastError_;
    // Stored even when nothing is shown, so an error that arrives while the tab is hidden doesn't
    // pop up later. A repeated equal error stays silent; once the state has passed through no
    // error, the same message is shown again.
    lastError_ = error;
    if (!error || error == previous || !isVisible()) {
        return;
    }
    QCoro::Task<void> showing = showFailure(*error);
    Q_UNUSED(showing);
}

// The message is taken by value because the coroutine outlives the call in onActionsError that
// started it.
QCoro::Task<void> MemberSheetTab::showFailure(QString message) {
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    CommonInfoDialogOptions options;
    options.title = texts.memberTexts().member_sorry();
    options.message = AppLocalizationsExt::resolve_api_error(texts, message);
    options.isSuccess = false;
    options.icon = new CommonSvg(QStringLiteral("assets/svgs/cannot_create_chat_icon.svg"));
    QPointer<MemberSheetTab> self(this);
    options.onOk = [self](CommonInfoDialog* dialog) {
        dialog->closeWith(true);
        // The tab can be destroyed while the dialog is open, so it is checked before its members
        // are used.
        if (self) {
            self->container_.read(memberActionsProvider(self->slug_)).clearError();
        }
    };
    auto* dialog = new CommonInfoDialog(options);
    dialog->setObjectName(QStringLiteral("memberSheetFailure"));
    QCoro::Task<QVariant> shown = showCommonInfoDialog(this, dialog);
    co_await shown;
}

QCoro::Task<bool> MemberSheetTab::confirm(QString title, QString message, QString confirmText,
                                          QString cancelText, QString icon, int iconSize) {
    QPointer<MemberSheetTab> self(this);
    CommonConfirmDialogOptions options;
    options.title = std::move(title);
    options.message = std::move(message);
    options.confirmText = std::move(confirmText);
    options.cancelText = std::move(cancelText);
    options.icon = new CommonSvg(icon, iconSize, iconSize);
    QCoro::Task<bool> asking = showCommonConfirmDialog(this, options);
    const bool confirmed = co_await asking;
    // Also false when the tab was destroyed while the question was open, so a caller that gets
    // true can go on using the tab.
    co_return confirmed&& self;
}
