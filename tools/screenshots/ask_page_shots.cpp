/*
 * Takes the assistant's page through its states and saves each: starting, start-up error,
 * greeting, conversation with a pending answer, model menu, and a narrow window. The backend
 * steers the states by holding, releasing or serving a path before a page opens. The sections must
 * stay in this order: the error needs the room not yet served, the greeting needs an empty message
 * list, and the conversation then fills that list. All sections share the container, so what one
 * leaves in its providers is what the next one starts with.
 */
#include "ask_page_shots.h"

#include "shot_settle.h"
#include "still_backend.h"

#include "core/network/connectivity_providers.h"
#include "core/session/app_keys.h"
#include "features/ai_api/presentation/ai_api_providers.h"
#include "features/ask/data/models/chat_message_model.h"
#include "features/ask/presentation/pages/ask_model_menu.h"
#include "features/ask/presentation/pages/ask_page.h"
#include "features/ask/presentation/providers/ask_providers.h"
#include "features/ask/presentation/providers/llm_chat_providers.h"
#include "features/ask/presentation/providers/message_notifier.h"
#include "features/ask/presentation/providers/personal_chat_providers.h"
#include "features/ask/presentation/widgets/ask_chat_view.h"
#include "features/company/presentation/current_company_providers.h"
#include "framework/async/coro.h"
#include "framework/navigation/navigator.h"
#include "framework/navigation/page_route.h"
#include "framework/state/provider_container.h"
#include "l10n/app_locale.h"
#include "l10n/app_localizations_scope.h"
#include "my_app.h"
#include "shared/theme/theme_controller.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>

namespace {

// Pairs a theme with a language; the suffix ends a picture's name, as in _dark_my.
struct Look {
    AppThemeMode mode;
    bool myanmar;
    QString suffix() const {
        return (mode == AppThemeMode::dark ? QStringLiteral("_dark") : QStringLiteral("_light")) +
               (myanmar ? QStringLiteral("_my") : QStringLiteral("_en"));
    }
};

// The order is relied on below: entry 0 is light English and entry 3 is dark Myanmar, the two used
// for the model menu.
const Look kLooks[] = {{AppThemeMode::light, false},
                       {AppThemeMode::light, true},
                       {AppThemeMode::dark, false},
                       {AppThemeMode::dark, true}};

// Describes one provider's settings as the server would. Only a connected provider carries a key,
// so is_setup and the key never contradict each other.
QJsonObject stillConfig(const char* provider, bool connected) {
    QJsonObject row{{"id", QStringLiteral("cfg-") + provider},
                    {"provider", provider},
                    {"is_setup", connected},
                    {"enabled", true},
                    {"supports_vision", true}};
    if (connected) {
        row.insert("api_key", QStringLiteral("sk-still-") + provider + "-9f3KqL2mX7vT4");
    }
    return row;
}

// Builds one chat message as the server's JSON. The flag mine decides the sender's id, the name
// and is_me together, so the three always agree.
QJsonObject stillMessage(const QString& id, const QString& text, bool mine, int minute) {
    // Times count from an hour ago: minute 1 lies 59 minutes back and minute 2 lies 58 minutes
    // back, so a higher number is a later message and none is in the future.
    const QDateTime at = QDateTime::currentDateTimeUtc().addSecs(-3600 + minute * 60);
    return QJsonObject{{"id", id},
                       {"message", text},
                       {"type", "text"},
                       {"sender_id", mine ? "7" : "ai"},
                       {"sender_name", mine ? "Aye Chan Moe" : "Velmora AI"},
                       {"created_at", at.toString(Qt::ISODateWithMs)},
                       {"updated_at", at.toString(Qt::ISODateWithMs)},
                       {"is_me", mine}};
}

void applyLook(MyApp& app, const Look& look) {
    ThemeController::instance().setThemeMode(look.mode);
    app.localizations()->setLocale(look.myanmar ? AppLocale::myanmar() : AppLocale::english());
}

// Switches the current company to the given key mode and then drops the cached provider list, so
// that the next read is made under the new mode. Without a current company neither happens.
void setKeyMode(ProviderContainer& container, const QString& mode) {
    const std::optional<Company> current = container.read(currentCompanyProvider);
    if (!current) {
        return;
    }
    runTask(container.read(currentCompanyNotifierProvider)
                .updateCurrentCompany(current->copyWith({.llmConfigMode = mode})));
    container.invalidate(aiProvidersProvider);
}

} // namespace

// Returns false without a navigator, before the backend is changed. Otherwise it tries 22
// pictures: four looks for each of the first four states, four of the model menu and two narrow
// ones.
bool saveAskPageShots(QWidget& window, MyApp& app, ProviderContainer& container,
                      StillBackend& backend,
                      const std::function<bool(QWidget&, const QString&)>& save) {
    Navigator* navigator = navigatorKey.currentState();
    if (!navigator) {
        return false;
    }
    // Two providers are connected and two are not, so the menu can show both kinds.
    backend.serveJson(
        "/llm/configs",
        QJsonObject{
            {"data", QJsonArray{stillConfig("chatgpt", true), stillConfig("claude", true),
                                stillConfig("gemini", false), stillConfig("deepseek", false)}}});
    backend.serveJson(
        "/bot-behaviors",
        QJsonObject{{"data", QJsonObject{{"bot_behavior",
                                          QJsonObject{{"id", "b1"}, {"name", "Velmora AI"}}}}}});
    backend.serveJson("/message/check", QJsonObject{{"need_to_sync", false}});
    // These come after the serving above; a provider read earlier would otherwise keep its old
    // answer.
    container.invalidate(aiApiServiceProvider);
    container.invalidate(aiProvidersProvider);
    container.invalidate(botBehaviorResponseProvider);
    container.read(checkHasInternetProvider).set(true);
    bool ok = true;

    // The returned page may be used only until close is called, which pops it off the navigator.
    const auto openPage = [&] {
        auto* page = new ask::AskPage(container);
        navigator->push(new PageRoute(page));
        return page;
    };
    const auto close = [&] {
        navigator->popUntilFirst();
        settleFor(150);
    };

    // Starting, then the start-up's error.
    backend.hold("/conversation/create/ask");
    // The create request is held, so the page cannot get past its start while the picture is
    // taken.
    for (const Look& look : kLooks) {
        applyLook(app, look);
        ask::AskPage* page = openPage();
        settleFor(300);
        // Checks the state first, so a page that has already moved on fails the run and is not
        // saved under the wrong name. With ok last, an earlier failure does not skip this picture.
        ok = page->shown() == ask::AskPage::Shown::starting &&
             save(window, QStringLiteral("ask_page_initializing") + look.suffix()) && ok;
        close();
    }
    for (const Look& look : kLooks) {
        applyLook(app, look);
        ask::AskPage* page = openPage();
        settleFor(100);
        // Released while no room is served for this path yet, which is what brings the start-up to
        // its error. This section must therefore come before the room is served.
        backend.release("/conversation/create/ask");
        settleUntil([page] { return page->shown() == ask::AskPage::Shown::error; }, 3000);
        settleFor(200);
        ok = page->shown() == ask::AskPage::Shown::error &&
             save(window, QStringLiteral("ask_page_error") + look.suffix()) && ok;
        // Held again before closing, so the next look's page also opens against a held request.
        backend.hold("/conversation/create/ask");
        close();
    }
    backend.release("/conversation/create/ask");

    // The greeting of an empty conversation.
    const QString slug = QStringLiteral("ask-7-c1");
    // The slug in this answer must be the one used for messageListProvider further down. With
    // another slug the messages would be added to a list that the page does not show.
    backend.serveJson("/conversation/create/ask",
                      QJsonObject{{"data", QJsonObject{{"id", "c-ask"},
                                                       {"name", "Personal Chat Room"},
                                                       {"slug", slug},
                                                       {"created_at", "2026-12-01T08:00:00Z"},
                                                       {"updated_at", "2026-12-01T08:00:00Z"},
                                                       {"retention_days", 7},
                                                       {"supports_vision", true}}}});
    // Gives null while the page shows something other than the chat, such as the start or the
    // error, so callers test the result before using it.
    const auto chatOf = [](ask::AskPage* page) {
        return qobject_cast<ask::AskChatView*>(page->content());
    };
    backend.serveJson("/message/list?", QJsonObject{{"data", QJsonArray()}});
    // The start-up's failure is kept until retried; start again with the served room.
    container.invalidate(ask::personalChatInitProvider);
    // Taken before the conversation, because the messages added there stay in the container and
    // would replace the greeting.
    for (const Look& look : kLooks) {
        applyLook(app, look);
        ask::AskPage* page = openPage();
        // A chat view alone is not enough here; the wait goes on until its body is the greeting
        // with the composer.
        settleUntil(
            [&] {
                ask::AskChatView* chat = chatOf(page);
                return chat && chat->body() == ask::AskChatView::Body::greetingWithComposer;
            },
            4000);
        settleFor(300);
        ok =
            chatOf(page) && save(window, QStringLiteral("ask_page_greeting") + look.suffix()) && ok;
        close();
    }

    // A conversation: an answered question, then a new one with the thinking row.
    backend.hold("/message/ask");
    // The ask request is held for this whole section, so the new question gets no answer and the
    // thinking row stays on screen.
    for (const Look& look : kLooks) {
        applyLook(app, look);
        ask::AskPage* page = openPage();
        settleUntil([&] { return chatOf(page) != nullptr; }, 4000);
        settleFor(300);
        ask::MessageNotifier& notifier = container.read(ask::messageListProvider(slug)).notifier();
        // The list outlives the page, so the messages go in only when it is empty. Without this
        // check each later look would add the question again and send another one.
        if (notifier.state().messages.isEmpty()) {
            const QDateTime now = QDateTime::currentDateTimeUtc();
            Q_UNUSED(now);
            notifier.addIncomingMessage(ask::ChatMessageModel::fromJson(stillMessage(
                QStringLiteral("s1"), QStringLiteral("What did the Yangon team report yesterday?"),
                true, 1)));
            notifier.addIncomingMessage(ask::ChatMessageModel::fromJson(
                stillMessage(QStringLiteral("s2"),
                             QStringLiteral("The Yangon team filed **three reports** yesterday:\n\n"
                                            "- Stock count at the Hlaing warehouse finished\n"
                                            "- Two deliveries to Mandalay delayed by rain\n"
                                            "- A new supplier quote for packing boxes"),
                             false, 2)));
            // Sent through the notifier like a typed question, so the thinking row comes from the
            // real sending path and not from a made-up message.
            notifier.sendMessage(std::nullopt, QStringLiteral("Which deliveries were delayed?"),
                                 ask::MessageType::text);
        }
        // The row follows the send with a delay, and the picture is worth taking only once it is
        // there.
        settleUntil(
            [&] {
                ask::AskChatView* chat = chatOf(page);
                return chat && chat->thinkingRow() != nullptr;
            },
            3000);
        settleFor(500);
        // The chat is tested before its row, so a page that never reached the chat counts as a
        // failure and is not dereferenced.
        ok = chatOf(page) && chatOf(page)->thinkingRow() &&
             save(window, QStringLiteral("ask_page_conversation") + look.suffix()) && ok;
        close();
    }

    // The model menu in both key modes.
    const std::pair<QString, QString> modes[] = {
        {QStringLiteral("company"), QStringLiteral("company")},
        {QStringLiteral("individual"), QStringLiteral("individual")}};
    // The first string sets the key mode and the second goes into the file name, as in
    // ask_page_model_menu_individual_dark_my.
    for (const auto& [mode, name] : modes) {
        setKeyMode(container, mode);
        // Two opposite looks are enough here, which gives four menu pictures over both modes.
        for (const Look& look : {kLooks[0], kLooks[3]}) {
            applyLook(app, look);
            ask::AskPage* page = openPage();
            settleUntil([&] { return page->modelDropdown() != nullptr; }, 4000);
            // The provider list was invalidated by the mode change, so the menu waits until the
            // configurations have loaded before it opens.
            settleUntil([&] { return !container.read(aiConfigsLoadingProvider).state(); }, 3000);
            settleFor(300);
            // A page without the dropdown fails the run but is still closed, so it does not lie
            // under the next page.
            if (!page->modelDropdown()) {
                ok = false;
                close();
                continue;
            }
            page->modelDropdown()->openMenu();
            settleFor(400);
            // Also asks the menu whether it is open, since the window could be saved just as well
            // with the menu shut.
            ok = page->modelDropdown()->isMenuOpen() &&
                 save(window, QStringLiteral("ask_page_model_menu_") + name + look.suffix()) && ok;
            page->modelDropdown()->openMenu();
            close();
        }
    }
    // Leaves the company in company mode for the narrow pictures and for what runs afterwards.
    setKeyMode(container, QStringLiteral("company"));

    // A narrow window: the drawer button, the wide trigger, the compact composer and the
    // model sheet (the sheet opens on the root navigator, so the narrow one stands in).
    applyLook(app, kLooks[0]);
    {
        // A separate navigator on the stack stands in for a narrow window, so the main window
        // keeps its size. It is destroyed at the end of this block.
        Navigator narrow;
        narrow.resize(430, 860);
        auto* page = new ask::AskPage(container);
        narrow.setHome(page);
        narrow.show();
        // Code that looks up the navigator through the key now reaches the narrow one, so the
        // model sheet opens there and lands in its picture.
        navigatorKey.attach(&narrow);
        settleUntil([&] { return chatOf(page) != nullptr; }, 4000);
        settleFor(400);
        ok = chatOf(page) && save(narrow, QStringLiteral("ask_page_narrow_light_en")) && ok;
        page->modelDropdown()->openMenu();
        settleFor(600);
        ok = save(narrow, QStringLiteral("ask_page_narrow_model_sheet_light_en")) && ok;
        // Closes the model sheet and leaves the page in place, as that is the navigator's home.
        narrow.popUntilFirst();
        settleFor(200);
        // Must happen before the block ends, or the key would still refer to the narrow navigator
        // after it is gone.
        navigatorKey.attach(navigator);
    }
    Q_UNUSED(window);
    return ok;
}
