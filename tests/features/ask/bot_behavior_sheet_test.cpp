/*
 * Drives the bot behaviour sheet through real clicks and keys against a fake backend, and the
 * balance label alone on virtual time. The fixture's handlers read `profile`, `mode` and
 * `saveReply` when they are called, so a test sets these before it calls openSheet(), which waits
 * until profile and options have arrived. Clicks on chips then change providers in the shared
 * container, canUpdate() tells whether the sheet has something to save, and saves() with
 * fieldsOf() shows what was posted. Tests that open the sheet repeatedly close it and wait for it
 * to go before opening it again.
 */
#include "ask_fixture.h"

#include "common_widget/buttons/ink_icon_button.h"
#include "common_widget/common_button.h"
#include "common_widget/fields/common_text_field.h"
#include "core/logging/dev_log.h"
#include "features/ai_api/data/datasources/ai_api_service.h"
#include "features/ai_api/presentation/ai_api_providers.h"
#include "features/ai_api/presentation/offered/behavior_chip.h"
#include "features/ai_api/presentation/offered/change_avatar_side_sheet.h"
#include "features/ask/presentation/providers/ai_assistant_providers.h"
#include "features/ask/presentation/widgets/balance_amount_label.h"
#include "features/ask/presentation/widgets/bot_behavior_selector_side_sheet.h"
#include "features/ask/presentation/widgets/edit_name_side_sheet.h"
#include "framework/navigation/navigator.h"
#include "framework/navigation/route.h"
#include "l10n/app_localizations_scope.h"
#include "recording_toasts.h"
#include "shared/theme/theme_controller.h"
#include "shared/toast/app_toast.h"

#include <QCoreApplication>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QTest>

using ask::BotBehaviorSelectorSideSheet;
using ask::EditNameSideSheet;

namespace {

// The assertion leaves only this helper, so after a null widget the test is marked as failed but
// carries on with its next line.
void clickOn(QWidget* widget) {
    ASSERT_NE(widget, nullptr);
    QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
}

// Keeps the order of the chips, so comparing the labels also checks the order on screen.
QStringList chipLabels(const QList<BehaviorChip*>& chips) {
    QStringList labels;
    for (BehaviorChip* chip : chips) {
        labels << chip->label();
    }
    return labels;
}

// Typed as a user would: key by key, or committed by the input method for other scripts
// (and for long pastes).
void typeInto(QLineEdit* line, const QString& text) {
    // Key clicks suit only short plain text. One character from 0x7F up, or a length of 100 or
    // more, sends the whole text through the input method: ten thousand times "x" is plain but
    // takes that path for its length.
    bool latin = true;
    for (const QChar c : text) {
        latin = latin && c.unicode() < 0x7F;
    }
    if (latin && text.size() < 100) {
        QTest::keyClicks(line, text);
        return;
    }
    // The text arrives as a single edit at the cursor. sendEvent() delivers at once and takes no
    // ownership, so the event can live on the stack.
    QInputMethodEvent commit;
    commit.setCommitString(text);
    QCoreApplication::sendEvent(line, &commit);
}

// Gives null for a label that is not there. clickOn() reports that as a failure, but a caller that
// uses the result directly relies on the chip being present.
BehaviorChip* chipNamed(const QList<BehaviorChip*>& chips, const QString& label) {
    for (BehaviorChip* chip : chips) {
        if (chip->label() == label) {
            return chip;
        }
    }
    return nullptr;
}

// The option catalogue, written as text so the categories keep this order.
const char kBehaviorOptions[] =
    R"({"gender":[{"value":"male","label":"Male"},{"value":"female","label":"Female"}],)"
    R"("tone":[{"value":"formal","label":"Formal"},{"value":"friendly","label":"Friendly"},)"
    R"({"value":"humorous","label":"Humorous"}],)"
    R"("working_style":[{"value":"concise","label":"Concise"},{"value":"detailed","label":"Detailed"}],)"
    R"("expertise_level":[{"value":"beginner","label":"Beginner"},{"value":"expert","label":"Expert"}],)"
    R"("empty_category":[]})";

} // namespace

// The behaviour sheet inside a 1280-wide navigator over the fake backend: the profile of
// `profile`, the catalogue above, saves answered by `saveReply`.
class BotBehaviorSheetTest : public AskTest {
protected:
    // The overrides are added before the base SetUp() and the replies registered after it. The
    // lambdas capture `this` and look at the members only when they run, not here.
    void SetUp() override {
        // Without transitions a route is there or gone without an animation to wait for.
        Navigator::setAnimationsEnabled(false);
        ThemeController::instance().setThemeMode(AppThemeMode::light);
        AppToast::setOverlayService(&toasts);
        AppToast::setTimeSource(&h.time);
        extraOverrides.push_back(aiApiServiceProvider.overrideWith(
            [this](Ref&) { return std::make_shared<AiApiService>(*api); }));
        // Reads `mode` when the provider is built, so a test can still switch to individual mode
        // before it opens the sheet.
        extraOverrides.push_back(aiKeyModeProvider.overrideWith([this](Ref&) { return mode; }));
        AskTest::SetUp();
        // The body is put together for each request, so a profile changed in the middle of a test
        // shows up with the next load.
        h.backend.on("GET", "/bot-behaviors", [this](const FakeHttpRequest&) {
            return FakeHttpReply::json(200, QJsonObject{{"data", profile}});
        });
        h.backend.on("GET", "/llm/bot-behavior-options", [](const FakeHttpRequest&) {
            return FakeHttpReply::bytes(200, kBehaviorOptions, "application/json");
        });
        h.backend.on("POST", "/bot-behaviors",
                     [this](const FakeHttpRequest&) { return saveReply; });
        // The member's profile uses av-1, which leaves av-2 as a real change to choose.
        h.backend.on("GET", "/avatars", [](const FakeHttpRequest&) {
            return FakeHttpReply::json(
                200,
                QJsonObject{
                    {"data",
                     QJsonArray{
                         QJsonObject{{"id", "av-1"}, {"url", "assets/svgs/ai_avatar/default.svg"}},
                         QJsonObject{{"id", "av-2"}, {"url", "assets/svgs/brain_icon.svg"}}}}});
        });
        navigator = std::make_unique<Navigator>();
        navigator->resize(1280, 800);
        navigator->setHome(new QWidget);
        new AppLocalizationsScope(navigator.get());
        navigator->show();
    }
    // The widgets go first, while the base fixture they were opened with is still up. The toast
    // pointers are cleared last, but before the recorder they lead to is destroyed.
    void TearDown() override {
        navigator.reset();
        // Every test starts at the same virtual instant: let the next one show the same texts.
        AppToast::reserveDedupSlot(QString(), h.time.now().addYears(1));
        AskTest::TearDown();
        AppToast::setOverlayService(nullptr);
        AppToast::setTimeSource(nullptr);
    }

    // A member's profile: name, avatar, gender, tones and working style, then the assigned
    // behaviour and the providers.
    static QJsonObject member(const QString& name, const QJsonArray& tones = {"friendly"},
                              const QString& workingStyle = "concise") {
        // The defaults are the starting point that changes are measured against: avatar av-1,
        // female, friendly and concise.
        return {
            {"id", "bb-1"},
            {"name", name},
            {"profile_type", "avatar"},
            {"profile_id", "av-1"},
            {"profile", QJsonObject{{"id", "av-1"}, {"url", "assets/svgs/ai_avatar/default.svg"}}},
            {"gender", "female"},
            {"tone", tones},
            {"working_style", workingStyle}};
    }

    // Looks only at the current route, so it gives null both when the sheet is closed and while
    // another sheet lies over it. A wait for null therefore means "closed or covered".
    BotBehaviorSelectorSideSheet* sheet() const {
        Route* route = navigator->currentRoute();
        return route && route->view() ? route->view()->findChild<BotBehaviorSelectorSideSheet*>()
                                      : nullptr;
    }
    // The same lookup for any widget type, used for the sheets that open on top of this one.
    template <class W> W* top() const {
        Route* route = navigator->currentRoute();
        return route && route->view() ? route->view()->findChild<W*>() : nullptr;
    }
    // Opens the sheet and waits until the profile has been applied and the options show.
    BotBehaviorSelectorSideSheet* openSheet() {
        // The member keeps hold of the task while the sheet is open. Opening again replaces it, so
        // the earlier sheet should be closed by then.
        shown = std::make_unique<QCoro::Task<void>>(
            BotBehaviorSelectorSideSheet::show(navigator.get(), *container));
        // A fatal assertion cannot be used in a function that returns a value, so a timeout only
        // records a failure here. That is why the tests check the returned pointer before using
        // it.
        EXPECT_TRUE(until([&] {
            BotBehaviorSelectorSideSheet* s = sheet();
            return s && !s->showsBodySpinner() &&
                   container->read(botBehaviorOptionsProvider).state().hasValue();
        }));
        drainEvents();
        return sheet();
    }
    // False when no sheet is on top as well as when the button is disabled, so a false result
    // proves something only while the sheet is known to be open.
    bool canUpdate() { return sheet() && sheet()->updateButton()->canPress(); }
    // Loading and saving use the same path, so only the method tells them apart.
    QList<FakeHttpRequest> saves() const {
        QList<FakeHttpRequest> posts;
        for (const FakeHttpRequest& r : h.backend.requestsTo("/bot-behaviors")) {
            if (r.method == "POST") {
                posts << r;
            }
        }
        return posts;
    }
    // A list of pairs keeps the order and any repeated names, such as several "tone[]" parts.
    // Comparing it with an expected list therefore also rules out extra fields.
    static QList<QPair<QString, QString>> fieldsOf(const FakeHttpRequest& request) {
        QList<QPair<QString, QString>> fields;
        for (const FakeHttpPart& part : request.multipartParts()) {
            fields << qMakePair(part.name, QString::fromUtf8(part.body));
        }
        return fields;
    }

    QString mode = QStringLiteral("company");
    // There is no "gem" entry by default, which means no behaviour is assigned; tests that need
    // one add it before opening the sheet.
    QJsonObject profile{{"bot_behavior", member("Nova")}, {"providers", QJsonArray{}}};
    FakeHttpReply saveReply = FakeHttpReply::json(
        200, QJsonObject{{"data", QJsonObject{{"id", "bb-1"}, {"name", "Nova"}}}});
    RecordingToasts toasts;
    std::unique_ptr<Navigator> navigator;
    std::unique_ptr<QCoro::Task<void>> shown;
};

TEST_F(BotBehaviorSheetTest, CompanyModeTakesTheAssignedStyleAndFallsBackToTheMembersTones) {
    // The assigned "detailed" wins over the member's "concise", but the empty tone list gives
    // nothing to take, so the member's "friendly" stays.
    profile["gem"] = QJsonObject{
        {"id", "g1"}, {"working_style", "detailed"}, {"tone", QJsonArray{}}, {"quota", 100}};
    BotBehaviorSelectorSideSheet* s = openSheet();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(container->read(ask::selectedTonesProvider).state(), QStringList{"friendly"});
    EXPECT_EQ(container->read(ask::selectedBehaviorsProvider).state().value("working_style"),
              std::optional<QString>("detailed"));
    // Tone and working style are not offered; the empty category is left out; the assigned
    // values show read-only, working style first.
    EXPECT_EQ(s->sectionTitles(), (QStringList{"Gender", "Expertise Level", "Behavior"}));
    const QList<BehaviorChip*> readOnly = s->chipsOf("Behavior");
    EXPECT_EQ(chipLabels(readOnly), (QStringList{"Detailed", "Friendly"}));
    for (BehaviorChip* chip : readOnly) {
        EXPECT_TRUE(chip->isSelected());
    }
    // A click on a read-only chip must not switch it off or clear the value behind it.
    clickOn(readOnly.first());
    drainEvents();
    EXPECT_EQ(container->read(ask::selectedBehaviorsProvider).state().value("working_style"),
              std::optional<QString>("detailed"));
    EXPECT_TRUE(chipNamed(s->chipsOf("Gender"), "Female")->isSelected());
    // The working style differs from the member's own, but it came from the assignment and not
    // from the user, so there is nothing to save.
    EXPECT_FALSE(canUpdate());
}

TEST_F(BotBehaviorSheetTest, CompanyModeCountsOnlyAvatarGenderAndName) {
    profile["gem"] =
        QJsonObject{{"id", "g1"}, {"working_style", "detailed"}, {"tone", QJsonArray{"formal"}}};
    BotBehaviorSelectorSideSheet* s = openSheet();
    ASSERT_NE(s, nullptr);
    // Another category, a tone or a working style written behind the sheet's back: nothing.
    clickOn(chipNamed(s->chipsOf("Expertise Level"), "Expert"));
    drainEvents();
    EXPECT_TRUE(chipNamed(s->chipsOf("Expertise Level"), "Expert")->isSelected());
    EXPECT_FALSE(canUpdate());
    // Company mode offers no tone chips to click, so the provider is written directly. The
    // read-only section follows it, yet the button stays disabled.
    container->read(ask::selectedTonesProvider).set(QStringList{"humorous"});
    drainEvents();
    EXPECT_EQ(chipLabels(s->chipsOf("Behavior")), (QStringList{"Detailed", "Humorous"}));
    EXPECT_FALSE(canUpdate());

    // Gender counts; choosing the first value again undoes it.
    clickOn(chipNamed(s->chipsOf("Gender"), "Male"));
    drainEvents();
    EXPECT_TRUE(canUpdate());
    // Female is the value from the profile. The button depends on a comparison with that value,
    // not on whether a chip was clicked.
    clickOn(chipNamed(s->chipsOf("Gender"), "Female"));
    drainEvents();
    EXPECT_FALSE(canUpdate());

    // The avatar counts, and it goes with the save together with the gender change.
    QCoro::Task<void> tapping = s->onAvatarTap();
    // The avatars come from a request of their own, so the tiles have to be awaited before one can
    // be clicked.
    ASSERT_TRUE(until([&] {
        auto* avatars = top<ChangeAvatarSideSheet>();
        return avatars && avatars->avatarTiles().size() == 2;
    }));
    clickOn(top<ChangeAvatarSideSheet>()->findChild<QWidget*>("avatarTile_av-2"));
    ASSERT_TRUE(until([&] { return top<ChangeAvatarSideSheet>()->updateButton()->canPress(); }));
    clickOn(top<ChangeAvatarSideSheet>()->updateButton());
    // sheet() gives null while the avatar sheet is on top, so this also waits for that one to
    // close.
    ASSERT_TRUE(until([&] { return sheet() && canUpdate(); }));
    EXPECT_EQ(s->avatarSource(), QStringLiteral("assets/svgs/brain_icon.svg"));
    clickOn(s->updateButton());
    // Gender is back at its first value by now and the expertise level does not count, which
    // leaves only the two avatar fields in the request.
    ASSERT_TRUE(until([&] { return saves().size() == 1; }));
    // Company mode sends no tone or working style, and the unchanged name stays out.
    EXPECT_EQ(fieldsOf(saves().first()),
              (QList<QPair<QString, QString>>{{"profile_type", "avatar"}, {"profile_id", "av-2"}}));
}

TEST_F(BotBehaviorSheetTest, IndividualModeSendsTheOneChosenToneAndClosesOnSuccess) {
    mode = QStringLiteral("individual");
    // The assignment differs from the member's values in both fields, so showing the wrong source
    // would be noticed.
    profile["gem"] =
        QJsonObject{{"id", "g1"}, {"working_style", "detailed"}, {"tone", QJsonArray{"formal"}}};
    BotBehaviorSelectorSideSheet* s = openSheet();
    ASSERT_NE(s, nullptr);
    // The member's own values, not the assigned behaviour's.
    EXPECT_EQ(s->sectionTitles(),
              (QStringList{"Gender", "Tone", "Working Style", "Expertise Level"}));
    EXPECT_TRUE(chipNamed(s->chipsOf("Tone"), "Friendly")->isSelected());
    EXPECT_TRUE(chipNamed(s->chipsOf("Working Style"), "Concise")->isSelected());
    EXPECT_FALSE(canUpdate());
    clickOn(chipNamed(s->chipsOf("Tone"), "Humorous"));
    drainEvents();
    // Tones exclude each other here: choosing Humorous clears Friendly.
    EXPECT_FALSE(chipNamed(s->chipsOf("Tone"), "Friendly")->isSelected());
    EXPECT_TRUE(canUpdate());
    // This count includes the first load, and the save itself adds one more request to the same
    // path. With one load so far, the save makes it two and only a reload makes it three, hence
    // the check for more than `loads + 1` at the end.
    const int loads = int(h.backend.requestsTo("/bot-behaviors").size());
    clickOn(s->updateButton());
    ASSERT_TRUE(until([&] { return sheet() == nullptr; }));
    ASSERT_EQ(saves().size(), 1);
    // The avatar goes along although it is unchanged, while the unchanged name, gender and working
    // style are left out.
    EXPECT_EQ(fieldsOf(saves().first()),
              (QList<QPair<QString, QString>>{
                  {"profile_type", "avatar"}, {"profile_id", "av-1"}, {"tone[]", "humorous"}}));
    EXPECT_EQ(toasts.texts(ToastKind::success), QStringList{"Bot behavior saved successfully"});
    // Every view of the profile reloads.
    container->read(botBehaviorResponseProvider);
    EXPECT_TRUE(
        until([&] { return int(h.backend.requestsTo("/bot-behaviors").size()) > loads + 1; }));
}

TEST_F(BotBehaviorSheetTest, AnUnsavedChoiceIsStillThereWhenTheSheetOpensAgain) {
    mode = QStringLiteral("individual");
    BotBehaviorSelectorSideSheet* s = openSheet();
    ASSERT_NE(s, nullptr);
    clickOn(chipNamed(s->chipsOf("Expertise Level"), "Expert"));
    clickOn(chipNamed(s->chipsOf("Working Style"), "Detailed"));
    drainEvents();
    // Closes the sheet without pressing Update, so nothing has been posted.
    Route::closeRouteOf(s);
    // openSheet() accepts whatever sheet it finds on top, so the old one has to be gone before the
    // next call.
    ASSERT_TRUE(until([&] { return sheet() == nullptr; }));
    s = openSheet();
    ASSERT_NE(s, nullptr);
    // The other category keeps its choice; gender and working style start from the profile.
    EXPECT_TRUE(chipNamed(s->chipsOf("Expertise Level"), "Expert")->isSelected());
    EXPECT_TRUE(chipNamed(s->chipsOf("Working Style"), "Concise")->isSelected());
}

TEST_F(BotBehaviorSheetTest, AnEmptyNameShowsMyAgentUntilTheEditorGivesOne) {
    // A name made only of blanks counts as empty.
    profile["bot_behavior"] = member("   ");
    BotBehaviorSelectorSideSheet* s = openSheet();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->shownName(), QStringLiteral("My Agent"));
    clickOn(chipNamed(s->chipsOf("Gender"), "Male"));
    drainEvents();
    // The gender has changed, which would be enough to save, but without a name the button stays
    // disabled.
    EXPECT_FALSE(canUpdate());

    clickOn(s->editNameButton());
    ASSERT_TRUE(until([&] { return top<EditNameSideSheet>() != nullptr; }));
    EditNameSideSheet* editor = top<EditNameSideSheet>();
    QLineEdit* line = editor->field()->lineEdit();
    ASSERT_NE(line, nullptr);
    // Blanks can be neither pressed nor submitted with Enter.
    QTest::keyClicks(line, "   ");
    EXPECT_FALSE(editor->updateButton()->canPress());
    QTest::keyClick(line, Qt::Key_Return);
    drainEvents();
    // The same editor must still be on top: Enter on blanks neither closes nor replaces it.
    ASSERT_EQ(top<EditNameSideSheet>(), editor);
    // The three blanks are still in the field, so it now holds "   Nova ". Trimmed on both sides
    // this gives the "Nova" expected below.
    QTest::keyClicks(line, "Nova ");
    EXPECT_TRUE(editor->updateButton()->canPress());
    QTest::keyClick(line, Qt::Key_Return);
    // `s` can still be used here because the behaviour sheet stayed open underneath the editor.
    ASSERT_TRUE(until([&] { return top<EditNameSideSheet>() == nullptr && sheet(); }));
    EXPECT_EQ(s->shownName(), QStringLiteral("Nova"));
    EXPECT_TRUE(canUpdate());
    clickOn(s->updateButton());
    ASSERT_TRUE(until([&] { return saves().size() == 1; }));
    const QList<QPair<QString, QString>> fields = fieldsOf(saves().first());
    // Only the two changed fields matter here, so the others and their order are left unchecked.
    EXPECT_TRUE(fields.contains(qMakePair(QStringLiteral("name"), QStringLiteral("Nova"))));
    EXPECT_TRUE(fields.contains(qMakePair(QStringLiteral("gender"), QStringLiteral("male"))));
}

TEST_F(BotBehaviorSheetTest, TheNameEditorAcceptsOnlyANewNonBlankName) {
    struct Case {
        const char* name;
        QString current;
        QString typed;
        bool accepted;
    };
    // Names are compared after trimming, so "  Nova " is no change from "Nova". Length sets no
    // limit, and combining marks must come through the input method intact.
    const QList<Case> cases{
        {"the same name", "Nova", "  Nova ", false},
        {"blanks", "Nova", "   ", false},
        {"a new name", "Nova", "  Luna ", true},
        {"ten thousand characters", "", QString(10000, u'x'), true},
        {"Myanmar with marks", "", QStringLiteral("မင်္ဂလာ"), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EditNameSideSheet editor(c.current);
        // The editor is emptied first, so the field ends up holding only what is typed and not the
        // current name in front of it.
        editor.field()->setText(QString());
        typeInto(editor.field()->lineEdit(), c.typed);
        EXPECT_EQ(editor.canSubmit(), c.accepted);
        EXPECT_EQ(editor.updateButton()->canPress(), c.accepted);
        if (c.accepted) {
            EXPECT_EQ(editor.field()->text().trimmed(), c.typed.trimmed());
        }
    }
}

TEST_F(BotBehaviorSheetTest, TheBalanceBarFollowsTheAssignedBehaviour) {
    struct Case {
        const char* name;
        QJsonValue gem;
        QString amount; // empty: no balance shown
        bool unlimited;
        double progress;
        QString reset;
        QString quota;
    };
    // With 250 of 1000 used the progress is 0.25, and the period key 2025-02 resets on the last
    // day of that month. December has no "remaining", so the amount shown is the whole quota, 2K,
    // and not 2000 - 500. Using 300 of 100 would give 3 and is held at 1. A quota of 0 is still a
    // quota; only null means unlimited.
    const QList<Case> cases{
        {"quota of nothing", QJsonObject{{"quota", 0}, {"used", 0}}, "0 Tk", false, 0, {}, "0 Tk"},
        {"part used, period key",
         QJsonObject{{"quota", 1000}, {"used", 250}, {"remaining", 750}, {"period_key", "2025-02"}},
         "750 Tk", false, 0.25, "Usage reset on 28 Feb 2025", "1K Tk"},
        {"December", QJsonObject{{"quota", 2000}, {"used", 500}, {"period_key", "2024-12"}},
         "2K Tk", false, 0.25, "Usage reset on 31 Dec 2024", "2K Tk"},
        {"overused",
         QJsonObject{{"quota", 100}, {"used", 300}, {"remaining", 0}},
         "0 Tk",
         false,
         1.0,
         {},
         "100 Tk"},
        {"unlimited without date",
         QJsonObject{{"quota", QJsonValue()}, {"period_key", ""}},
         "Unlimited",
         true,
         1.0,
         {},
         {}},
        {"unlimited with restart",
         QJsonObject{{"quota", QJsonValue()}, {"restart_at", "2025-03-01T00:00:00"}},
         "Unlimited",
         true,
         1.0,
         "Usage reset on 01 Mar 2025",
         {}},
        {"nothing assigned", QJsonValue(), {}, false, 0, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QJsonObject gem = c.gem.toObject();
        gem["id"] = "g1";
        // The id is added only to real objects. The null of the last case goes in unchanged and
        // stands for nothing assigned.
        profile["gem"] = c.gem.isObject() ? QJsonValue(gem) : c.gem;
        // Drops the response loaded for the case before, so that openSheet() fetches the profile
        // just set.
        container->invalidate(botBehaviorResponseProvider);
        BotBehaviorSelectorSideSheet* s = openSheet();
        ASSERT_NE(s, nullptr);
        if (c.amount.isEmpty()) {
            EXPECT_EQ(s->balanceLabel(), nullptr);
        } else {
            ASSERT_NE(s->balanceLabel(), nullptr);
            EXPECT_EQ(s->balanceLabel()->shownText(), c.amount);
            EXPECT_EQ(s->balanceBar()->isUnlimited(), c.unlimited);
            // Without a quota there is no share to compute, so the progress is compared only for
            // limited cases.
            if (!c.unlimited) {
                EXPECT_DOUBLE_EQ(s->balanceBar()->progress(), c.progress);
            }
            EXPECT_EQ(s->resetText(), c.reset);
            EXPECT_EQ(s->quotaText(), c.quota);
            // The footer appears as soon as one of its two texts has something to show, so
            // "unlimited without date" has none.
            EXPECT_EQ(s->showsFooter(), !c.reset.isEmpty() || !c.quota.isEmpty());
        }
        Route::closeRouteOf(s);
        ASSERT_TRUE(until([&] { return sheet() == nullptr; }));
    }
}

TEST_F(BotBehaviorSheetTest, ProvidersAreGroupedByKeyInFirstSeenOrder) {
    // "chatgpt" comes twice with "claude" in between. It must give one section, at the place where
    // it was first seen, holding both models.
    profile["providers"] =
        QJsonArray{QJsonObject{{"provider", "chatgpt"}, {"model", "gpt-4o"}},
                   QJsonObject{{"provider", "claude"}, {"model", "claude-4"}},
                   QJsonObject{{"provider", "chatgpt"}, {"model", "gpt-4o-mini"}},
                   QJsonObject{{"provider", "mystery"}, {"model", "m1"}}};
    BotBehaviorSelectorSideSheet* s = openSheet();
    ASSERT_NE(s, nullptr);
    const QStringList titles = s->sectionTitles();
    // The provider sections follow "Behavior". If that title were missing, indexOf() would give -1
    // and mid(0) the whole list, so the comparison below would fail.
    const QStringList providers = titles.mid(titles.indexOf("Behavior") + 1);
    // A key without a known display name, "mystery", is shown as it is.
    EXPECT_EQ(providers, (QStringList{AiProvider::displayName("chatgpt"),
                                      AiProvider::displayName("claude"), "mystery"}));
    EXPECT_EQ(s->modelsOf(AiProvider::displayName("chatgpt")),
              (QStringList{"gpt-4o", "gpt-4o-mini"}));
}

TEST_F(BotBehaviorSheetTest, AFailedSaveToastsAndKeepsTheChoices) {
    mode = QStringLiteral("individual");
    // The message in the reply is the text the error toast must show.
    saveReply = FakeHttpReply::json(422, QJsonObject{{"message", "The name field is required."}});
    BotBehaviorSelectorSideSheet* s = openSheet();
    ASSERT_NE(s, nullptr);
    clickOn(chipNamed(s->chipsOf("Working Style"), "Detailed"));
    drainEvents();
    clickOn(s->updateButton());
    ASSERT_TRUE(until([&] { return !toasts.texts(ToastKind::error).isEmpty(); }));
    EXPECT_EQ(toasts.texts(ToastKind::error), QStringList{"The name field is required."});
    // The very same sheet has to stay on top, unlike after a successful save.
    ASSERT_EQ(sheet(), s);
    EXPECT_TRUE(chipNamed(s->chipsOf("Working Style"), "Detailed")->isSelected());
    // The button may come back a little after the toast, so it is awaited. The kept choice can
    // then be sent again.
    ASSERT_TRUE(until([&] { return canUpdate(); }));
    EXPECT_TRUE(toasts.texts(ToastKind::success).isEmpty());
}

TEST_F(BotBehaviorSheetTest, OnlyAssetsAndWebAddressesFromTheServerAreDrawn) {
    struct Case {
        const char* name;
        QString url;
        QString drawn;
    };
    const QString fallback = QString::fromLatin1(BotBehaviorSelectorSideSheet::defaultAvatar);
    const QList<Case> cases{
        {"a file path", "/etc/x.png", fallback},
        {"a file address", "file:///etc/x.png", fallback},
        {"a relative path", "../x.png", fallback},
        {"an asset", "assets/svgs/brain_icon.svg", "assets/svgs/brain_icon.svg"},
        {"an http picture", "http://127.0.0.1:1/a.png", "http://127.0.0.1:1/a.png"},
        {"none", "", fallback},
    };
    // Each case replaces only the picture of the profile, then loads and opens the sheet afresh.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QJsonObject behavior = member("Nova");
        behavior["profile"] = QJsonObject{{"id", "x"}, {"url", c.url}};
        profile["bot_behavior"] = behavior;
        container->invalidate(botBehaviorResponseProvider);
        BotBehaviorSelectorSideSheet* s = openSheet();
        ASSERT_NE(s, nullptr);
        // Compares only the chosen source, so the picture does not have to exist or load.
        EXPECT_EQ(s->avatarSource(), c.drawn);
        Route::closeRouteOf(s);
        ASSERT_TRUE(until([&] { return sheet() == nullptr; }));
    }
}

// The token label on virtual time: frames only while shown, the empty box when the
// animation cannot be loaded.
class BalanceAmountLabelTest : public ::testing::Test {
protected:
    void SetUp() override { ThemeController::instance().setThemeMode(AppThemeMode::light); }
    VirtualTimeSource time;
};

TEST_F(BalanceAmountLabelTest, TheInfinityPlaysOnlyWhileShown) {
    // With neither a quota nor a remaining amount the label stands for unlimited use.
    BalanceAmountLabel label(std::nullopt, std::nullopt, BalanceAmountLabel::Style{}, nullptr,
                             &time);
    EXPECT_EQ(label.shownText(), QStringLiteral("Unlimited"));
    // The animation is loaded by the first show, so a label that is never shown has none.
    EXPECT_FALSE(label.hasAnimation());
    label.show();
    ASSERT_TRUE(label.hasAnimation());
    EXPECT_TRUE(label.isAnimating());
    EXPECT_GE(label.sizeHint().width(), BalanceAmountLabel::animationSide);
    // Showing the label may already draw frames, so the count is compared with this value and not
    // with zero.
    const int first = label.renderedFrames();
    time.advance(500);
    EXPECT_GT(label.renderedFrames(), first);
    EXPECT_GT(label.currentFrame(), 0);
    label.hide();
    EXPECT_FALSE(label.isAnimating());
    // Hidden, the count must stay the same even though two virtual seconds pass.
    const int hidden = label.renderedFrames();
    time.advance(2000);
    EXPECT_EQ(label.renderedFrames(), hidden);
    // A quota stops it for good.
    label.show();
    // The label is visible at this point, so it is the quota and not hiding that stops the
    // animation. With nothing given for the remaining amount, the quota of 1500 itself is shown as
    // 1.5K.
    label.setBalance(1500, std::nullopt);
    EXPECT_FALSE(label.isAnimating());
    EXPECT_EQ(label.shownText(), QStringLiteral("1.5K Tk"));
}

TEST_F(BalanceAmountLabelTest, AnAnimationThatCannotLoadLeavesTheEmptyBox) {
    QTemporaryDir empty;
    ASSERT_TRUE(empty.isValid());
    // Points the assets at an empty directory. This has to happen before show(), which is when the
    // animation is loaded.
    qputenv("VELMORA_ASSETS_DIR", empty.path().toUtf8());
    QStringList lines;
    // The sink sees messages from every source, so it keeps only the label's own.
    const int sink = addDevLogSink([&lines](const QString& name, const QString& message) {
        if (name == QLatin1String("BalanceAmountLabel")) {
            lines << message;
        }
    });
    BalanceAmountLabel label(std::nullopt, std::nullopt, BalanceAmountLabel::Style{}, nullptr,
                             &time);
    label.show();
    // The variable applies to the whole process, so it is removed right after the load and later
    // tests find their assets again.
    qunsetenv("VELMORA_ASSETS_DIR");
    // The sink refers to the local `lines`, so it must not stay registered beyond this test.
    removeDevLogSink(sink);
    EXPECT_FALSE(label.hasAnimation());
    EXPECT_FALSE(label.isAnimating());
    // The failure is reported exactly once.
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines.first().startsWith(QStringLiteral("Infinity animation failed to load: ")));
    // Must be the same font the label draws its text with, or the width below would not match.
    const QFontMetrics unit(
        AppTheme::font(ThemeController::themeOf(&label), AppTextStyle{11, 500, 1.2}));
    // The empty box keeps its place: its side, a gap of 5, then the width of the word.
    EXPECT_EQ(label.sizeHint().width(),
              BalanceAmountLabel::fallbackSide + 5 + unit.horizontalAdvance("Unlimited"));
}
