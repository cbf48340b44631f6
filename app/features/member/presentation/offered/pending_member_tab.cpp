/*
 * Turns the combined pending data into rows and carries out resend and cancel for a clicked row.
 * refresh() reads the data, the user's rights and the progress state, and its data callback stores
 * the data in shown_ as it builds the rows, so each row's source number points into the lists it
 * was made from. A click comes in through onHit(), and pendingTargetOf() turns source back into an
 * e-mail and kind for the request. The tab may be destroyed while a request runs, so both actions
 * check a QPointer after waiting.
 */
#include "features/member/presentation/offered/pending_member_tab.h"

#include "common_widget/delta_content/delta_content_providers.h"
#include "features/member/presentation/widgets/member_empty_view.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/member_texts.h"
#include "shared/toast/app_toast.h"

#include "framework/state/provider_container.h"

PendingMemberTab::PendingMemberTab(ProviderContainer& container, QString slug,
                                   bool isExternalEnabled, QWidget* parent)
    : MemberSheetTab(container, std::move(slug), parent), isExternalEnabled_(isExternalEnabled) {
    setObjectName(QStringLiteral("pendingMemberTab"));
    keepRowsWhileLoading_ = true;
    // The tab shows the two lists as one value, so a retry drops both instead of finding out which
    // one failed.
    list_->setOnRetry([this] {
        container_.invalidate(
            conversationMembersProvider(ConversationMembersKey{slug_, MemberStatus::pending}));
        container_.invalidate(externalInvitationsProvider(slug_));
    });
    // The reported value is ignored: refresh() reads every input again, so rows are not built from
    // a mix of new data and old rights.
    const auto again = [this](const auto&) { refresh(); };
    container_.listen(canManageConversationMembersProvider(slug_), this, again);
    container_.listen(isCurrentUserExternalProvider(slug_), this, again);
    container_.listen(signedInUserIdProvider, this, again);
    container_.listen(pendingTabDataProvider(PendingTabKey{isExternalEnabled_, slug_}), this,
                      again);
    start();
    refresh();
}

PendingMemberTab::~PendingMemberTab() = default;

// Works from its arguments alone. The row's source is one numbering over both lists, taken before
// the search filter, so hidden rows do not shift the numbers of those that stay.
QList<MemberSheetRow> PendingMemberTab::buildRows(const PendingTabData& data, const QString& search,
                                                  const Rules& rules,
                                                  const MemberActionsState& actions,
                                                  const QString& externalUser) {
    QList<MemberSheetRow> members;
    for (int i = 0; i < data.members.size(); ++i) {
        const ConversationMember& member = data.members[i];
        if (!matches(search, member.name, member.email)) {
            continue;
        }
        MemberSheetRow row;
        row.kind = MemberSheetRow::Kind::pending;
        row.source = i;
        row.id = member.id;
        row.title = member.name;
        row.subtitle = member.email;
        row.photo = member.profile.value_or(QString());
        row.initials = member.initials();
        // An outside user gets no controls on a member invitation, even with the right to manage.
        row.canAct = rules.canManage && !rules.isExternalHere;
        row.resending = actions.resendingInviteId == member.id;
        row.cancelling = actions.cancellingInviteId == member.id;
        members.append(std::move(row));
    }
    QList<MemberSheetRow> external;
    const int offset = int(data.members.size());
    for (int i = 0; i < data.externalInvitations.size(); ++i) {
        const ExternalInvitation& invitation = data.externalInvitations[i];
        if (!matches(search, invitation.email, invitation.name)) {
            continue;
        }
        MemberSheetRow row;
        row.kind = MemberSheetRow::Kind::pending;
        // Invitations are numbered on from the members: with 3 members, the second invitation (i =
        // 1) gets source 4.
        row.source = offset + i;
        row.id = invitation.id;
        row.title = invitation.email;
        row.subtitle = externalUser;
        row.photo = invitation.profile.value_or(QString());
        row.initials = invitation.initials();
        // An outside user acts only on the invitations they sent.
        const bool sentBySelf = !invitation.invitedById.isEmpty() && rules.selfId &&
                                *rules.selfId == invitation.invitedById;
        // Without canManage nobody acts. With it, an inside user acts on every invitation, an
        // outside user only where selfId equals a non-empty invitedById, so two empty ids do not
        // count as a match.
        row.canAct = rules.canManage && (!rules.isExternalHere || sentBySelf);
        row.resending = actions.resendingInviteId == invitation.id;
        row.cancelling = actions.cancellingInviteId == invitation.id;
        external.append(std::move(row));
    }
    // Tested on the filtered lists, so a search that empties one side leaves no divider at the
    // edge.
    if (!members.isEmpty() && !external.isEmpty()) {
        MemberSheetRow divider;
        divider.kind = MemberSheetRow::Kind::divider;
        members.append(std::move(divider));
    }
    members.append(std::move(external));
    return members;
}

void PendingMemberTab::refresh() {
    const AsyncValue<PendingTabData> value =
        container_.read(pendingTabDataProvider(PendingTabKey{isExternalEnabled_, slug_}));
    Rules rules;
    rules.canManage = container_.read(canManageConversationMembersProvider(slug_));
    rules.isExternalHere = container_.read(isCurrentUserExternalProvider(slug_));
    rules.selfId = container_.read(signedInUserIdProvider);
    const MemberActionsState actions = container_.read(memberActionsProvider(slug_)).state();
    const QString search = searchText();
    const QString externalUser =
        AppLocalizations::orEnglish(this).memberTexts().member_external_user();
    present<PendingTabData>(
        value,
        [this, search, rules, actions, externalUser](const PendingTabData& data) {
            // Must be replaced together with the rows, since row.source is an index into it. Rows
            // from newer data than shown_ would send a click to the wrong invitation.
            shown_ = data;
            return buildRows(data, search, rules, actions, externalUser);
        },
        [this, search] { return new MemberEmptyView(!search.isEmpty(), std::nullopt); });
}

// Hits other than resend and cancel are ignored.
QCoro::Task<void> PendingMemberTab::onHit(MemberSheetRow row, MemberSheetRow::Hit hit) {
    if (hit == MemberSheetRow::Hit::resend) {
        QCoro::Task<void> sending = resend(std::move(row));
        co_await sending;
    } else if (hit == MemberSheetRow::Hit::cancel) {
        QCoro::Task<void> cancelling = cancel(std::move(row));
        co_await cancelling;
    }
}

namespace {

// What a request needs besides the row's id; isExternal tells the two kinds of invitation apart.
struct PendingTarget {
    QString email;
    bool isExternal = false;
};

// The e-mail and kind behind a pending row; none for a member row without an address.
std::optional<PendingTarget> pendingTargetOf(const PendingTabData& data,
                                             const MemberSheetRow& row) {
    const int members = int(data.members.size());
    if (row.source >= 0 && row.source < members) {
        const QString email = data.members[row.source].email;
        if (email.isEmpty()) {
            return std::nullopt;
        }
        return PendingTarget{email, false};
    }
    // Undoes the offset from buildRows(): with 3 members, source 4 gives invitation 1. A negative
    // source stays negative here and ends as no target.
    const int external = row.source - members;
    if (external >= 0 && external < data.externalInvitations.size()) {
        return PendingTarget{data.externalInvitations[external].email, true};
    }
    return std::nullopt;
}

} // namespace

QCoro::Task<void> PendingMemberTab::resend(MemberSheetRow row) {
    // Resolved into a copy before the first wait, because a refresh during the request can replace
    // shown_.
    const std::optional<PendingTarget> target = pendingTargetOf(shown_, row);
    if (!target) {
        co_return;
    }
    QPointer<PendingMemberTab> self(this);
    QCoro::Task<bool> sending =
        container_.read(memberActionsProvider(slug_))
            .resendConversationInvite(target->email, target->isExternal, row.id);
    const bool sent = co_await sending;
    // A false result shows no toast here.
    if (sent && self) {
        AppToast::show(AppLocalizations::orEnglish(this).memberTexts().member_invitation_resent(),
                       {.isSuccess = true});
    }
}

// Asks for confirmation first. The target is fixed before the dialog opens, so a refresh behind it
// does not change which invitation is cancelled.
QCoro::Task<void> PendingMemberTab::cancel(MemberSheetRow row) {
    const std::optional<PendingTarget> target = pendingTargetOf(shown_, row);
    if (!target) {
        co_return;
    }
    QPointer<PendingMemberTab> self(this);
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    QCoro::Task<bool> asking =
        confirm(texts.memberTexts().member_cancel_invitation_title(),
                texts.memberTexts().member_cancel_invitation_message(row.title), texts.confirm(),
                texts.back(), QStringLiteral("assets/svgs/member_ban_icon.svg"));
    const bool confirmed = co_await asking;
    // The tab can be gone by the time the dialog is answered, so self is tested before any member
    // is used again.
    if (!confirmed || !self) {
        co_return;
    }
    QCoro::Task<bool> cancelling =
        container_.read(memberActionsProvider(slug_))
            .cancelConversationInvite(target->email, target->isExternal, row.id);
    const bool cancelled = co_await cancelling;
    if (cancelled && self) {
        AppToast::show(
            AppLocalizations::orEnglish(this).memberTexts().member_invitation_cancelled(),
            {.isSuccess = true});
    }
}
