/*
 * Takes pictures of the member list, its failure view, and the bot and member sheets and dialog,
 * fed by fixed replies from a StillBackend. Each screen is opened afresh for each look and closed
 * again before the next. The branch for a screen opens it and may set a ready condition; the
 * shared steps after the branches wait for it, save and pop the navigator. The replies are put in
 * place before the member and bot providers are invalidated, so what is built afterwards reads
 * them.
 */
#include "member_admin_shots.h"

#include "shot_settle.h"
#include "still_backend.h"

#include "common_widget/fields/common_text_field.h"
#include "common_widget/views/list_error_view.h"
#include "core/network/connectivity_providers.h"
#include "core/session/app_keys.h"
#include "features/member/presentation/member_providers.h"
#include "features/member/presentation/pages/member_list_desktop_page.h"
#include "features/member/presentation/providers/bot_providers.h"
#include "features/member/presentation/providers/company_members_providers.h"
#include "features/member/presentation/widgets/bot_api_key_dialog.h"
#include "features/member/presentation/widgets/bot_assign_conversation_side_sheet.h"
#include "features/member/presentation/widgets/create_bot_side_sheet.h"
#include "features/member/presentation/widgets/edit_member_profile_side_sheet.h"
#include "framework/navigation/navigator.h"
#include "framework/navigation/page_route.h"
#include "framework/state/provider_container.h"
#include "my_app.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QKeyEvent>
#include <QLineEdit>

namespace {

// Types `text` into `line` as a person would, so the field reports each edit.
void typeMemberAdminShotText(QLineEdit* line, const QString& text) {
    // Each character goes as a key press with key code 0, because the line edit inserts the
    // event's text. sendEvent delivers at once, so the whole text is in the field on return.
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(line, &press);
    }
}

// The bot with id 1, which the paths below and the assign sheet also use; change the id in all of
// them together.
QJsonObject memberAdminShotBot() {
    return QJsonObject{
        {"id", "1"},
        {"user_id", "398"},
        {"name", "Shwe Pyi Assistant"},
        {"description", "Answers questions about orders and stock."},
        {"webhook_url", "https://hooks.shwepyi.example/webhook"},
        {"has_webhook_secret", true},
        {"conversations",
         QJsonArray{
             QJsonObject{
                 {"id", "c1"}, {"slug", "sales"}, {"name", "Sales Team"}, {"member_count", 12}},
             QJsonObject{
                 {"id", "c2"}, {"slug", "yard"}, {"name", "Yard B"}, {"member_count", 5}}}}};
}

void serveMemberAdminData(StillBackend& backend) {
    backend.serveJson(
        "/company/member-summary",
        QJsonObject{
            {"data", QJsonObject{{"total", 66}, {"active", 61}, {"banned", 3}, {"pending", 2}}}});
    // Offers c3, which is not among the bot's own conversations c1 and c2, so the list shows
    // something still to be attached.
    backend.serveJson("/bots/1/attachable-conversations",
                      QJsonObject{{"data", QJsonArray{QJsonObject{{"id", "c3"},
                                                                  {"slug", "general"},
                                                                  {"name", "General"},
                                                                  {"member_count", 40}}}}});
    backend.serveJson("/bots/1", QJsonObject{{"data", memberAdminShotBot()}});
    // The list reply wraps the bot in an array, while the reply for a single bot holds the object
    // itself.
    backend.serveJson("/bots", QJsonObject{{"data", QJsonArray{memberAdminShotBot()}}});
}

} // namespace

bool saveMemberAdminShots(QWidget& window, MyApp& app, ProviderContainer& container,
                          StillBackend& backend,
                          const std::function<bool(QWidget&, const QString&)>& save) {
    Navigator* navigator = navigatorKey.currentState();
    if (!navigator) {
        return false;
    }
    serveMemberAdminData(backend);
    // Drops instances built before the replies were set, so the next read creates them again.
    container.invalidate(memberRemoteDatasourceProvider);
    container.invalidate(memberRepositoryProvider);
    container.invalidate(botRemoteDatasourceProvider);
    // editProfile is handled by the final else below, so a new value needs a branch of its own
    // ahead of it.
    enum class Screen { page, failed, createBot, apiKey, assignBot, editProfile };
    // The string is the start of the file name; six screens in the looks of kShotLooks give the
    // full set.
    const std::pair<Screen, const char*> screens[] = {
        {Screen::page, "member_list_page"},      {Screen::failed, "member_list_page_error"},
        {Screen::createBot, "create_bot_sheet"}, {Screen::apiKey, "bot_api_key_dialog"},
        {Screen::assignBot, "bot_assign_sheet"}, {Screen::editProfile, "edit_member_profile"}};
    bool ok = true;
    for (const auto& [screen, name] : screens) {
        for (const ShotLook& look : kShotLooks) {
            look.apply(app);
            // Set again for every picture, so an earlier offline value cannot carry over into it.
            container.read(checkHasInternetProvider).set(true);
            // Screens that set no condition of their own count as ready at once and depend on the
            // fixed settling times alone.
            std::function<bool()> ready = [] { return true; };
            if (screen == Screen::page) {
                auto* page = new MemberListDesktopPage(container);
                navigator->push(new PageRoute(page));
                settleUntil([page] { return page->table() != nullptr; }, 3000);
                typeMemberAdminShotText(page->searchField()->lineEdit(), QStringLiteral("a"));
                // Gives the search started by the typed letter time to finish before the table is
                // checked again.
                settleFor(700);
                ready = [page] { return page->table() != nullptr; };
            } else if (screen == Screen::failed) {
                // A first page the client cannot read shows the failure with Retry.
                backend.breakReplies("/company/member-list");
                // Member lists loaded for the earlier pictures would otherwise still be there, and
                // the broken reply might not be asked for.
                invalidateCompanyMemberLists(container);
                auto* page = new MemberListDesktopPage(container);
                navigator->push(new PageRoute(page));
                // No table is expected here, so the error view is the sign that loading has ended.
                ready = [page] { return page->findChild<ListErrorView*>() != nullptr; };
            } else if (screen == Screen::createBot) {
                // Nothing awaits the task; the sheet stays open after this branch and is closed by
                // popUntilFirst below.
                QCoro::Task<void> shown = CreateBotSideSheet::show(navigator, container);
                Q_UNUSED(shown);
                settleFor(300);
                if (auto* sheet = navigator->findChild<CreateBotSideSheet*>()) {
                    typeMemberAdminShotText(sheet->nameField()->lineEdit(),
                                            QStringLiteral("Monitoring Bot"));
                }
            } else if (screen == Screen::apiKey) {
                QCoro::Task<void> shown = BotApiKeyDialog::show(
                    navigator, QStringLiteral("dev_bot_7f3c2a91-5b8e-4d0a-9c61-2e4f8a7b3d10"));
                Q_UNUSED(shown);
            } else if (screen == Screen::assignBot) {
                QCoro::Task<void> shown =
                    BotAssignConversationSideSheet::show(navigator, container, QStringLiteral("1"));
                Q_UNUSED(shown);
                // Asks for the name box as well as the sheet, so a sheet that has not built it yet
                // is not photographed.
                ready = [navigator] {
                    auto* sheet = navigator->findChild<BotAssignConversationSideSheet*>();
                    return sheet && sheet->nameBox() != nullptr;
                };
            } else {
                // Filled in by hand and passed straight to the sheet, so this picture does not
                // need a member reply from the backend. The callback given to the sheet is empty
                // because nothing has to follow an edit here.
                CompanyMember member;
                member.id = QStringLiteral("105");
                member.name = QStringLiteral("Khin Thida Win");
                member.email = QStringLiteral("khinthidawin@shwepyi.example");
                member.phone = QStringLiteral("+95 9 420 111 222");
                member.status = QStringLiteral("active");
                member.active = true;
                member.role = MemberRole{QStringLiteral("pos-105"), QStringLiteral("Accountant"),
                                         QStringLiteral("accountant")};
                QCoro::Task<void> shown =
                    EditMemberProfileSideSheet::show(navigator, container, member, [] {});
                Q_UNUSED(shown);
            }
            // The result is not used, since ready() is asked again after the settling time. If it
            // is false then, the save is skipped and the whole run reports false.
            settleUntil(ready, 3000);
            settleFor(400);
            ok = ready() && save(window, QString::fromLatin1(name) + look.suffix()) && ok;
            // The ready condition may hold a pointer to the page, so it must not be called after
            // this; the next pass replaces it.
            navigator->popUntilFirst();
            settleFor(150);
            if (screen == Screen::failed) {
                // Restored once the failed page is off the navigator. The lists are invalidated as
                // well, so the failure is not kept for the next look or screen.
                backend.mendReplies("/company/member-list");
                invalidateCompanyMemberLists(container);
            }
        }
    }
    kShotLooks[0].apply(app);
    return ok;
}
