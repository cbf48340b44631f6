/*
 * Builds four gallery pages of member screens: pills and cards, the invitation stepper, the role
 * picker with the add-member tab, and the bots tab with a bot card. The widgets read from one
 * container whose providers are replaced by notifiers that return fixed lists. These lists refer
 * to each other through ids, such as the signed-in user "1", who is also the conversation's owner,
 * so a change to one id has to be made wherever it is used. The container outlives the pages, so
 * form state set by one build can still be there in the next.
 */
#include "gallery_section.h"

#include "common_widget/delta_content/delta_content_providers.h"
#include "common_widget/permission/current_permissions_provider.h"
#include "features/member/domain/repositories/bot_repository.h"
#include "features/member/domain/repositories/member_repository.h"
#include "features/member/presentation/conversation_member_providers.h"
#include "features/member/presentation/member_providers.h"
#include "features/member/presentation/offered/add_bot_tab.h"
#include "features/member/presentation/offered/add_member_tab.h"
#include "features/member/presentation/offered/invite_member_stepper_side_sheet.h"
#include "features/member/presentation/providers/bot_providers.h"
#include "features/member/presentation/providers/chat_role_providers.h"
#include "features/member/presentation/providers/company_members_providers.h"
#include "features/member/presentation/providers/invite_member_notifier.h"
#include "features/member/presentation/widgets/bot_list_card.h"
#include "features/member/presentation/widgets/conversation_role_picker_dialog.h"
#include "features/member/presentation/widgets/member_empty_view.h"
#include "features/member/presentation/widgets/member_list_card.h"
#include "features/member/presentation/widgets/member_status_pill.h"
#include "features/role_permission/presentation/role_providers.h"
#include "framework/state/provider_container.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QJsonObject>
#include <QLabel>

namespace {

// Makes a member by way of CompanyMember::fromJson(), so the samples pass through the same parsing
// as a JSON row. The mail name is the lower-cased name without spaces: "Khin Thida Win" becomes
// khinthidawin.
CompanyMember galleryMember(const QString& id, const QString& name, const QString& status,
                            bool active, const QString& position) {
    QJsonObject row{{"id", id},
                    {"name", name},
                    {"email", name.toLower().remove(' ') + "@shwepyi.example"},
                    {"active", active},
                    {"status", status}};
    // The position decides two things: without one, the row gets neither a role nor a last login.
    // The keys are left out entirely instead of being set to empty values.
    if (!position.isEmpty()) {
        row.insert("role", QJsonObject{{"id", "pos-" + position}, {"name", position}});
        row.insert("last_login",
                   QJsonObject{{"device", "Velmora Desktop"}, {"ip_address", "192.0.2.17"}});
    }
    return CompanyMember::fromJson(row);
}

// The third member has no position, so the list also shows a row without a role and last login.
QList<CompanyMember> galleryMembers() {
    return {galleryMember("11", "Khin Thida Win", "active", true, "Accountant"),
            galleryMember("12", "Ye Yint Aung", "active", true, "Warehouse Supervisor"),
            galleryMember("13", "Joanna Myint", "active", true, ""),
            galleryMember("14", "Phyo Wai Lin", "active", true, "Driver")};
}

// Replaces the company member list with the four samples. The state is returned directly, so the
// list has its content as soon as it is built.
class GalleryMemberList : public CompanyMembersListNotifier {
public:
    using CompanyMembersListNotifier::CompanyMembersListNotifier;

protected:
    CompanyMembersListState build(Ref&) override {
        CompanyMembersListState state;
        state.items = galleryMembers();
        // Marks the first page as the whole list, so there is no further page to ask for.
        state.hasMore = false;
        state.page = 1;
        return state;
    }
};

// The conversation holds one member, the owner with id "1". This is the id that membersContainer()
// gives as signed in, so the viewer is the owner, while ids 11 to 14 of galleryMembers() are not
// in the conversation.
class GalleryConversationMembers : public ConversationMembersNotifier {
public:
    using ConversationMembersNotifier::ConversationMembersNotifier;

protected:
    // There is nothing to await: the co_return makes this a coroutine, as the base signature
    // needs, and the task is finished without suspending.
    QCoro::Task<QList<ConversationMember>> build(Ref&) override {
        ConversationMember self;
        self.id = QStringLiteral("1");
        self.conversationRole = QStringLiteral("owner");
        co_return QList<ConversationMember>{self};
    }
};

// Roles a member can have in a conversation. The id "observer" is also the initial choice in
// addMemberPage(), so it has to stay in this list.
class GalleryChatRoles : public ChatRoleListNotifier {
protected:
    QCoro::Task<QList<ChatRole>> build(Ref&) override {
        co_return QList<ChatRole>{
            {"admin", "Admin"}, {"observer", "Observer"}, {"participant", "Participant"}};
    }
};

// A conversation's bots: one attached, one to add, one that may not be added here.
class GalleryConversationBots : public ConversationBotsNotifier {
public:
    using ConversationBotsNotifier::ConversationBotsNotifier;

protected:
    // The last two flags tell the three cases apart: b1 has both set and is attached, b2 has only
    // the second and can be added, b3 has neither.
    QCoro::Task<QList<ConversationBot>> build(Ref&) override {
        co_return QList<ConversationBot>{
            {"b1", "Shwe Pyi Assistant", "active", std::nullopt, true, true},
            {"b2", "Stock Alert Bot", "active", std::nullopt, false, true},
            {"b3", "Night Watch", "active", std::nullopt, false, false}};
    }
};

// Two company roles of different kinds, staff and management, for the role choices.
class GalleryRoleOptions : public RoleOptionsNotifier {
protected:
    QCoro::Task<QList<RoleOption>> build(Ref&) override {
        co_return QList<RoleOption>{{"r1", "Accountant", "staff"}, {"r2", "Manager", "management"}};
    }
};

// The member screens over fixed data: no request leaves the gallery.
ProviderContainer& membersContainer() {
    // Held through a pointer that is not deleted, so no widget can outlive it at exit. The family
    // overrides pass their key on to the notifier, but the fixed lists are the same for every key.
    // Both repositories are null pointers: a provider that would call one needs its own override
    // here before a page may use it. Each permission asked for is granted, so controls that depend
    // on one are shown.
    static auto* container = new ProviderContainer({
        companyMembersListProvider.overrideWith([](const CompanyMembersListKey& key) {
            return std::make_unique<GalleryMemberList>(key);
        }),
        conversationMembersProvider.overrideWith([](const ConversationMembersKey& key) {
            return std::make_unique<GalleryConversationMembers>(key);
        }),
        chatRoleListProvider.overrideWith([] { return std::make_unique<GalleryChatRoles>(); }),
        roleOptionsProvider.overrideWith([] { return std::make_unique<GalleryRoleOptions>(); }),
        botRepositoryProvider.overrideWithValue(std::shared_ptr<BotRepository>()),
        conversationBotsProvider.overrideWith(
            [](const QString& slug) { return std::make_unique<GalleryConversationBots>(slug); }),
        signedInUserIdProvider.overrideWithValue(std::optional<QString>(QStringLiteral("1"))),
        hasPermissionProvider.overrideWith([](Ref&, const QString&) { return true; }),
        memberRepositoryProvider.overrideWithValue(std::shared_ptr<MemberRepository>()),
    });
    return *container;
}

QWidget* controlsPage() {
    auto* page = new QWidget;
    auto* grid = new QGridLayout(page);
    grid->setHorizontalSpacing(24);
    grid->addWidget(galleryCaption(QStringLiteral("Status pills: active, pending, banned yet "
                                                  "active, no status")),
                    0, 0, 1, 2);
    auto* pills = new QHBoxLayout();
    pills->addWidget(new MemberStatusPill(galleryMember("1", "A", "active", true, "")));
    pills->addWidget(new MemberStatusPill(galleryMember("2", "B", "pending", false, "")));
    // Status and the active flag are separate inputs; this member is banned while still flagged
    // active.
    pills->addWidget(new MemberStatusPill(galleryMember("3", "C", "banned", true, "")));
    // The status key is present but holds an empty text, which is how the sample without a status
    // is made.
    pills->addWidget(new MemberStatusPill(galleryMember("4", "D", "", true, "")));
    pills->addStretch();
    grid->addLayout(pills, 1, 0, 1, 2);
    grid->addWidget(galleryCaption(QStringLiteral("Member cards")), 2, 0);
    auto* card = new MemberListCard(membersContainer(), galleryMembers().first());
    card->setFixedWidth(360);
    grid->addWidget(card, 3, 0);
    // Has no position, hence no role or last login, unlike the accountant's card above.
    auto* bare = new MemberListCard(membersContainer(),
                                    galleryMember("9", "Nan Su Yati", "pending", false, ""));
    bare->setFixedWidth(360);
    grid->addWidget(bare, 4, 0);
    grid->addWidget(galleryCaption(QStringLiteral("Empty view, with a search")), 2, 1);
    // Spans rows 3 and 4, so it stands beside both cards.
    grid->addWidget(new MemberEmptyView(true), 3, 1, 2, 1);
    return page;
}

QWidget* stepperPage() {
    auto* page = new QWidget;
    auto* row = new QHBoxLayout(page);
    // Gives each sheet the same size and a filled background of its own, so the three stand apart
    // in the row.
    const auto framed = [](QWidget* sheet) {
        sheet->setFixedSize(400, 640);
        sheet->setAutoFillBackground(true);
        return sheet;
    };
    auto* first = new InviteMemberStepperSideSheet(membersContainer(), std::nullopt, false);
    row->addWidget(framed(first));
    auto* second = new InviteMemberStepperSideSheet(membersContainer(), std::nullopt, false);
    // The first two sheets are built with equal arguments; this call alone moves the second one
    // past its first step.
    second->skip();
    row->addWidget(framed(second));
    auto* external = new InviteMemberStepperSideSheet(membersContainer(), "team", true);
    row->addWidget(framed(external));
    // The form lives in the container the sheets were given, not in a sheet. It is reset first
    // because an earlier build of this page may have left addresses in it; resetting after the two
    // calls would remove them again.
    InviteMemberNotifier& invites = membersContainer().read(inviteMemberProvider);
    invites.resetForm();
    invites.addEmail(QStringLiteral("thiri.aung@partner.example"));
    invites.addEmail(QStringLiteral("kyaw.zin@vendor.example"));
    return page;
}

QWidget* addMemberPage() {
    auto* page = new QWidget;
    auto* row = new QHBoxLayout(page);
    ConversationRolePickerOptions options;
    options.title = QStringLiteral("Are you sure to invite?");
    options.confirmLabel = QStringLiteral("Invite");
    // Ignores the chosen role, so the text stays the same whichever one is picked.
    options.description = [](const std::optional<QString>&) {
        return QStringLiteral(
            "Are you sure to invite Khin Thida Win as the following conversation role?");
    };
    // Has to be an id from GalleryChatRoles, here the second of three.
    options.initialRole = QStringLiteral("observer");
    auto* picker = new ConversationRolePickerDialog(membersContainer(), options);
    row->addWidget(picker, 0, Qt::AlignTop);
    // The slug "team" needs no matching data, since the overrides answer alike for any key.
    auto* tab = new AddMemberTab(membersContainer(), QStringLiteral("team"), true);
    tab->setFixedSize(420, 420);
    row->addWidget(tab, 0, Qt::AlignTop);
    return page;
}

// The members sheets' bots tab (its host sheets come later) and a bot member's card.
QWidget* botsPage() {
    auto* page = new QWidget;
    auto* row = new QHBoxLayout(page);
    auto* tab = new AddBotTab(membersContainer(), QStringLiteral("team"));
    tab->setFixedSize(420, 320);
    row->addWidget(tab, 0, Qt::AlignTop);
    // galleryMember() writes no bot field into the row, so the flag is set on the parsed member
    // before the card gets it.
    CompanyMember bot = galleryMember("398", "Shwe Pyi Assistant", "active", true, "");
    bot.isBot = true;
    auto* card = new BotListCard(membersContainer(), std::nullopt, bot);
    card->setFixedWidth(360);
    row->addWidget(card, 0, Qt::AlignTop);
    row->addStretch();
    return page;
}

} // namespace

// Passes the page functions themselves; no widget or container is made until one of them is
// called.
QList<GallerySection> membersGallerySections() {
    return {
        {QStringLiteral("members_controls"), QStringLiteral("Member pill, card and empty view"),
         controlsPage},
        {QStringLiteral("members_stepper"), QStringLiteral("Invitation stepper"), stepperPage},
        {QStringLiteral("members_add_tab"), QStringLiteral("Role picker and add-member tab"),
         addMemberPage},
        {QStringLiteral("members_bots"), QStringLiteral("Bots tab and bot card"), botsPage},
    };
}
