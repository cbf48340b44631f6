/*
 * Photographs the conversation's side sheets over an open sample chat, one shot for each entry of
 * a table and each shared look. Two made-up slugs receive the same member answers, and one of them
 * is switched to confidential, so the group info sheet can be shown both ways. For each entry the
 * right chat is opened behind if needed; then each look is applied, the sheet opened, moved to the
 * wanted tab or step, polled until ready, saved and closed. Closed sheets can linger for a while,
 * so sheets are found by being visible and not merely by type.
 */
#include "member_sheets_shots.h"

#include "chat_page_shots.h"
#include "shot_settle.h"
#include "still_backend.h"

#include "common_widget/scaffold/tab_controller.h"
#include "core/network/connectivity_providers.h"
#include "core/session/app_keys.h"
#include "features/conversation/presentation/chat/sheets/confidentiality_activation_side_sheet.h"
#include "features/conversation/presentation/chat/sheets/group_info_side_sheet.h"
#include "features/conversation/presentation/chat/sheets/rename_group_side_sheet.h"
#include "features/conversation/presentation/providers/confidentiality_providers.h"
#include "features/member/presentation/conversation_member_providers.h"
#include "features/member/presentation/offered/members_side_sheet.h"
#include "features/member/presentation/widgets/member_sheet_tab.h"
#include "framework/navigation/navigator.h"
#include "framework/state/provider_container.h"
#include "my_app.h"

#include <QJsonArray>
#include <QJsonObject>

namespace {

// These slugs belong to the sheets only; the chats behind them come from sampleTeamSlug and
// sampleBoardSlug.
constexpr char kSheetShotsSlug[] = "sheet-shots";
constexpr char kSecretShotsSlug[] = "secret-shots";

// Builds one member row. The participant id and the address are derived, and is_external follows
// the system role, so a row cannot contradict itself: id 109 with "external_user" gives "p-109"
// and true, while "staff" gives false.
QJsonObject sheetShotRow(const QString& id, const QString& name, const QString& role,
                         const QString& systemRole, const QString& status) {
    return QJsonObject{{"id", id},
                       {"participant_id", "p-" + id},
                       {"conversation_role", role},
                       {"system_role", systemRole},
                       {"name", name},
                       {"email", name.toLower().remove(' ') + "@shwepyi.example"},
                       {"is_external", systemRole == QLatin1String("external_user")},
                       {"status", status}};
}

void serveMemberSheetData(StillBackend& backend) {
    // Together the rows cover owner, admin in two spellings, observer and participant, and one
    // external member, Thiri Aung.
    const QJsonArray active = {
        sheetShotRow("7", "Aye Chan Moe", "owner", "owner", "active"),
        sheetShotRow("105", "Khin Thida Win", "admin", "management", "active"),
        sheetShotRow("106", "Ye Yint Aung", "Admin", "supervisor", "active"),
        sheetShotRow("107", "Joanna Myint", "observer", "staff", "active"),
        sheetShotRow("108", "Phyo Wai Lin", "participant", "contractor", "active"),
        sheetShotRow("109", "Thiri Aung", "participant", "external_user", "active"),
        sheetShotRow("110", "Zaw Myo Htet", "participant", "entry", "active"),
        sheetShotRow("111", "Hnin Wai", "participant", "staff", "active"),
    };
    const QJsonArray banned = {sheetShotRow("120", "Kyaw Zin", "participant", "staff", "banned"),
                               sheetShotRow("121", "Su Myat", "observer", "staff", "banned")};
    const QJsonArray pending = {
        sheetShotRow("130", "Nandar Hlaing", "participant", "staff", "pending"),
        sheetShotRow("131", "Min Thu", "participant", "staff", "pending")};
    // Invitations have a shape of their own: the name sits inside user, and invited_by points to
    // id 7, the owner in the active rows.
    const QJsonArray invitations = {QJsonObject{{"id", "x1"},
                                                {"email", "thura@partner.example"},
                                                {"user", QJsonObject{{"name", "Thura"}}},
                                                {"invited_by", QJsonObject{{"id", "7"}}}}};
    // Both slugs get the same five answers. The address without a status returns the active rows
    // as well, so banned and pending people appear only when asked for by status.
    for (const char* slug : {kSheetShotsSlug, kSecretShotsSlug}) {
        const QByteArray base = QByteArray("/conversation/") + slug;
        backend.serveJson(base + "/members?status=active", QJsonObject{{"data", active}});
        backend.serveJson(base + "/members?status=banned", QJsonObject{{"data", banned}});
        backend.serveJson(base + "/members?status=pending", QJsonObject{{"data", pending}});
        backend.serveJson(base + "/members", QJsonObject{{"data", active}});
        backend.serveJson(base + "/external-invitations", QJsonObject{{"data", invitations}});
    }
}

} // namespace

bool saveMemberSheetShots(QWidget& window, MyApp& app, ProviderContainer& container,
                          StillBackend& backend,
                          const std::function<bool(QWidget&, const QString&)>& save) {
    Navigator* navigator = navigatorKey.currentState();
    if (!navigator) {
        return false;
    }
    serveMemberSheetData(backend);
    container.invalidate(memberServiceProvider);
    // Marks only the second slug as confidential, before any sheet opens. The first stays a normal
    // group for the other shots.
    container.read(conversationConfidentialityProvider)
        .activate(QString::fromLatin1(kSecretShotsSlug));
    enum class Screen { members, pending, removed, groupInfo, secretInfo, rename, intro };
    // The page number means a tab for the members sheet and a step for the confidentiality pages;
    // the other screens ignore it.
    struct SheetShot {
        Screen screen;
        const char* name;
        int page = 0;
    };
    // Here pending is tab 4 and removed is tab 3, so these numbers have to follow the order of the
    // tabs in the members sheet.
    const SheetShot screens[] = {
        {Screen::members, "members_sheet_members"},
        {Screen::pending, "members_sheet_pending", 4},
        {Screen::removed, "members_sheet_removed", 3},
        {Screen::groupInfo, "group_info_sheet"},
        {Screen::secretInfo, "group_info_sheet_secret"},
        {Screen::rename, "rename_group_sheet"},
        {Screen::intro, "confidentiality_page_1", 0},
        {Screen::intro, "confidentiality_page_2", 1},
        {Screen::intro, "confidentiality_page_3", 2},
        {Screen::intro, "confidentiality_page_4", 3},
    };
    const QString slug = QString::fromLatin1(kSheetShotsSlug);
    const QString secret = QString::fromLatin1(kSecretShotsSlug);
    bool ok = true;
    // The sheets open over a conversation, as they do in the app: the confidential group's
    // over the board chat, the others over the team chat.
    QString behind;
    for (const SheetShot& shot : screens) {
        const QString wanted =
            shot.screen == Screen::secretInfo ? sampleBoardSlug() : sampleTeamSlug();
        // Opens a chat only when the one behind has to change. With the order above that is team,
        // then board for the confidential group, then team again for the rename sheet; regrouping
        // the table changes how often this runs.
        if (wanted != behind) {
            behind = wanted;
            kShotLooks[0].apply(app);
            // The chat is opened before the earlier result is tested, so it opens even after a
            // failed shot; a null result marks the whole run as failed.
            ok = openSampleConversation(window, container, behind) != nullptr && ok;
        }
        for (const ShotLook& look : kShotLooks) {
            look.apply(app);
            container.read(checkHasInternetProvider).set(true);
            std::function<bool()> ready = [] { return true; };
            // The previous shot's sheet may not be deleted yet: take the one shown.
            const auto visible = [navigator]<class T>(T*) -> T* {
                for (T* found : navigator->findChildren<T*>()) {
                    if (found->isVisible()) {
                        return found;
                    }
                }
                return nullptr;
            };
            switch (shot.screen) {
            case Screen::members:
            case Screen::pending:
            case Screen::removed: {
                QCoro::Task<void> shown = MembersSideSheet::show(navigator, container, slug, true);
                Q_UNUSED(shown);
                // The sheet has to be on screen before its tab can be chosen, so this wait comes
                // before the general one after the switch.
                settleUntil([&] { return visible((MembersSideSheet*)nullptr) != nullptr; }, 2000);
                MembersSideSheet* sheet = visible((MembersSideSheet*)nullptr);
                if (sheet) {
                    sheet->tabController()->setIndex(shot.page);
                    // The cast gives null if that tab is not a member list, and the test then
                    // stays false. Otherwise the shot waits until the tab has built its rows view.
                    auto* tab = qobject_cast<MemberSheetTab*>(sheet->page(shot.page));
                    ready = [tab] { return tab && tab->rowsView() != nullptr; };
                } else {
                    // A sheet that never showed must fail the shot; the default test would let the
                    // bare chat be saved under the sheet's name.
                    ready = [] { return false; };
                }
                break;
            }
            case Screen::groupInfo:
            case Screen::secretInfo: {
                const bool isSecret = shot.screen == Screen::secretInfo;
                GroupInfoSideSheet::Args args;
                args.avatarLetter = isSecret ? QStringLiteral("B") : QStringLiteral("L");
                args.conversationId = QStringLiteral("42");
                args.name =
                    isSecret ? QStringLiteral("Board Room") : QStringLiteral("Logistics Team");
                // The slug decides whether the confidential variant is shown; the letter and the
                // name only have to match it.
                args.slug = isSecret ? secret : slug;
                QCoro::Task<void> shown = GroupInfoSideSheet::show(navigator, container, args);
                Q_UNUSED(shown);
                // Captures by reference, which holds because visible belongs to the loop body and
                // outlives the switch. Names declared inside this case, such as args, must not be
                // used here, since the test runs after the case has ended.
                ready = [&] {
                    GroupInfoSideSheet* sheet = visible((GroupInfoSideSheet*)nullptr);
                    auto* tab = sheet ? qobject_cast<MemberSheetTab*>(sheet->page(0)) : nullptr;
                    return tab && tab->rowsView() && sheet->cameraButton();
                };
                break;
            }
            case Screen::rename: {
                QCoro::Task<void> shown = RenameGroupSideSheet::show(
                    navigator, container, slug, QStringLiteral("Logistics Team"));
                Q_UNUSED(shown);
                ready = [&] { return visible((RenameGroupSideSheet*)nullptr) != nullptr; };
                break;
            }
            case Screen::intro: {
                QCoro::Task<void> shown =
                    ConfidentialityActivationSideSheet::show(navigator, container, slug);
                Q_UNUSED(shown);
                // The step is written only once the sheet is visible, and the test below then
                // waits until the sheet itself reports it: for the third page, 2 is set and step()
                // has to return 2.
                settleUntil(
                    [&] {
                        return visible((ConfidentialityActivationSideSheet*)nullptr) != nullptr;
                    },
                    2000);
                container.read(confidentialityIntroStepProvider(slug)).set(shot.page);
                ready = [&] {
                    auto* sheet = visible((ConfidentialityActivationSideSheet*)nullptr);
                    return sheet && sheet->step() == shot.page;
                };
                break;
            }
            }
            settleUntil(ready, 3000);
            settleFor(400);
            // Tests and saves before looking at the earlier result, so the remaining shots are
            // still taken after a failure.
            ok = ready() && save(window, QString::fromLatin1(shot.name) + look.suffix()) && ok;
            // Clears whatever the sheet left on the navigator, so the next look starts from the
            // chat alone.
            navigator->popUntilFirst();
            settleFor(150);
        }
    }
    // Leaves the app in the first shared look.
    kShotLooks[0].apply(app);
    return ok;
}
