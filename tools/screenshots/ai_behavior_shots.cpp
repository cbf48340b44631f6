/*
 * Serves fixed behaviours, options, models and avatars, then opens the behaviour manager and its
 * sheets over them and saves each as a picture. In each look one manager page stays pushed while
 * the create, edit and assignment sheets open on it in turn, each closed before the next. The
 * deactivation and avatar sheets follow once in light English, and last the mobile page in
 * navigators of its own. The create form is filled through its fields and its form notifier, not
 * by input events. Served ids and option values are used again by the scenes, so the two have to
 * be changed together.
 */
#include "ai_behavior_shots.h"

#include "shot_settle.h"
#include "still_backend.h"

#include "common_widget/fields/common_text_field.h"
#include "core/network/connectivity_providers.h"
#include "core/session/app_keys.h"
#include "features/ai_api/presentation/ai_api_providers.h"
#include "features/ai_api/presentation/ai_behavior_form_notifier.h"
#include "features/ai_api/presentation/ai_behaviors/ai_behavior_list_model.h"
#include "features/ai_api/presentation/ai_behaviors/ai_behavior_manager_mobile_page.h"
#include "features/ai_api/presentation/ai_behaviors/ai_behavior_manager_view.h"
#include "features/ai_api/presentation/ai_behaviors/create_ai_behavior_side_sheet.h"
#include "features/ai_api/presentation/ai_behaviors/deactivate_ai_behavior_side_sheet.h"
#include "features/ai_api/presentation/offered/change_avatar_side_sheet.h"
#include "features/member/presentation/widgets/add_ai_behaviors_side_sheet.h"
#include "framework/navigation/navigator.h"
#include "framework/navigation/page_route.h"
#include "framework/state/provider_container.h"
#include "my_app.h"
#include "shared/theme/theme_controller.h"

#include <QJsonArray>
#include <QJsonObject>

namespace {

// Fifteen names fill exactly one page, matching the per_page value that the list answer reports.
const char* const kShotBehaviorNames[] = {
    "Sales Assistant", "Customer Support",   "Import Paperwork Helper",
    "Invoice Checker", "Stock Counter",      "Delivery Planner",
    "Quote Writer",    "Meeting Summariser", "HR Policy Guide",
    "Safety Coach",    "Price Negotiator",   "Warehouse Guide",
    "Report Drafter",  "Tender Reviewer",    "Email Polisher"};

// The same object serves as a list row and as the detail answer, so the list and the edit sheet
// agree. Rows differ in id and name alone, and the provider and model used here also appear in the
// config and model answers.
QJsonObject shotBehavior(const QString& id, const QString& name) {
    return {
        {"id", id},
        {"name", name},
        {"instruction", "Answer customer questions about prices and stock, politely and briefly."},
        {"tone", QJsonArray{"friendly"}},
        {"working_style", "concise"},
        {"providers", QJsonArray{QJsonObject{{"provider", "chatgpt"},
                                             {"model", "gpt-4o"},
                                             {"quota", 1000000},
                                             {"can_attach", true},
                                             {"enabled", true}}}}};
}

void serveAiBehaviorData(StillBackend& backend) {
    QJsonArray rows;
    // Ids follow the order of the names from 1: g-1 is Sales Assistant and g-15 is Email Polisher.
    // Moving the first name would break the match with shotEdited() and the detail answer.
    int i = 1;
    for (const char* name : kShotBehaviorNames) {
        rows.append(shotBehavior(QStringLiteral("g-%1").arg(i++), QString::fromUtf8(name)));
    }
    // The options are taken from the finished rows, so their ids and names cannot drift from the
    // list.
    QJsonArray options;
    for (const QJsonValue& row : rows) {
        options.append(QJsonObject{{"id", row["id"]}, {"name", row["name"]}});
    }
    backend.serveJson("/gems/options", QJsonObject{{"data", options}});
    // The detail is that of g-1, the behaviour the edit sheet is opened for.
    backend.serveJson("/gems/g-", QJsonObject{{"data", shotBehavior("g-1", "Sales Assistant")}});
    // 36 behaviours at 15 a page need three pages (15 + 15 + 6), which is what last_page says,
    // though rows for the first page are all that is served.
    backend.serveJson("/gems", QJsonObject{{"data", rows},
                                           {"meta", QJsonObject{{"current_page", 1},
                                                                {"last_page", 3},
                                                                {"per_page", 15},
                                                                {"total", 36}}}});
    // The 1m option has the value 1000000, the same as the quota in shotBehavior(), so the quota
    // of the served behaviours is among the choices.
    backend.serveJson(
        "/llm/quota-options",
        QJsonObject{
            {"data", QJsonArray{QJsonObject{{"key", "unlimited"}, {"value", QJsonValue::Null}},
                                QJsonObject{{"key", "100k"}, {"value", 100000}},
                                QJsonObject{{"key", "1m"}, {"value", 1000000}}}}});
    // Friendly and concise are the values the served behaviours hold, and the create form sets
    // friendly and step_by_step. Removing one of these would leave a form with a value that has no
    // option.
    backend.serveJson(
        "/llm/bot-behavior-options",
        QJsonObject{
            {"tone", QJsonArray{QJsonObject{{"value", "friendly"}, {"label", "Friendly"}},
                                QJsonObject{{"value", "professional"}, {"label", "Professional"}},
                                QJsonObject{{"value", "humorous"}, {"label", "Humorous"}},
                                QJsonObject{{"value", "empathetic"}, {"label", "Empathetic"}}}},
            {"working_style",
             QJsonArray{QJsonObject{{"value", "concise"}, {"label", "Concise"}},
                        QJsonObject{{"value", "detailed"}, {"label", "Detailed"}},
                        QJsonObject{{"value", "step_by_step"}, {"label", "Step by step"}},
                        QJsonObject{{"value", "analytical"}, {"label", "Analytical"}}}}});
    // The one configured provider is chatgpt, which both the served behaviours and the create form
    // use.
    backend.serveJson(
        "/llm/configs",
        QJsonObject{{"data", QJsonArray{QJsonObject{{"id", "cfg-1"},
                                                    {"provider", "chatgpt"},
                                                    {"api_key", "sk-shwepyi-9f3KqL2mX7vT4wZ8"},
                                                    {"is_setup", true}}}}});
    // Must keep gpt-4o, which the served behaviours name and the create form chooses.
    backend.serveJson("/llm/models",
                      QJsonObject{{"data", QJsonArray{"gpt-4o", "gpt-4o-mini", "o3-mini"}}});
    // The urls are paths of the app's own assets. The id and url of av-2 are repeated in the
    // avatar scene at the end and have to stay equal to these.
    backend.serveJson(
        "/avatars",
        QJsonObject{
            {"data",
             QJsonArray{QJsonObject{{"id", "av-1"}, {"url", "assets/svgs/ai_avatar/default.svg"}},
                        QJsonObject{{"id", "av-2"}, {"url", "assets/svgs/brain_icon.svg"}},
                        QJsonObject{{"id", "av-3"}, {"url", "assets/svgs/ai_api.svg"}}}}});
}

// Carries just the id and name, as the caller of a sheet would know them from a list. The other
// fields keep their defaults, and the edit scene waits for the form's baseline before it saves.
AiBehavior shotEdited() {
    AiBehavior behavior;
    behavior.id = QStringLiteral("g-1");
    behavior.name = QStringLiteral("Sales Assistant");
    return behavior;
}

// The member already holds g-1, the same behaviour that the assignment sheet is opened with.
CompanyMember shotMember() {
    CompanyMember member;
    member.id = QStringLiteral("105");
    member.name = QStringLiteral("Khin Thida Win");
    member.role = MemberRole{QStringLiteral("r"), QStringLiteral("Accountant"), QString()};
    member.gem = shotEdited();
    return member;
}

} // namespace

bool saveAiBehaviorShots(QWidget& window, MyApp& app, ProviderContainer& container,
                         StillBackend& backend,
                         const std::function<bool(QWidget&, const QString&)>& save) {
    Navigator* navigator = navigatorKey.currentState();
    if (!navigator) {
        return false;
    }
    // The answers go in first, so that a service built after the invalidation below finds them on
    // its first request.
    serveAiBehaviorData(backend);
    container.invalidate(aiApiServiceProvider);
    bool ok = true;
    for (const ShotLook& look : kShotLooks) {
        look.apply(app);
        container.read(checkHasInternetProvider).set(true);
        // The raw pointer is good until popUntilFirst() at the end of this turn; the three sheets
        // below open from this view.
        auto* view = new AiBehaviorManagerView(container, true);
        navigator->push(new PageRoute(view));
        settleUntil([view] { return view->model()->loadedCount() > 0; }, 3000);
        settleFor(200);
        ok = save(window, QStringLiteral("ai_behavior_manager") + look.suffix()) && ok;

        // The create sheet's two steps.
        QCoro::Task<void> creating = CreateAiBehaviorSideSheet::show(view, container, std::nullopt);
        Q_UNUSED(creating);
        settleUntil([&window] { return window.findChild<CreateAiBehaviorSideSheet*>() != nullptr; },
                    2000);
        auto* sheet = window.findChild<CreateAiBehaviorSideSheet*>();
        // Without the sheet neither create picture can be made, so the run counts as failed but
        // goes on to the next scene.
        if (sheet) {
            sheet->nameField()->setText(QStringLiteral("Delivery Planner"));
            sheet->instructionsField()->setText(
                QStringLiteral("Plan the week's deliveries from the open orders."));
            // The form's state lives in the container under the sheet's own key. Reading with
            // another key would fill in a different form, and the picture would show an empty one.
            AiBehaviorFormUiNotifier& form =
                container.read(aiBehaviorFormUiProvider(sheet->formKey()));
            form.setTone(QStringLiteral("friendly"));
            form.setWorkingStyle(QStringLiteral("step_by_step"));
            settleFor(400);
            ok = save(window, QStringLiteral("ai_behavior_create_identity") + look.suffix()) && ok;
            // The second step is filled in order: the provider first, then a pause for the form to
            // react to it, then a model of that provider.
            form.goToAiBrain();
            form.setProvider(QStringLiteral("chatgpt"));
            settleFor(300);
            form.setModel(QStringLiteral("gpt-4o"));
            settleFor(400);
            ok = save(window, QStringLiteral("ai_behavior_create_brain") + look.suffix()) && ok;
        } else {
            ok = false;
        }
        // The create sheet has to be gone before the edit sheet opens: both are the same class,
        // and findChild() in the next wait could find either.
        navigator->pop();
        settleFor(200);

        QCoro::Task<void> editing = CreateAiBehaviorSideSheet::show(view, container, shotEdited());
        Q_UNUSED(editing);
        settleUntil(
            [&window] {
                // The sheet exists before its data does, so the wait also asks for the form's
                // baseline. The lookup is repeated on each check because the sheet may not be
                // there at first.
                auto* edit = window.findChild<CreateAiBehaviorSideSheet*>();
                return edit && edit->formState().baseline;
            },
            3000);
        settleFor(400);
        ok = save(window, QStringLiteral("ai_behavior_edit") + look.suffix()) && ok;
        navigator->pop();
        settleFor(200);

        QCoro::Task<void> assigning =
            AddAiBehaviorsSideSheet::show(view, container, shotEdited(), shotMember(), {});
        Q_UNUSED(assigning);
        settleFor(500);
        ok = save(window, QStringLiteral("ai_behavior_assign") + look.suffix()) && ok;
        // Removes the manager page together with the sheet, so the next look starts with a newly
        // built view.
        navigator->popUntilFirst();
        settleFor(200);
    }
    // The loop leaves the last look in place. Entry 0 has to be light English, as the fixed
    // picture names below say so.
    kShotLooks[0].apply(app);

    auto* view = new AiBehaviorManagerView(container, true);
    navigator->push(new PageRoute(view));
    settleFor(300);
    QCoro::Task<bool> deactivating =
        DeactivateAiBehaviorSideSheet::show(view, container, shotEdited());
    Q_UNUSED(deactivating);
    settleFor(400);
    ok = save(window, QStringLiteral("ai_behavior_deactivate_light_en")) && ok;
    // Takes away the deactivation sheet but keeps the view, which the avatar sheet needs as its
    // context.
    navigator->pop();
    settleFor(200);
    // Names the second served avatar by id and url, so the sheet opens with a current choice that
    // is in its list.
    QCoro::Task<std::optional<ChangeAvatarResult>> avatar = ChangeAvatarSideSheet::show(
        view, container, QStringLiteral("av-2"), QStringLiteral("assets/svgs/brain_icon.svg"),
        BotProfileType::avatar);
    Q_UNUSED(avatar);
    settleFor(600);
    ok = save(window, QStringLiteral("ai_avatar_sheet_light_en")) && ok;
    navigator->popUntilFirst();
    settleFor(200);

    // The mobile page, on a phone-sized navigator of its own; then in a small window, where
    // the create button sits in its own band under the list.
    struct MobileShot {
        QSize size;
        ShotLook look;
        // The name without its look; the suffix is added when the picture is saved.
        const char* name;
    };
    // The 800 by 600 size appears twice under one name. Entries 0 and 3 are different looks, so
    // their suffixes keep the second picture from replacing the first.
    const MobileShot mobileShots[] = {
        {QSize(400, 820), kShotLooks[0], "ai_behavior_mobile"},
        {QSize(800, 600), kShotLooks[0], "ai_behavior_mobile_800"},
        {QSize(800, 600), kShotLooks[3], "ai_behavior_mobile_800"},
    };
    for (const MobileShot& shot : mobileShots) {
        shot.look.apply(app);
        // A window of its own, destroyed at the end of each turn, so nothing has to be popped and
        // the main window keeps its size.
        Navigator phone;
        phone.resize(shot.size);
        auto* page = new AiBehaviorManagerMobilePage(container);
        phone.setHome(page);
        phone.show();
        settleUntil([page] { return page->view()->model()->loadedCount() > 0; }, 3000);
        settleFor(200);
        ok = save(phone, QString::fromLatin1(shot.name) + shot.look.suffix()) && ok;
    }
    kShotLooks[0].apply(app);
    return ok;
}
