/*
 * Saves the assistant's behaviour sheet for a company key with a quota and for an individual key
 * without one, plus the name editor opened from the company sheet. For each look and mode it
 * switches the current company's key mode, serves a matching profile, drops the cached response
 * and only then opens the sheet, so that the sheet loads the new data. The company's mode is read
 * before the loop and written back after it, along with the first look.
 */
#include "ask_behavior_shots.h"

#include "shot_settle.h"
#include "still_backend.h"

#include "core/network/connectivity_providers.h"
#include "core/session/app_keys.h"
#include "features/ai_api/presentation/ai_api_providers.h"
#include "features/ask/presentation/widgets/bot_behavior_selector_side_sheet.h"
#include "features/ask/presentation/widgets/edit_name_side_sheet.h"
#include "features/company/presentation/current_company_providers.h"
#include "framework/async/coro.h"
#include "framework/navigation/navigator.h"
#include "framework/state/provider_container.h"
#include "my_app.h"

#include <QDate>
#include <QJsonArray>
#include <QJsonObject>

namespace {

// Adjacent raw strings join into one JSON object, so the pieces must keep their commas and
// brackets balanced across the line ends. The values must cover those used by the served profiles,
// such as friendly, concise and step_by_step, for a choice to have its label.
const char kShotBehaviorOptions[] =
    R"({"gender":[{"value":"male","label":"Male"},{"value":"female","label":"Female"}],)"
    R"("tone":[{"value":"formal","label":"Formal"},{"value":"casual","label":"Casual"},)"
    R"({"value":"friendly","label":"Friendly"},{"value":"professional","label":"Professional"},)"
    R"({"value":"humorous","label":"Humorous"},{"value":"empathetic","label":"Empathetic"}],)"
    R"("working_style":[{"value":"concise","label":"Concise"},{"value":"detailed","label":"Detailed"},)"
    R"({"value":"step_by_step","label":"Step by step"},{"value":"creative","label":"Creative"},)"
    R"({"value":"analytical","label":"Analytical"}],)"
    R"("expertise_level":[{"value":"beginner","label":"Beginner"},)"
    R"({"value":"intermediate","label":"Intermediate"},{"value":"expert","label":"Expert"}]})";

// The tone is an array while gender and working style are plain strings; the gems below keep the
// same shapes.
QJsonObject shotAssistant() {
    return {{"id", "bb-1"},
            {"name", "Thuzar"},
            {"profile_type", "avatar"},
            {"profile_id", "av-2"},
            {"profile", QJsonObject{{"id", "av-2"}, {"url", "assets/svgs/brain_icon.svg"}}},
            {"gender", "female"},
            {"tone", QJsonArray{"friendly"}},
            {"working_style", "concise"}};
}

// Serves the assistant together with a gem and its providers. The unlimited gem has a null quota
// and no remaining amount, while the limited one adds up: 125400 used and 874600 remaining make
// the quota of 1000000. The unlimited profile lists one model, the limited one three models from
// two providers.
void serveShotProfile(StillBackend& backend, bool unlimited) {
    const QJsonObject gem = unlimited ? QJsonObject{{"id", "g-14"},
                                                    {"name", "Logistics Planner"},
                                                    {"working_style", "step_by_step"},
                                                    {"tone", QJsonArray{}},
                                                    {"quota", QJsonValue::Null},
                                                    {"used", 48200},
                                                    {"period_key", ""}}
                                      : QJsonObject{{"id", "g-11"},
                                                    {"name", "Sales Assistant"},
                                                    {"working_style", "detailed"},
                                                    {"tone", QJsonArray{"professional"}},
                                                    {"quota", 1000000},
                                                    {"used", 125400},
                                                    {"remaining", 874600},
                                                    {"period_key", "2025-02"}};
    const QJsonArray providers =
        unlimited ? QJsonArray{QJsonObject{{"provider", "gemini"}, {"model", "gemini-2.0-flash"}}}
                  : QJsonArray{QJsonObject{{"provider", "chatgpt"}, {"model", "gpt-4o"}},
                               QJsonObject{{"provider", "chatgpt"}, {"model", "gpt-4o-mini"}},
                               QJsonObject{{"provider", "claude"}, {"model", "claude-sonnet-4"}}};
    backend.serveJson("/bot-behaviors",
                      QJsonObject{{"data", QJsonObject{{"bot_behavior", shotAssistant()},
                                                       {"gem", gem},
                                                       {"providers", providers}}}});
}

// Updates a copy of the current company with only the key mode changed, and runs the update
// through runTask before the caller goes on. Without a current company it does nothing.
void setShotKeyMode(ProviderContainer& container, const QString& mode) {
    const std::optional<Company> current = container.read(currentCompanyProvider);
    if (current) {
        runTask(container.read(currentCompanyNotifierProvider)
                    .updateCurrentCompany(current->copyWith({.llmConfigMode = mode})));
    }
}

} // namespace

// Returns false without a navigator, before anything is served or changed. After that a failed
// picture or a missing sheet only turns the result false, and the remaining pictures are still
// taken.
bool saveAskBehaviorShots(QWidget& window, MyApp& app, ProviderContainer& container,
                          StillBackend& backend,
                          const std::function<bool(QWidget&, const QString&)>& save) {
    Navigator* navigator = navigatorKey.currentState();
    if (!navigator) {
        return false;
    }
    // The options are served before the providers are invalidated, so that their next read asks
    // the still backend instead of keeping an earlier answer.
    backend.serveFile("/llm/bot-behavior-options", kShotBehaviorOptions, "application/json");
    container.invalidate(aiApiServiceProvider);
    container.invalidate(botBehaviorOptionsProvider);
    container.read(checkHasInternetProvider).set(true);
    // Read before the loop changes the mode. A missing company and an unset mode both give an
    // empty string here.
    const QString modeBefore =
        container.read(currentCompanyProvider)
            ? container.read(currentCompanyProvider)->llmConfigMode.value_or(QString())
            : QString();
    bool ok = true;
    // Opens the sheet and returns once it has settled. The task handle ends with this lambda while
    // the sheet stays open, so later code finds the sheet through the window instead.
    const auto openSheet = [&] {
        QCoro::Task<void> shown = ask::BotBehaviorSelectorSideSheet::show(navigator, container);
        Q_UNUSED(shown);
        settleUntil(
            [&window] {
                // The sheet can exist before its data does, so the wait also asks for the finished
                // set-up and at least one section title; otherwise a half-loaded sheet could be
                // saved.
                auto* sheet = window.findChild<ask::BotBehaviorSelectorSideSheet*>();
                return sheet && sheet->isInitialized() && !sheet->sectionTitles().isEmpty();
            },
            3000);
        // The infinity animation a little way into its loop.
        settleFor(700);
    };
    for (const ShotLook& look : kShotLooks) {
        look.apply(app);
        // Company comes first, then individual, giving three pictures for each look: two sheets
        // and one name editor.
        for (const bool individual : {false, true}) {
            // The order matters: mode and profile must both be in place before the response is
            // invalidated, and the sheet opens last. Opened earlier, it could show the previous
            // pass's quota.
            setShotKeyMode(container,
                           individual ? QStringLiteral("individual") : QStringLiteral("company"));
            serveShotProfile(backend, individual);
            container.invalidate(botBehaviorResponseProvider);
            openSheet();
            const QString name = individual ? QStringLiteral("ask_behavior_individual_unlimited")
                                            : QStringLiteral("ask_behavior_company_quota");
            ok = save(window, name + look.suffix()) && ok;
            // The editor is taken in company mode only, over the sheet that was just saved.
            if (!individual) {
                auto* sheet = window.findChild<ask::BotBehaviorSelectorSideSheet*>();
                if (sheet) {
                    // The call opens the editor and its task stays pending while the editor is up,
                    // so the code waits for the widget to appear and not for the task.
                    QCoro::Task<void> editing = sheet->onEditName();
                    Q_UNUSED(editing);
                    settleUntil([&window] { return window.findChild<ask::EditNameSideSheet*>(); },
                                2000);
                    settleFor(300);
                    ok = save(window, QStringLiteral("ask_behavior_edit_name") + look.suffix()) &&
                         ok;
                } else {
                    // A sheet that never appeared counts as a failure, even if the picture of the
                    // window itself was saved.
                    ok = false;
                }
            }
            // Closes the editor and the sheet together, so the next search through the window does
            // not find the old sheet.
            navigator->popUntilFirst();
            settleFor(200);
        }
    }
    kShotLooks[0].apply(app);
    // Other pictures may share this container, so the company gets back the mode read at the
    // start.
    setShotKeyMode(container, modeBefore);
    return ok;
}
