/*
 * Feeds the backend a fixed set of answers, waits until the app's providers have taken them in,
 * then puts pages on the navigator one after another and saves a picture of each.
 * StillAskPersonalPage supplies the surroundings and exposes its flow and sidebar, through which
 * menus and sheets are opened. The usual pattern is to set the look, push a page, let it settle,
 * save and pop. Provider state lives in the shared container and outlasts the pages, so what one
 * step changes has to be put back or set anew before the next. A failed save turns the result
 * false without stopping the remaining pictures.
 */
#include "ask_personal_shots.h"

#include "shot_settle.h"
#include "still_backend.h"

#include "common_widget/buttons/common_popup_menu.h"
#include "common_widget/buttons/ink_icon_button.h"
#include "common_widget/dialogs/common_confirm_dialog.h"
#include "core/session/app_keys.h"
#include "features/ai_api/presentation/ai_api_providers.h"
#include "features/ask/presentation/pages/ask_cleanup_flow.h"
#include "features/ask/presentation/pages/ask_mobile_cleanup_page.h"
#include "features/ask/presentation/pages/ask_mobile_history_page.h"
#include "features/ask/presentation/pages/llm_session_actions.h"
#include "features/ask/presentation/providers/llm_chat_histories_notifier.h"
#include "features/ask/presentation/providers/llm_chat_providers.h"
#include "features/ask/presentation/providers/llm_sidebar_providers.h"
#include "features/ask/presentation/providers/personal_chat_providers.h"
#include "features/ask/presentation/widgets/cleanup_schedule_side_sheet.h"
#include "features/ask/presentation/widgets/llm_chat_history_sidebar.h"
#include "framework/navigation/navigator.h"
#include "framework/navigation/page_route.h"
#include "framework/state/provider_container.h"
#include "my_app.h"
#include "shared/theme/theme_controller.h"

#include <QHBoxLayout>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace {

// Ten titles serve fourteen sessions: the index wraps, so sessions 10 to 13 repeat the first four
// titles and only their ids and times tell them apart.
const QStringList kStillLlmTitles{
    "Quarterly budget summary",     "Translate the offer letter into Myanmar",
    "Draft a reply to Ko Aung",     "Ideas for the team retreat in Bagan",
    "Explain the new leave policy", "SQL for the monthly sales report",
    "Rewrite the product blurb",    "Checklist for onboarding",
    "Compare two laptop quotes",    "Meeting notes clean-up",
};

// Session i is dated i hours before a fixed moment, so a lower index is newer and the data is the
// same on each run. For i = 13 the time is 20:00 UTC on 16 December, which makes the list cross
// midnight.
QJsonObject stillLlmSession(int i) {
    const QString at = QDateTime(QDate(2026, 12, 17), QTime(9, 0), Qt::UTC)
                           .addSecs(-i * 3600)
                           .toString(Qt::ISODateWithMs);
    return {{"id", QStringLiteral("still-s%1").arg(i)},
            {"llm_config_id", "cfg-1"},
            {"provider", "chatgpt"},
            {"title", kStillLlmTitles[i % kStillLlmTitles.size()]},
            {"created_at", at},
            {"updated_at", at}};
}

// A stand-in for the page around the sidebar: a bar with the clean-up button, the sidebar,
// and the chat area's background.
class StillAskPersonalPage : public QWidget {
public:
    // Widgets made here without a parent get one when they join a layout, so they go when the page
    // goes. The narrow form swaps the clean-up dropdown for the history and overflow buttons; the
    // sidebar is added in both forms.
    StillAskPersonalPage(ProviderContainer& container, bool narrow) {
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        bar_ = new QWidget;
        bar_->setFixedHeight(56);
        auto* barRow = new QHBoxLayout(bar_);
        barRow->setContentsMargins(16, 0, 16, 0);
        auto* title = new QLabel(QStringLiteral("ChatGPT"));
        QFont font = title->font();
        font.setPixelSize(16);
        font.setWeight(QFont::DemiBold);
        title->setFont(font);
        barRow->addWidget(title);
        barRow->addStretch(1);
        flow = new ask::AskCleanupFlow(container, this);
        if (narrow) {
            barRow->addWidget(flow->buildMobileHistoryButton());
            barRow->addWidget(flow->buildMobileOverflowButton());
        } else {
            barRow->addWidget(flow->buildCleanupDropdown());
        }
        column->addWidget(bar_);
        auto* row = new QHBoxLayout;
        row->setSpacing(0);
        sidebar = new ask::LlmChatHistorySidebar(container);
        row->addWidget(sidebar);
        row->addStretch(1);
        column->addLayout(row, 1);
    }

    // Plain pointers for the caller to drive the page with. Use them only while the page is alive,
    // that is, before its route is popped.
    ask::AskCleanupFlow* flow = nullptr;
    ask::LlmChatHistorySidebar* sidebar = nullptr;

protected:
    // The order matters: the background covers the whole page first, then the bar's strip is
    // painted over it. Colours are looked up at each paint, so a repaint after a theme change
    // needs nothing stored to be refreshed.
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        const AppColorScheme& scheme = ThemeController::themeOf(this).colorScheme;
        painter.fillRect(rect(), scheme.surfaceContainerLow());
        painter.fillRect(bar_->geometry(), scheme.surface);
    }

private:
    QWidget* bar_ = nullptr;
};

// Builds the tail of a file name, theme first and language second: dark with Myanmar gives
// "_dark_my".
QString stillLookSuffix(AppThemeMode mode, bool myanmar) {
    return (mode == AppThemeMode::dark ? QStringLiteral("_dark") : QStringLiteral("_light")) +
           (myanmar ? QStringLiteral("_my") : QStringLiteral("_en"));
}

} // namespace

// Needs the app's navigator to be mounted already; without one it returns false before anything is
// served or changed. Otherwise it runs to the end and returns whether the data arrived and each
// picture was saved.
bool saveAskPersonalShots(QWidget& window, MyApp& app, ProviderContainer& container,
                          StillBackend& backend,
                          const std::function<bool(QWidget&, const QString&)>& save) {
    Navigator* navigator = navigatorKey.currentState();
    if (!navigator) {
        return false;
    }
    QJsonArray sessions;
    for (int i = 0; i < 14; ++i) {
        sessions << stillLlmSession(i);
    }
    // The id "cfg-1" ties the answers together: each session names it as its llm_config_id, and
    // the loaded check below waits for the provider to resolve to it. Change it in all three
    // places or in none.
    backend.serveJson("/llm/configs",
                      QJsonObject{{"data", QJsonArray{QJsonObject{{"id", "cfg-1"},
                                                                  {"provider", "chatgpt"},
                                                                  {"api_key", "sk-still-12345"},
                                                                  {"is_setup", true},
                                                                  {"enabled", true}}}}});
    backend.serveJson("/llm/chat-histories",
                      QJsonObject{{"data", sessions},
                                  {"meta", QJsonObject{{"current_page", 1}, {"last_page", 1}}}});
    // The balance has to add up: 12500 used and 37500 remaining make the quota of 50000, so a
    // quarter is spent.
    backend.serveJson(
        "/bot-behaviors",
        QJsonObject{
            {"data", QJsonObject{{"bot_behavior", QJsonObject{{"id", "b1"}, {"name", "Nova"}}},
                                 {"providers", QJsonArray{QJsonObject{{"provider", "chatgpt"},
                                                                      {"model", "gpt-4o"},
                                                                      {"quota", 50000},
                                                                      {"used", 12500},
                                                                      {"remaining", 37500}}}}}}});
    // Invalidation comes after the answers are registered, so that providers starting over meet
    // the new data and not what an earlier set of pictures left behind.
    container.invalidate(aiApiServiceProvider);
    container.invalidate(aiProvidersProvider);
    container.invalidate(botBehaviorResponseProvider);
    container.read(ask::selectedAiProviderIdProvider).set(QStringLiteral("chatgpt"));
    container.read(ask::selectedLlmSessionProvider).set(QStringLiteral("still-s1"));
    // Three separate loads must be finished: the config, at least fourteen sessions and the
    // balance. Testing only one could let a picture be taken of a half-filled sidebar.
    const auto loaded = [&container] {
        return ask::LlmSessionActions::resolveLlmConfigId(container, "chatgpt") ==
                   QStringLiteral("cfg-1") &&
               container.read(ask::llmChatHistoriesProvider("chatgpt")).state().sessions.size() >=
                   14 &&
               container.read(botBehaviorResponseProvider).state().hasValue();
    };
    container.read(aiProvidersProvider);
    settleUntil(loaded, 4000);

    // Asked once more because the wait may have ended by running out of time. In that case the
    // result is already false, yet the pictures are still taken.
    bool ok = loaded();
    // The sidebar, open, in the four looks.
    for (const ShotLook& look : kShotLooks) {
        look.apply(app);
        // A new page is built for each look, after the look is applied, so no widget carries over
        // from the one before.
        auto* page = new StillAskPersonalPage(container, false);
        navigator->push(new PageRoute(page));
        settleFor(400);
        // save() stands to the left of && on purpose: with ok first, one failure would
        // short-circuit and skip every later picture.
        ok = save(window, QStringLiteral("ask_personal_sidebar") + look.suffix()) && ok;
        navigator->popUntilFirst();
        settleFor(100);
    }
    // The names that follow end in a fixed "_light_en", so the first entry of kShotLooks has to be
    // light and English.
    kShotLooks[0].apply(app);

    // Folded.
    container.read(ask::sidebarCollapsedProvider).set(true);
    {
        navigator->push(new PageRoute(new StillAskPersonalPage(container, false)));
        settleFor(400);
        ok = save(window, QStringLiteral("ask_personal_sidebar_collapsed_light_en")) && ok;
        navigator->popUntilFirst();
        settleFor(100);
    }
    // The folded state sits in the container and not in the page, so without this the later pages
    // would come up folded too.
    container.read(ask::sidebarCollapsedProvider).set(false);

    // The row menu, then both confirmations.
    {
        auto* page = new StillAskPersonalPage(container, false);
        navigator->push(new PageRoute(page));
        settleFor(400);
        // Session 2 is "Draft a reply to Ko Aung", while session 1 is the selected one, so the
        // menu belongs to a row other than the selected row.
        CommonPopupMenu* menu = page->sidebar->openRowMenu(QStringLiteral("still-s2"));
        settleFor(300);
        ok = saveWithPopup(window, menu, QStringLiteral("ask_personal_row_menu_light_en"), save) &&
             ok;
        menu->close();
        settleFor(100);
        // A QCoro task starts running when it is called, so the confirmation opens without being
        // awaited. The task stays in a local variable while the event loop turns; awaiting it here
        // would mean waiting for an answer nobody gives.
        QCoro::Task<void> deleting = ask::LlmSessionActions::confirmDeleteSession(
            container, QPointer<QWidget>(page), QStringLiteral("still-s2"));
        settleFor(400);
        ok = save(window, QStringLiteral("ask_personal_delete_confirm_light_en")) && ok;
        // Takes away the confirmation alone. The page under it must stay, as the next confirmation
        // is opened on the same page.
        navigator->pop();
        settleFor(200);
        QCoro::Task<void> clearing =
            ask::LlmSessionActions::handleClearSession(container, QPointer<QWidget>(page));
        settleFor(400);
        ok = save(window, QStringLiteral("ask_personal_clear_confirm_light_en")) && ok;
        navigator->pop();
        settleFor(200);
        navigator->popUntilFirst();
        settleFor(100);
    }

    // The company assistant's clean-up menu and the schedule sheet.
    container.read(ask::selectedAiProviderIdProvider).set(std::nullopt);
    // The weekly schedule is set before the page is built, so the menu opens with an option
    // already in force.
    container.read(ask::cleanupOptionProvider).set(ask::CleanupOption::week);
    {
        auto* page = new StillAskPersonalPage(container, false);
        navigator->push(new PageRoute(page));
        settleFor(300);
        QCoro::Task<void> menu = page->flow->showCleanupMenu();
        settleFor(300);
        ok = saveWithPopup(window, page->flow->openMenu(),
                           QStringLiteral("ask_cleanup_menu_light_en"), save) &&
             ok;
        // The menu is asked for again because it may have gone by itself while the picture was
        // taken.
        if (page->flow->openMenu()) {
            page->flow->openMenu()->close();
        }
        settleFor(200);
        navigator->popUntilFirst();
        settleFor(100);
    }
    for (const ShotLook& look : kShotLooks) {
        look.apply(app);
        auto* page = new StillAskPersonalPage(container, false);
        navigator->push(new PageRoute(page));
        settleFor(200);
        QCoro::Task<std::optional<ask::CleanupOption>> sheet =
            ask::CleanupScheduleSideSheet::show(page, ask::CleanupOption::week);
        settleFor(600);
        ok = save(window, QStringLiteral("ask_cleanup_schedule_sheet") + look.suffix()) && ok;
        // Removes the sheet and the page beneath it in one go; the sheet's result is not used.
        navigator->popUntilFirst();
        settleFor(150);
    }
    kShotLooks[0].apply(app);

    // A narrow window: the overflow sheet, the clean-up page, the history page.
    container.read(ask::selectedAiProviderIdProvider).set(QStringLiteral("chatgpt"));
    for (const bool myanmar : {false, true}) {
        ShotLook{AppThemeMode::light, myanmar}.apply(app);
        // A separate window on the stack, destroyed with its pages at the end of each pass. The
        // main window keeps its size.
        Navigator narrow;
        narrow.resize(430, 860);
        auto* page = new StillAskPersonalPage(container, true);
        // As the home page it survives popUntilFirst(), which is why page->flow can still be used
        // after each of the pictures below.
        narrow.setHome(page);
        narrow.show();
        settleFor(300);
        const QString suffix = stillLookSuffix(AppThemeMode::light, myanmar);
        QCoro::Task<void> overflow = page->flow->showMobileOverflowSheet();
        settleFor(600);
        ok = save(narrow, QStringLiteral("ask_mobile_overflow") + suffix) && ok;
        narrow.popUntilFirst();
        settleFor(200);
        // The callback does nothing, so the page can be shown without starting a clean-up. It is a
        // coroutine only to return the task type the page expects.
        narrow.push(new PageRoute(new ask::AskMobileCleanupPage(
            container, [](ask::CleanupOption) -> QCoro::Task<void> { co_return; })));
        settleFor(500);
        ok = save(narrow, QStringLiteral("ask_mobile_cleanup_page") + suffix) && ok;
        narrow.popUntilFirst();
        settleFor(200);
        page->flow->openMobileHistoryPage();
        settleFor(500);
        ok = save(narrow, QStringLiteral("ask_mobile_history") + suffix) && ok;
        narrow.popUntilFirst();
        settleFor(200);
    }
    // Puts look, provider, session and clean-up option back to neutral values, since the container
    // lives on after this function.
    kShotLooks[0].apply(app);
    container.read(ask::selectedAiProviderIdProvider).set(std::nullopt);
    container.read(ask::selectedLlmSessionProvider).set(std::nullopt);
    container.read(ask::cleanupOptionProvider).set(ask::CleanupOption::none);
    Q_UNUSED(window);
    return ok;
}
