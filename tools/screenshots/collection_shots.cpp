/*
 * Serves three collections and the chats of one of them from the still backend, then takes the
 * app's window through four screens in four looks, sixteen pictures in all. The screens are
 * reached through shared state: the selected tab, the selected collection and the theme and
 * language. A round brings one screen up, waits for the view to show its rows, passes the window
 * to the save callback and closes what it opened. The data has to be served before the list
 * provider is invalidated, because the new request is answered from it.
 */
#include "collection_shots.h"

#include "shot_settle.h"
#include "still_backend.h"

#include "core/network/connectivity_providers.h"
#include "core/session/app_keys.h"
#include "features/chat/presentation/chat_shell_providers.h"
#include "features/collection/presentation/offered/collection_list_view.h"
#include "features/collection/presentation/offered/collection_popovers.h"
#include "features/collection/presentation/providers/collection_list_notifier.h"
#include "features/collection/presentation/widgets/collection_detail_view.h"
#include "features/collection/presentation/widgets/create_collection_side_sheet.h"
#include "features/conversation/data/models/conversation_model.h"
#include "features/conversation/presentation/pages/chat_report_page.h"
#include "framework/async/coro.h"
#include "framework/navigation/navigator.h"
#include "framework/state/provider_container.h"
#include "l10n/app_locale.h"
#include "l10n/app_localizations_scope.h"
#include "my_app.h"
#include "shared/main_layout/main_layout_providers.h"
#include "shared/theme/theme_controller.h"

#include <QJsonArray>
#include <QJsonObject>

namespace {

// The count is written as given, not worked out from chats, so it has to agree with what is served
// elsewhere: collection 5 says 2 and its detail lists two chats.
QJsonObject stillCollection(const char* id, const char* title, const char* icon, int count,
                            const char* at) {
    return QJsonObject{{"id", id},
                       {"title", title},
                       {"icon", icon},
                       {"color_code", "#2437E0"},
                       {"conversations_count", count},
                       {"created_at", at},
                       {"updated_at", at}};
}

// The number keeps the ids apart: 1 gives "filed-1", "filed-chat-1" and the message "fm1". One
// time serves as both the chat's update and its latest message, so the two agree. The chat is
// filed under collection 5 whatever the number.
QJsonObject stillFiledChat(int n, const char* name, int unread, const char* at) {
    return QJsonObject{{"id", QStringLiteral("filed-%1").arg(n)},
                       {"slug", QStringLiteral("filed-chat-%1").arg(n)},
                       {"name", name},
                       {"creator_id", "7"},
                       {"collection_id", "5"},
                       {"unseen_messages_count", unread},
                       {"created_at", "2025-01-10T08:00:00Z"},
                       {"updated_at", at},
                       {"latest_message", QJsonObject{{"id", QStringLiteral("fm%1").arg(n)},
                                                      {"message", "The offer is attached."},
                                                      {"sender", "Kyaw Zin"},
                                                      {"sender_id", "12"},
                                                      {"created_at", at}}}};
}

void serveCollectionData(StillBackend& backend) {
    backend.serveJson(
        "/collections",
        QJsonObject{
            {"data",
             QJsonArray{
                 stillCollection("5", "Clients", "\U0001F465", 2, "2025-06-12T09:30:00Z"),
                 stillCollection("6", "Projects", "\U0001F680", 3, "2025-06-10T09:30:00Z"),
                 stillCollection("7", "Board", "\U0001F3DB\uFE0F", 0, "2025-06-01T09:30:00Z")}}});
    backend.serveJson("/collections/check", QJsonObject{{"need_to_sync", false}});
    // Repeats the values of the list's first entry, so the opened collection matches its row. A
    // change to one belongs in the other too.
    QJsonObject detail = stillCollection("5", "Clients", "\U0001F465", 2, "2025-06-12T09:30:00Z");
    detail.insert("conversations",
                  QJsonArray{stillFiledChat(1, "Cement Tender Bids", 3, "2025-06-16T09:30:00Z"),
                             stillFiledChat(2, "Client Onboarding", 0, "2025-06-15T09:30:00Z")});
    backend.serveJson("/collections/5", QJsonObject{{"data", detail}});
}

} // namespace

// Needs a navigator and, once the chat tab is up, a chat report page; without either it returns
// false before a picture is taken. A failed save does not end the run: the other pictures are
// still made and the result is false.
bool saveCollectionShots(QWidget& window, MyApp& app, ProviderContainer& container,
                         StillBackend& backend,
                         const std::function<bool(QWidget&, const QString&)>& save) {
    Navigator* navigator = navigatorKey.currentState();
    if (!navigator) {
        return false;
    }
    serveCollectionData(backend);
    container.read(checkHasInternetProvider).set(true);
    // Routes left open by earlier shots would cover the page, so they go before the tab is chosen.
    navigator->popUntilFirst();
    container.read(selectedTabProvider).select(AppTab::chat);
    // The page is looked up among the window's children next, so the tab switch first gets time to
    // build it.
    settleFor(300);
    auto* page = window.findChild<ChatReportPage*>();
    if (!page) {
        return false;
    }
    page->setTab(int(ChatReportTab::collections));
    // A list built before the collections were served asks again.
    container.invalidate(collectionListNotifierProvider);
    enum class Screen { list, detail, createSheet, movePopover };
    const std::pair<Screen, const char*> screens[] = {
        {Screen::list, "collection_list"},
        {Screen::detail, "collection_detail"},
        {Screen::createSheet, "collection_create_sheet"},
        {Screen::movePopover, "collection_move_popover"}};
    const std::pair<AppThemeMode, bool> looks[] = {{AppThemeMode::light, false},
                                                   {AppThemeMode::light, true},
                                                   {AppThemeMode::dark, false},
                                                   {AppThemeMode::dark, true}};
    bool ok = true;
    for (const auto& [screen, name] : screens) {
        for (const auto& [mode, myanmar] : looks) {
            ThemeController::instance().setThemeMode(mode);
            app.localizations()->setLocale(myanmar ? AppLocale::myanmar() : AppLocale::english());
            // Held for the whole round, so the sheet's task is still there when the picture is
            // saved and the sheet is popped. It stays empty for the other three screens.
            std::optional<TaskResult<std::optional<Collection>>> sheet;
            // Looked up again in each round and possibly null, which is why the waits and the
            // pop-over test it first.
            auto* view = window.findChild<CollectionListView*>();
            if (screen == Screen::detail) {
                container.read(selectedCollectionProvider)
                    .set(Collection{.id = "5", .title = "Clients", .icon = "\U0001F465"});
                // Opening a collection swaps the face in view, so this waits for the rows of the
                // detail, not those of the list.
                settleUntil(
                    [view] {
                        return view && view->detail() &&
                               view->detail()->face() == CollectionDetailView::Face::rows;
                    },
                    3000);
            } else {
                settleUntil(
                    [view] { return view && view->face() == CollectionListView::Face::rows; },
                    3000);
            }
            if (screen == Screen::createSheet) {
                sheet.emplace(CreateCollectionSideSheet::show(&window, container, std::nullopt,
                                                              std::nullopt));
            } else if (screen == Screen::movePopover && view) {
                // Number 3 keeps this chat apart from the two that are served, 1 and 2.
                Conversation chat = ConversationModel::fromJson(
                    stillFiledChat(3, "Yard B", 1, "2025-06-16T09:30:00Z"));
                // The sample JSON files its chat under collection 5. Clearing that offers the
                // pop-over a chat that is in no collection yet.
                chat.collectionId.reset();
                showMoveToCollectionPopover(container, view, chat,
                                            view->mapToGlobal(QPoint(120, 160)));
            }
            settleFor(500);
            // The parts are screen, theme and language: the detail in the dark theme and Myanmar
            // becomes "collection_detail_dark_my".
            const QString shot =
                QString::fromLatin1(name) +
                (mode == AppThemeMode::dark ? QStringLiteral("_dark") : QStringLiteral("_light")) +
                (myanmar ? QStringLiteral("_my") : QStringLiteral("_en"));
            // The save stands before the earlier result, so one failure does not skip the pictures
            // after it.
            ok = save(window, shot) && ok;
            // The pop-over is taken down by its barrier's object name. deleteLater waits for the
            // event loop, so hiding comes first and clears the window at once.
            if (QWidget* barrier = window.findChild<QWidget*>("moveToCollectionBarrier")) {
                barrier->hide();
                barrier->deleteLater();
            }
            // Popping closes the sheet, and leaving the drill-down drops the opened collection.
            // Without both, the next look would start on top of this one.
            navigator->popUntilFirst();
            exitCollectionDrillDown(container);
            settleFor(100);
        }
    }
    page->setTab(int(ChatReportTab::chat));
    ThemeController::instance().setThemeMode(AppThemeMode::light);
    app.localizations()->setLocale(AppLocale::english());
    return ok;
}
