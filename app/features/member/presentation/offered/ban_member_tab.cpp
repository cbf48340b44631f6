/*
 * Lists the banned members of one conversation and lifts a ban after a confirmation. refresh()
 * reads the provider state afresh, filters it by the search text and hands the rows to present();
 * a change of the list, of the right to manage or of the outside-user status leads back to it.
 * Rows and members are tied by index: a row carries its place in shown_, and onHit() finds the
 * member to restore by that place.
 */
#include "features/member/presentation/offered/ban_member_tab.h"

#include "features/member/domain/entities/conversation_role.h"
#include "features/member/presentation/conversation_member_providers.h"
#include "features/member/presentation/widgets/member_empty_view.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/member_texts.h"

#include "framework/state/provider_container.h"

BanMemberTab::BanMemberTab(ProviderContainer& container, QString slug, QWidget* parent)
    : MemberSheetTab(container, std::move(slug), parent) {
    setObjectName(QStringLiteral("banMemberTab"));
    keepRowsWhileLoading_ = true;
    list_->setOnRetry([this] {
        container_.invalidate(
            conversationMembersProvider(ConversationMembersKey{slug_, MemberStatus::banned}));
    });
    // Generic because the three providers deliver different types; the value is ignored, since
    // refresh() reads all of them again.
    const auto again = [this](const auto&) { refresh(); };
    container_.listen(canManageConversationMembersProvider(slug_), this, again);
    container_.listen(isCurrentUserExternalProvider(slug_), this, again);
    container_.listen(
        conversationMembersProvider(ConversationMembersKey{slug_, MemberStatus::banned}), this,
        again);
    start();
    refresh();
}

BanMemberTab::~BanMemberTab() = default;

void BanMemberTab::refresh() {
    const AsyncValue<QList<ConversationMember>> value =
        container_
            .read(conversationMembersProvider(ConversationMembersKey{slug_, MemberStatus::banned}))
            .state();
    // Both conditions count: an outside user gets the rows without the restore action even when
    // allowed to manage members.
    const bool canRestore = container_.read(canManageConversationMembersProvider(slug_)) &&
                            !container_.read(isCurrentUserExternalProvider(slug_));
    const MemberActionsState actions = container_.read(memberActionsProvider(slug_)).state();
    const QString search = searchText();
    present<QList<ConversationMember>>(
        value,
        [this, search, canRestore, actions](const QList<ConversationMember>& members) {
            // The whole list is kept, not the matches, because source counts in it. With three
            // members and a search that matches the third alone, the single row has source 2 and
            // shown_[2] is that member.
            shown_ = members;
            QList<MemberSheetRow> rows;
            for (int i = 0; i < members.size(); ++i) {
                const ConversationMember& member = members[i];
                if (!matches(search, member.name, member.email)) {
                    continue;
                }
                MemberSheetRow row;
                row.kind = MemberSheetRow::Kind::banned;
                row.source = i;
                row.id = member.id;
                row.title = member.name;
                row.subtitle = ConversationRole::labelFor(member.conversationRole);
                row.photo = member.profile.value_or(QString());
                row.initials = member.initials();
                row.showRestore = canRestore;
                row.restoring = actions.loadingMemberId == member.id;
                rows.append(std::move(row));
            }
            return rows;
        },
        [this, search] { return new MemberEmptyView(!search.isEmpty(), std::nullopt); });
}

QCoro::Task<void> BanMemberTab::onHit(MemberSheetRow row, MemberSheetRow::Hit hit) {
    if (hit != MemberSheetRow::Hit::restore || row.source < 0 || row.source >= shown_.size()) {
        co_return;
    }
    // A copy, since a refresh while the question is open replaces shown_ and would leave a
    // reference dangling.
    const ConversationMember member = shown_[row.source];
    QPointer<BanMemberTab> self(this);
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    QCoro::Task<bool> asking =
        confirm(texts.memberTexts().member_restore_title(),
                texts.memberTexts().member_restore_message(member.name), texts.restore_action(),
                texts.cancel(), QStringLiteral("assets/svgs/member_restore_icon.svg"));
    const bool confirmed = co_await asking;
    // The tab may be destroyed while the question is open, so self is tested before container_ and
    // slug_ are used.
    if (!confirmed || !self) {
        co_return;
    }
    QCoro::Task<void> restoring =
        container_.read(memberActionsProvider(slug_)).unbanMember(member.id, member.participantId);
    co_await restoring;
}
