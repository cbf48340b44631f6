/*
 * Lists the active members under their conversation roles and carries out what is tapped on a row.
 * Provider changes lead to refresh(), which reads the list, the permissions and the running
 * actions afresh and passes them to buildRows() as plain values. The same pass stores the list in
 * shown_, and onHit() uses a row's source as an index into it, so rows and shown_ have to come
 * from one list. Removing a member or changing a role asks for confirmation before the actions
 * notifier is called.
 */
#include "features/member/presentation/offered/members_tab.h"

#include "common_widget/delta_content/delta_content_providers.h"
#include "common_widget/permission/current_permissions_provider.h"
#include "features/member/domain/entities/conversation_role.h"
#include "features/member/presentation/conversation_member_providers.h"
#include "features/member/presentation/profile_card_providers.h"
#include "features/member/presentation/widgets/conversation_role_picker_dialog.h"
#include "features/member/presentation/widgets/member_empty_view.h"
#include "features/role_permission/domain/entities/system_role_type.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/member_texts.h"

#include "framework/state/provider_container.h"

namespace {

// The constructor listens under these two keys and refresh() reads under them, so both places have
// to use the same constants.
const QString kMembersTabAssignRole = QStringLiteral("user_role_assign");
const QString kMembersTabRemoveUser = QStringLiteral("remove_user");

} // namespace

// isBaseConversation affects two things: whether the remove button needs the right to manage the
// conversation, and whether removing blocks the person in the company or bans them from the
// conversation.
MembersTab::MembersTab(ProviderContainer& container, QString slug, bool isBaseConversation,
                       bool isExternalEnabled, QWidget* parent)
    : MemberSheetTab(container, std::move(slug), parent), isBaseConversation_(isBaseConversation),
      isExternalEnabled_(isExternalEnabled) {
    setObjectName(QStringLiteral("membersTab"));
    list_->setOnRetry([this] {
        // Invalidates the same key that is listened to below, so the outcome of the retry comes
        // back through refresh().
        container_.invalidate(
            conversationMembersProvider(ConversationMembersKey{slug_, MemberStatus::active}));
    });
    // The new value is ignored because refresh() reads everything again; the generic parameter
    // lets one callback serve providers of different types.
    const auto again = [this](const auto&) { refresh(); };
    container_.listen(canManageConversationMembersProvider(slug_), this, again);
    container_.listen(hasPermissionProvider(kMembersTabAssignRole), this, again);
    container_.listen(hasPermissionProvider(kMembersTabRemoveUser), this, again);
    container_.listen(signedInUserIdProvider, this, again);
    container_.listen(
        conversationMembersProvider(ConversationMembersKey{slug_, MemberStatus::active}), this,
        again);
    start();
    refresh();
}

MembersTab::~MembersTab() = default;

// Picks the text in three steps: the external user's text passed in, the name of a known system
// role, or else the key itself, so an unknown role still shows something.
QString MembersTab::companyRoleText(const QString& systemRole, const QString& externalUser) {
    if (systemRole == QLatin1String("external_user")) {
        return externalUser;
    }
    if (const std::optional<SystemRoleType> type = SystemRoleType::fromKey(systemRole)) {
        return type->name;
    }
    return systemRole;
}

// Being owner on either side is enough: a system role of "Owner" counts, in any letter case, even
// when the conversation role is a lesser one.
bool MembersTab::isOwner(const ConversationMember& member) {
    return member.systemRole.toLower() == QLatin1String("owner") ||
           ConversationRole::fromKey(member.conversationRole) == ConversationRole::owner;
}

// Puts out each group as a header followed by its members in list order. Members with roles A, B,
// A give "A (2)" with sources 0 and 2, then "B (1)" with source 1, where A and B stand for the
// role labels.
QList<MemberSheetRow> MembersTab::buildRows(const QList<ConversationMember>& members,
                                            const QString& search, const MemberRowRules& rules,
                                            const MemberActionsState& actions,
                                            const QString& externalUser) {
    // Groups keyed by the role exactly as sent, in order of first appearance.
    QList<QString> order;
    // A QHash has no fixed iteration order, so the sequence of the headers is kept in the separate
    // list.
    QHash<QString, QList<int>> groups;
    for (int i = 0; i < members.size(); ++i) {
        const ConversationMember& member = members[i];
        // Filtering comes before grouping, so a role without a match gets no header and the number
        // in a header counts matches, not all members of the role.
        if (!matches(search, member.name, member.email)) {
            continue;
        }
        auto found = groups.find(member.conversationRole);
        if (found == groups.end()) {
            order.append(member.conversationRole);
            found = groups.insert(member.conversationRole, {});
        }
        // Stores the position in the full list, not among the matches, because it becomes the
        // row's source.
        found->append(i);
    }
    QList<MemberSheetRow> rows;
    // An upper bound: every member plus one header per group; a search can only make the member
    // rows fewer.
    rows.reserve(members.size() + order.size());
    for (const QString& role : order) {
        const QList<int>& indices = groups[role];
        MemberSheetRow header;
        header.kind = MemberSheetRow::Kind::header;
        header.title = ConversationRole::labelFor(role) + QStringLiteral(" (") +
                       QString::number(indices.size()) + QLatin1Char(')');
        header.id = role;
        rows.append(std::move(header));
        const QString badge = ConversationRole::labelFor(role);
        for (int i : indices) {
            const ConversationMember& member = members[i];
            MemberSheetRow row;
            row.kind = MemberSheetRow::Kind::member;
            row.source = i;
            row.id = member.id;
            row.title = member.name;
            row.subtitle = companyRoleText(member.systemRole, externalUser);
            row.photo = member.profile.value_or(QString());
            row.initials = member.initials();
            row.badge = badge;
            // Only the company owner is excluded here, unlike in showRemove below. A conversation
            // owner with another system role can therefore have a tappable badge but no remove
            // button.
            row.badgeTappable = member.systemRole.toLower() != QLatin1String("owner") &&
                                rules.canManage && rules.canAssignRoles;
            row.roleChanging = actions.changingRoleMemberId == member.id;
            // canRemove is needed in both kinds of conversation, while canManage matters only
            // outside the base conversation. With canManage false and canRemove true, a non-owner
            // can be removed in the base conversation but not elsewhere.
            row.showRemove = !isOwner(member) && (rules.isBaseConversation || rules.canManage) &&
                             rules.canRemove;
            row.removing = actions.loadingMemberId == member.id;
            // Hides the button on the user's own row, which needs a known selfId; without one, the
            // role's rule alone decides. A role missing from chatByRole counts as not allowed.
            row.showChat = (!rules.selfId || *rules.selfId != member.id) &&
                           rules.chatByRole.value(member.systemRole, false);
            row.creatingChat = actions.creatingChatMemberId == member.id;
            rows.append(std::move(row));
        }
    }
    return rows;
}

// Adds one listener per distinct system role. The set keeps repeated refreshes from adding further
// listeners for a role already seen.
void MembersTab::watchChatRoles(const QList<ConversationMember>& members) {
    for (const ConversationMember& member : members) {
        if (watchedRoles_.contains(member.systemRole)) {
            continue;
        }
        watchedRoles_.insert(member.systemRole);
        container_.listen(showDirectChatProvider(DirectChatGateKey{isExternalEnabled_, QString(),
                                                                   member.systemRole, slug_}),
                          this, [this](bool) { refresh(); });
    }
}

// Builds everything from current provider state at each call, so it can be called from any
// listener and in any order.
void MembersTab::refresh() {
    const AsyncValue<QList<ConversationMember>> value =
        container_
            .read(conversationMembersProvider(ConversationMembersKey{slug_, MemberStatus::active}))
            .state();
    // Has to run before chatByRole is filled from watchedRoles_. Otherwise a role seen for the
    // first time would be missing from the map, and its chat buttons would stay hidden until
    // another refresh.
    if (value.hasValue()) {
        watchChatRoles(value.value());
    }
    MemberRowRules rules;
    rules.isBaseConversation = isBaseConversation_;
    rules.canManage = container_.read(canManageConversationMembersProvider(slug_));
    rules.canAssignRoles = container_.read(hasPermissionProvider(kMembersTabAssignRole));
    rules.canRemove = container_.read(hasPermissionProvider(kMembersTabRemoveUser));
    rules.selfId = container_.read(signedInUserIdProvider);
    // The answer depends on the role and not on the person, so 50 members with 3 system roles take
    // 3 reads.
    for (const QString& role : std::as_const(watchedRoles_)) {
        rules.chatByRole.insert(role, container_.read(showDirectChatProvider(DirectChatGateKey{
                                          isExternalEnabled_, QString(), role, slug_})));
    }
    const MemberActionsState actions = container_.read(memberActionsProvider(slug_)).state();
    const QString search = searchText();
    const QString externalUser =
        AppLocalizations::orEnglish(this).memberTexts().member_external_user();
    present<QList<ConversationMember>>(
        value,
        [this, search, rules, actions, externalUser](const QList<ConversationMember>& members) {
            // Saved in the same callback that builds the rows, which keeps each row's source valid
            // for this list.
            shown_ = members;
            return buildRows(members, search, rules, actions, externalUser);
        },
        [this, search] {
            // The flag tells the view whether a search is active, so no match can be told apart
            // from a group without members.
            return new MemberEmptyView(
                !search.isEmpty(),
                AppLocalizations::orEnglish(this).memberTexts().members_none_in_group());
        });
}

QCoro::Task<void> MembersTab::onHit(MemberSheetRow row, MemberSheetRow::Hit hit) {
    // Drops a row whose source does not fit the list stored last: with 5 members shown, only 0 to
    // 4 pass.
    if (row.source < 0 || row.source >= shown_.size()) {
        co_return;
    }
    // A copy, because a refresh during the dialogs below replaces shown_ and would leave a
    // reference dangling.
    const ConversationMember member = shown_[row.source];
    switch (hit) {
    case MemberSheetRow::Hit::remove: {
        QCoro::Task<void> removing = banMember(member);
        co_await removing;
        break;
    }
    case MemberSheetRow::Hit::badge: {
        QCoro::Task<void> changing = changeRole(member);
        co_await changing;
        break;
    }
    case MemberSheetRow::Hit::chat: {
        QCoro::Task<bool> opening = openMemberDirectChat(this, container_, slug_, member.id);
        co_await opening;
        break;
    }
    default:
        break;
    }
}

// Takes the member by value so that it lives in the coroutine while the dialog is open.
QCoro::Task<void> MembersTab::banMember(ConversationMember member) {
    QPointer<MembersTab> self(this);
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    QCoro::Task<bool> asking = confirm(texts.memberTexts().member_remove_title(),
                                       texts.memberTexts().member_remove_message(member.name),
                                       texts.memberTexts().member_remove_action(), texts.cancel(),
                                       QStringLiteral("assets/svgs/member_ban_icon.svg"));
    const bool confirmed = co_await asking;
    // The tab can be destroyed while the dialog waits, and the container, the slug and the
    // conversation kind below are all read through it. Declining ends here too, with nothing
    // changed.
    if (!confirmed || !self) {
        co_return;
    }
    MemberActionsNotifier& actions = container_.read(memberActionsProvider(slug_));
    // Blocking in the company needs only the member's id; a ban from the conversation also takes
    // the participant id.
    if (isBaseConversation_) {
        QCoro::Task<void> blocking = actions.blockCompanyMember(member.id);
        co_await blocking;
    } else {
        QCoro::Task<void> banning = actions.banMember(member.id, member.participantId);
        co_await banning;
    }
}

// Works in two stages, picking a role and then confirming it; leaving either dialog keeps the role
// as it was.
QCoro::Task<void> MembersTab::changeRole(ConversationMember member) {
    QPointer<MembersTab> self(this);
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    const QString name = member.name;
    const QString current = member.conversationRole;
    // Shared by the picker's description and the confirmation, so both word the change alike.
    const auto sentence = [&texts, name](const QString& key) {
        return texts.memberTexts().member_change_role_message().arg(
            name, ConversationRole::labelFor(key));
    };
    ConversationRolePickerOptions options;
    options.title = texts.memberTexts().member_change_role_title();
    options.confirmLabel = texts.confirm();
    options.currentRole = current;
    // While the picker has no key to offer, the sentence names the current role.
    options.description = [sentence, current](const std::optional<QString>& key) {
        return sentence(key.value_or(current));
    };
    QCoro::Task<std::optional<QString>> picking =
        ConversationRolePickerDialog::show(this, container_, options);
    const std::optional<QString> chosen = co_await picking;
    // An empty result means that no role was picked. The tab is checked after each dialog, since
    // it can go away during either one.
    if (!chosen || !self) {
        co_return;
    }
    QCoro::Task<bool> asking =
        confirm(texts.confirm_change_message(), sentence(*chosen), texts.confirm(), texts.cancel(),
                QStringLiteral("assets/svgs/change_role_icon.svg"), 120);
    const bool confirmed = co_await asking;
    if (!confirmed || !self) {
        co_return;
    }
    QCoro::Task<void> changing = container_.read(memberActionsProvider(slug_))
                                     .changeRole(member.id, member.participantId, *chosen);
    co_await changing;
}
