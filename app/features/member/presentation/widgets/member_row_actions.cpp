/*
 * Decides which icons a member's row offers and carries out the one tapped. memberRowActions
 * derives a list of actions from the member, permissions and progress; the runner turns it into
 * buttons whose taps come back to run, which opens a side sheet or starts a coroutine. The
 * coroutines call the notifier of memberActionsProvider under an empty key, and the runner listens
 * to the same provider for errors. As the page can go away during a wait, they hold a guarded
 * pointer to the runner and check it before using its members again.
 */
#include "features/member/presentation/widgets/member_row_actions.h"

#include "common_widget/common_svg.h"
#include "common_widget/dialogs/common_confirm_dialog.h"
#include "common_widget/dialogs/common_info_dialog.h"
#include "common_widget/tables/hoverable_table_icon.h"
#include "features/member/presentation/conversation_member_providers.h"
#include "features/member/presentation/widgets/add_ai_behaviors_side_sheet.h"
#include "features/member/presentation/widgets/bot_assign_conversation_side_sheet.h"
#include "features/member/presentation/widgets/edit_member_profile_side_sheet.h"
#include "l10n/app_localizations.h"
#include "l10n/app_localizations_ext.h"
#include "l10n/texts/member_texts.h"
#include "shared/toast/app_toast.h"

#include "framework/state/provider_container.h"

#include <QHBoxLayout>
#include <QPointer>

namespace {

constexpr QRgb kRowActionBrand = 0xFF1D2AA6;
constexpr QRgb kRowActionRed = 0xFFEF4444;
constexpr QRgb kRowActionGreen = 0xFF4CAF50;
constexpr QRgb kRowActionIdle = 0xFFE2EAFF;

// Compares the role's slug; a member without a role does not count as an owner.
bool rowActionOwner(const CompanyMember& member) {
    return member.role && member.role->slug == QLatin1String("owner");
}

} // namespace

// Tests each action on its own and appends in display order. Without a bot given, an active member
// who is neither bot nor owner gets aiBehaviors and remove for the permissions user_gem_attach and
// remove_user. Once banned, the same member gets only restore, since aiBehaviors leaves out banned
// members.
QList<MemberRowAction> memberRowActions(const AppLocalizations& texts, const CompanyMember& member,
                                        const std::optional<CompanyBot>& bot,
                                        const QSet<QString>& permissions,
                                        const MemberRowProgress& progress) {
    // An absent status becomes an empty string and matches none of the three below, which leaves
    // aiBehaviors as the only action possible.
    const QString status = member.status.value_or(QString());
    const bool active = status == QLatin1String("active");
    const bool banned = status == QLatin1String("banned");
    const bool pending = status == QLatin1String("pending");
    const bool owner = rowActionOwner(member);
    const auto holds = [&permissions](const char* slug) {
        return permissions.contains(QString::fromLatin1(slug));
    };
    const QColor brand = QColor::fromRgba(kRowActionBrand);
    const QColor red = QColor::fromRgba(kRowActionRed);
    QList<MemberRowAction> actions;
    if (!member.isBot && !banned && holds("user_gem_attach")) {
        actions.append({MemberRowActionKind::aiBehaviors,
                        QStringLiteral("assets/svgs/brain_icon.svg"), brand,
                        member.gem ? texts.member_ai_update() : texts.member_ai_add()});
    }
    // One of the two permissions is enough to offer the sheet.
    if (!member.isBot && !owner && active &&
        (holds("edit_member_profile") || holds("user_role_assign"))) {
        actions.append({MemberRowActionKind::editProfile, QStringLiteral("assets/svgs/edit.svg"),
                        brand, texts.memberTexts().member_edit_profile()});
    }
    // Depends on a bot being passed in, not on member.isBot; run checks the same optional again
    // before it reads the id.
    if (bot && active && holds("attach_bot")) {
        actions.append({MemberRowActionKind::editBot, QStringLiteral("assets/svgs/edit.svg"), brand,
                        texts.memberTexts().bot_edit_title()});
    }
    // An empty optional is unequal to every id, so no row shows as busy while nothing is running.
    // The two invitation ids below are compared in the same way.
    const bool blocking = progress.loadingMemberId == member.id;
    // Remove and restore share one permission and one progress flag; the status picks between
    // them, so a row has at most one of the two.
    if (!member.isBot && !owner && active && holds("remove_user")) {
        actions.append({MemberRowActionKind::remove, QStringLiteral("assets/svgs/ban_icon.svg"),
                        red, texts.memberTexts().member_removed_tooltip(), blocking});
    } else if (!member.isBot && !owner && banned && holds("remove_user")) {
        actions.append({MemberRowActionKind::restore,
                        QStringLiteral("assets/svgs/refresh_icon.svg"),
                        QColor::fromRgba(kRowActionGreen), texts.restore_action(), blocking});
    }
    if (pending && holds("invite_user")) {
        actions.append({MemberRowActionKind::resend, QStringLiteral("assets/svgs/refresh_icon.svg"),
                        brand, texts.memberTexts().member_resend(),
                        progress.resendingInviteId == member.id});
    }
    // Has its own progress id, so cancelling an invitation marks this icon as loading and not the
    // resend icon beside it.
    if (pending && holds("remove_user")) {
        actions.append({MemberRowActionKind::cancelInvitation,
                        QStringLiteral("assets/svgs/cross_icon.svg"), red, texts.cancel(),
                        progress.cancellingInviteId == member.id});
    }
    return actions;
}

// The page is the QObject parent and takes the runner with it when destroyed. A guarded pointer
// that still finds the runner therefore also means that page_ is valid.
MemberRowActionRunner::MemberRowActionRunner(ProviderContainer& container, QWidget* page,
                                             std::function<void()> refreshLists)
    : QObject(page), container_(container), page_(page), refreshLists_(std::move(refreshLists)) {
    container_.listen(memberActionsProvider(QString()), this,
                      [this](const MemberActionsState& state) {
                          // The state also changes for progress, so only an error that differs
                          // from the last one seen opens a dialog. shownError_ follows every
                          // state, empty ones included: the sequence none, "x", "x", none, "x"
                          // opens two dialogs.
                          if (state.error && state.error != shownError_) {
                              // The Task object may be dropped at once: a QCoro coroutine starts
                              // when called and runs on after its Task is gone. The branches of
                              // run rely on the same.
                              QCoro::Task<void> showing = showFailure(*state.error);
                              Q_UNUSED(showing);
                          }
                          shownError_ = state.error;
                      });
}

QList<TableIconAction> MemberRowActionRunner::tableActions(const QList<MemberRowAction>& actions,
                                                           const CompanyMember& member,
                                                           const std::optional<CompanyBot>& bot) {
    QList<TableIconAction> buttons;
    QPointer<MemberRowActionRunner> self(this);
    for (const MemberRowAction& action : actions) {
        TableIconAction button;
        button.iconPath = action.iconPath;
        button.idleColor = QColor::fromRgba(kRowActionIdle);
        button.accentColor = action.color;
        button.tooltip = action.tooltip;
        button.isLoading = action.isLoading;
        const MemberRowActionKind kind = action.kind;
        // The closure copies member and bot, because the references end with this call and the tap
        // comes later. The copy is a snapshot, so newer data reaches a button only when its action
        // is set again.
        button.onTap = [self, kind, member, bot] {
            if (self) {
                self->run(kind, member, bot);
            }
        };
        buttons.append(button);
    }
    return buttons;
}

MemberActionRow::MemberActionRow(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("memberActionRow"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
}

// The icons form a pool that grows but does not shrink, with those in use at the front. Going from
// three actions to one keeps three icons and hides two; going on to two actions shows the second
// again and creates nothing.
void MemberActionRow::setActions(const QList<TableIconAction>& actions) {
    while (icons_.size() < actions.size()) {
        auto* icon = new HoverableTableIcon(actions.at(icons_.size()), this);
        layout()->addWidget(icon);
        icons_.append(icon);
    }
    for (qsizetype i = 0; i < icons_.size(); ++i) {
        HoverableTableIcon* icon = icons_.at(i);
        if (i < actions.size()) {
            icon->setAction(actions.at(i));
        }
        // A hidden button takes no room: the others stay 6 px apart.
        if (icon->isHidden() != (i >= actions.size())) {
            icon->setVisible(i < actions.size());
        }
    }
    // buttons() cuts the pool to this count, so it has to be updated with each refill.
    shown_ = actions.size();
    if (actions.isEmpty()) {
        // The parent test matters because show on a widget without a parent would open it as a
        // window of its own. An explicit hide above is also what keeps MemberListCard::setActions
        // from showing an empty row.
        hide();
    } else if (parentWidget() && isHidden()) {
        // A row without a parent yet is shown with its card.
        show();
    }
}

MemberActionRow* MemberRowActionRunner::actionRow(const QList<MemberRowAction>& actions,
                                                  const CompanyMember& member,
                                                  const std::optional<CompanyBot>& bot) {
    if (actions.isEmpty()) {
        return nullptr;
    }
    // Created without a parent, so the caller owns the row until it passes it on, for example to
    // MemberListCard::setActions, which makes it a child of the card.
    auto* row = new MemberActionRow();
    row->setActions(tableActions(actions, member, bot));
    return row;
}

// Unlike actionRow, this accepts an empty list: the row then hides itself and keeps its buttons
// for the next refill.
void MemberRowActionRunner::refillActionRow(MemberActionRow& row,
                                            const QList<MemberRowAction>& actions,
                                            const CompanyMember& member,
                                            const std::optional<CompanyBot>& bot) {
    row.setActions(tableActions(actions, member, bot));
}

// Returns without waiting for the sheet, dialog or request it starts, so the outcome reaches the
// user through the coroutines, refreshLists_ and the provider's state.
void MemberRowActionRunner::run(MemberRowActionKind kind, const CompanyMember& member,
                                const std::optional<CompanyBot>& bot) {
    switch (kind) {
    case MemberRowActionKind::aiBehaviors: {
        QCoro::Task<void> opening =
            AddAiBehaviorsSideSheet::show(page_, container_, member.gem, member, refreshLists_);
        Q_UNUSED(opening);
        return;
    }
    case MemberRowActionKind::editProfile: {
        QCoro::Task<void> opening =
            EditMemberProfileSideSheet::show(page_, container_, member, refreshLists_);
        Q_UNUSED(opening);
        return;
    }
    case MemberRowActionKind::editBot:
        // A tap that was built without a bot does nothing.
        if (bot) {
            QCoro::Task<void> opening =
                BotAssignConversationSideSheet::show(page_, container_, bot->id);
            Q_UNUSED(opening);
        }
        return;
    case MemberRowActionKind::remove:
    case MemberRowActionKind::restore: {
        QCoro::Task<void> confirming = confirmBlock(member, kind == MemberRowActionKind::restore);
        Q_UNUSED(confirming);
        return;
    }
    case MemberRowActionKind::resend: {
        QCoro::Task<void> resending = resend(member);
        Q_UNUSED(resending);
        return;
    }
    case MemberRowActionKind::cancelInvitation: {
        QCoro::Task<void> cancelling = cancelInvitation(member);
        Q_UNUSED(cancelling);
        return;
    }
    }
}

// The member is taken by value because the coroutine outlives the call. The button closure it
// comes from can be replaced by a refill while the dialog is open, and a reference would then
// dangle. The same holds for the coroutines below.
QCoro::Task<void> MemberRowActionRunner::confirmBlock(CompanyMember member, bool restore) {
    QPointer<MemberRowActionRunner> self(this);
    const AppLocalizations& texts = AppLocalizations::orEnglish(page_);
    CommonConfirmDialogOptions options;
    options.title = restore ? texts.memberTexts().member_restore_title()
                            : texts.memberTexts().member_remove_title();
    options.message = restore ? texts.memberTexts().member_restore_message(member.name)
                              : texts.memberTexts().member_remove_message(member.name);
    options.confirmText = restore ? texts.restore_action() : texts.memberTexts().bot_remove();
    options.cancelText = texts.cancel();
    options.icon = new CommonSvg(restore ? QStringLiteral("assets/svgs/member_restore_icon.svg")
                                         : QStringLiteral("assets/svgs/member_ban_icon.svg"),
                                 120, 120);
    QCoro::Task<bool> asking = showCommonConfirmDialog(page_, options);
    const bool confirmed = co_await asking;
    // Has to come before container_ is touched: self is null when the runner was destroyed with
    // its page while the dialog was open.
    if (!confirmed || !self) {
        co_return;
    }
    MemberActionsNotifier& actions = container_.read(memberActionsProvider(QString()));
    // Not awaited: the row shows its progress and the lists follow the outcome.
    QCoro::Task<void> changing =
        restore ? actions.unblockCompanyMember(member.id) : actions.blockCompanyMember(member.id);
    Q_UNUSED(changing);
}

QCoro::Task<void> MemberRowActionRunner::resend(CompanyMember member) {
    const QString email = member.email.value_or(QString());
    // The request needs an address, so a member without one ends here quietly, with no toast and
    // no dialog.
    if (email.isEmpty()) {
        co_return;
    }
    QPointer<MemberRowActionRunner> self(this);
    QCoro::Task<bool> sending =
        container_.read(memberActionsProvider(QString())).resendInvitation(email, member.id);
    const bool sent = co_await sending;
    // Only success is reported here; errors are shown by the listener set up in the constructor.
    if (sent && self) {
        AppToast::show(AppLocalizations::orEnglish(page_).memberTexts().member_invitation_resent(),
                       {.isSuccess = true});
    }
}

QCoro::Task<void> MemberRowActionRunner::cancelInvitation(CompanyMember member) {
    const QString email = member.email.value_or(QString());
    if (email.isEmpty()) {
        co_return;
    }
    // Checked after each of the two waits: after the dialog before container_ is read, and after
    // the request before page_ is used for the toast.
    QPointer<MemberRowActionRunner> self(this);
    const AppLocalizations& texts = AppLocalizations::orEnglish(page_);
    CommonConfirmDialogOptions options;
    options.title = texts.memberTexts().member_cancel_invitation_title();
    options.message = texts.memberTexts().member_cancel_invitation_message(member.name);
    options.confirmText = texts.confirm();
    options.cancelText = texts.back();
    options.icon = new CommonSvg(QStringLiteral("assets/svgs/member_ban_icon.svg"), 120, 120);
    QCoro::Task<bool> asking = showCommonConfirmDialog(page_, options);
    const bool confirmed = co_await asking;
    if (!confirmed || !self) {
        co_return;
    }
    QCoro::Task<bool> cancelling =
        container_.read(memberActionsProvider(QString())).cancelInvitation(email, member.id);
    const bool cancelled = co_await cancelling;
    if (cancelled && self) {
        AppToast::show(
            AppLocalizations::orEnglish(page_).memberTexts().member_invitation_cancelled(),
            {.isSuccess = true});
    }
}

// The message is a copy, as the state it came from can change while the dialog is open.
QCoro::Task<void> MemberRowActionRunner::showFailure(QString message) {
    const AppLocalizations& texts = AppLocalizations::orEnglish(page_);
    CommonInfoDialogOptions options;
    options.title = texts.memberTexts().member_sorry();
    options.message = AppLocalizationsExt::resolve_api_error(texts, message);
    options.isSuccess = false;
    QPointer<MemberRowActionRunner> self(this);
    // The lambda needs this to reach container_, but uses it only after self has shown that the
    // runner still exists. The dialog closes in either case.
    options.onOk = [self, this](CommonInfoDialog* dialog) {
        dialog->closeWith(true);
        if (self) {
            container_.read(memberActionsProvider(QString())).clearError();
        }
    };
    auto* dialog = new CommonInfoDialog(options);
    dialog->setObjectName(QStringLiteral("memberActionFailure"));
    QCoro::Task<QVariant> shown = showCommonInfoDialog(page_, dialog);
    co_await shown;
}
