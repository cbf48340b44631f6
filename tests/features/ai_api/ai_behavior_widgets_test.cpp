/*
 * Drives the AI behaviour manager, its mobile page and its side sheets as real widgets against the
 * fixture's backend, then checks both what is shown and what was requested. A test seeds the
 * fixture's lists, detail or reply statuses first and starts the container after that; sheets are
 * then opened through their show functions on the navigator. Opening, loading and closing happen
 * asynchronously, so the tests wait on a visible condition before touching the next widget. A
 * sheet is looked up among the navigator's children, so a null lookup means that it has closed.
 */
#include "ai_behavior_fixture.h"

#include "common_widget/buttons/common_check_box.h"
#include "common_widget/buttons/ink_icon_button.h"
#include "common_widget/common_button.h"
#include "common_widget/common_ink_well.h"
#include "common_widget/dialogs/common_outlined_button.h"
#include "common_widget/dropdowns/common_select_dropdown.h"
#include "common_widget/fields/common_search_field.h"
#include "common_widget/fields/common_text_field.h"
#include "common_widget/fields/text_controller.h"
#include "common_widget/overlays/snack_bar.h"
#include "common_widget/type_ahead/common_type_ahead.h"
#include "features/ai_api/presentation/ai_api_providers.h"
#include "features/ai_api/presentation/ai_behavior_form_notifier.h"
#include "features/ai_api/presentation/ai_behavior_providers.h"
#include "features/ai_api/presentation/ai_behaviors/ai_behavior_list_model.h"
#include "features/ai_api/presentation/ai_behaviors/ai_behavior_manager_mobile_page.h"
#include "features/ai_api/presentation/ai_behaviors/ai_behavior_manager_view.h"
#include "features/ai_api/presentation/ai_behaviors/create_ai_behavior_side_sheet.h"
#include "features/ai_api/presentation/ai_behaviors/deactivate_ai_behavior_side_sheet.h"
#include "features/ai_api/presentation/offered/ai_behavior_type_ahead.h"
#include "features/ai_api/presentation/offered/behavior_chip.h"
#include "features/ai_api/presentation/offered/change_avatar_side_sheet.h"
#include "features/member/presentation/widgets/add_ai_behaviors_side_sheet.h"
#include "framework/async/coro.h"

#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Selects the old text before typing, so the new text replaces it instead of being added. The
// editor may be a single-line or a multi-line widget; with another kind nothing is typed and no
// failure is reported.
void typeInto(CommonTextField* field, const QString& text) {
    QWidget* editor = field->editor();
    editor->setFocus();
    if (auto* line = qobject_cast<QLineEdit*>(editor)) {
        line->selectAll();
        QTest::keyClicks(line, text);
    } else if (auto* plain = qobject_cast<QPlainTextEdit*>(editor)) {
        plain->selectAll();
        QTest::keyClicks(plain, text);
    }
}

// Replaces the search text the way a person does, so every change is reported.
void retype(CommonSearchField* field, const QString& text) {
    field->lineEdit()->setFocus();
    field->lineEdit()->selectAll();
    // Backspace on the selection empties the field, which is also how an empty text is entered. A
    // non-empty text therefore passes through an empty query first.
    QTest::keyClick(field->lineEdit(), Qt::Key_Backspace);
    if (!text.isEmpty()) {
        QTest::keyClicks(field->lineEdit(), text);
    }
}

// A null widget records a fatal failure, but the assertion leaves this helper only: the calling
// test goes on with its next line.
void click(QWidget* widget) {
    ASSERT_TRUE(widget);
    QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
}

// The role is the same for each member, so tests tell members apart by id and name.
CompanyMember member(const QString& id, const QString& name) {
    CompanyMember m;
    m.id = id;
    m.name = name;
    m.role = MemberRole{"r1", "Accountant", "accountant"};
    return m;
}

// Leaves everything but id and name at its default. A sheet opened with this value has to get the
// remaining fields, such as the instructions, from the served detail.
AiBehavior behavior(const QString& id, const QString& name) {
    AiBehavior b;
    b.id = id;
    b.name = name;
    return b;
}

} // namespace

class AiBehaviorWidgetsTest : public AiBehaviorFixture {
protected:
    void TearDown() override {
        // The view was built on the fixture's container, so it is destroyed while the fixture is
        // still whole.
        view_.reset();
        AiBehaviorFixture::TearDown();
    }
    // Permissions have to be given here because the container starts before the view is built. The
    // view stays owned by the test; callers get a plain pointer that is valid until view_ is
    // reset.
    AiBehaviorManagerView* openManager(const QSet<QString>& permissions = allPermissions()) {
        startWith(permissions);
        view_ = std::make_unique<AiBehaviorManagerView>(*container_, true);
        view_->resize(1280, 760);
        view_->show();
        // Either rows or an empty message ends the wait, so the helper serves seeded and empty
        // lists alike. It uses EXPECT because a fatal assertion cannot be used in a function that
        // returns a value.
        EXPECT_TRUE(waitFor([&] {
            return view_->model()->loadedCount() > 0 || !view_->shownEmptyMessage().isEmpty();
        }));
        return view_.get();
    }
    // Finds a sheet of the given type below the navigator, or null. With two of the same type
    // present the result would be ambiguous, so tests wait for one to vanish before opening the
    // next.
    template <class Sheet> Sheet* sheet() const { return navigator_->findChild<Sheet*>(); }
    // Opens the sheet with no behaviour, which means creating a new one. The task from show is not
    // awaited, because the sheet has to stay open for the test. Whether the sheet takes its narrow
    // or wide form follows from the navigator's size.
    CreateAiBehaviorSideSheet* openCreate(bool desktop = true) {
        QCoro::Task<void> opening =
            CreateAiBehaviorSideSheet::show(navigator_.get(), *container_, std::nullopt);
        Q_UNUSED(opening);
        EXPECT_TRUE(waitFor([&] { return sheet<CreateAiBehaviorSideSheet>() != nullptr; }));
        Q_UNUSED(desktop);
        settle();
        return sheet<CreateAiBehaviorSideSheet>();
    }
    // Fills the first step far enough for the next button to work: name, instructions and two
    // personality chips. Expects a freshly opened sheet that is still on that step.
    void fillIdentity(CreateAiBehaviorSideSheet* s) {
        typeInto(s->nameField(), "Planner");
        typeInto(s->instructionsField(), "Plan the week");
        // The chips are not there from the start, so the first one is awaited before either is
        // clicked.
        ASSERT_TRUE(waitFor([&] { return s->findChild<BehaviorChip*>("optionChip_friendly"); }));
        click(s->findChild<BehaviorChip*>("optionChip_friendly"));
        click(s->findChild<BehaviorChip*>("optionChip_concise"));
        settle();
    }

    // Kept as a member so that the view outlives openManager; a test may reset it early when it
    // needs a different page.
    std::unique_ptr<AiBehaviorManagerView> view_;
};

// Twenty behaviours are seeded and the first load brings 15, so the remaining five need a second
// request.
TEST_F(AiBehaviorWidgetsTest, ManagerPaintsRowsAndFetchesTheNextPageAtTheEnd) {
    seedActive(20);
    AiBehaviorManagerView* view = openManager();
    EXPECT_EQ(view->model()->rowCount(), 15);
    EXPECT_TRUE(view->createButton());
    EXPECT_TRUE(view->delegate()->canEdit());
    // Only the rows on screen are painted.
    view->delegate()->resetPaintedRows();
    // repaint paints at once instead of queueing, so the counter can be read on the next line. The
    // window is 760 high, which leaves some of the 15 rows outside the viewport.
    view->listView()->viewport()->repaint();
    EXPECT_LT(view->delegate()->paintedRows(), 15);
    // Brings the last loaded row into view and paints it, after which the second page is expected.
    view->listView()->scrollToBottom();
    view->listView()->viewport()->repaint();
    ASSERT_TRUE(waitFor([&] { return view->model()->loadedCount() == 20; }));
    // Compares the whole list of requests, so a page fetched twice would fail as well, for example
    // 1, 2, 2.
    EXPECT_EQ(pagesAsked("active"), (QList<int>{1, 2}));
}

// The model holds 15 of 20 behaviours throughout the search; a row that is not loaded yet cannot
// be found.
TEST_F(AiBehaviorWidgetsTest, SearchFiltersTheLoadedRowsAndNeverFetches) {
    seedActive(20);
    AiBehaviorManagerView* view = openManager();
    QTest::keyClicks(view->searchField()->lineEdit(), "zzz");
    EXPECT_EQ(view->shownEmptyMessage(), QStringLiteral("No results found"));
    // Matches one of the 15 loaded rows. A fetch would be wrong here although the filtered list is
    // short and its end is in view.
    retype(view->searchField(), "Behavior 12");
    EXPECT_EQ(view->model()->rowCount(), 1);
    // The last loaded row is on screen, yet nothing is fetched while searching.
    retype(view->searchField(), "15");
    view->listView()->viewport()->repaint();
    settle();
    // Still just the first page. Since retype empties the field for a moment before typing, this
    // also shows that the short return to the full list starts no fetch.
    EXPECT_EQ(pagesAsked("active"), (QList<int>{1}));
    // Cleared: the whole list again, and paging resumes at its end.
    retype(view->searchField(), QString());
    EXPECT_EQ(view->model()->rowCount(), 15);
    view->listView()->scrollToBottom();
    view->listView()->viewport()->repaint();
    ASSERT_TRUE(waitFor([&] { return view->model()->loadedCount() == 20; }));
}

// Nothing active is seeded, so the view opens on an empty list, and the one retired entry can come
// only from the other tab.
TEST_F(AiBehaviorWidgetsTest, EmptyListsAndTabs) {
    inactive_.append(gem("i1", "Retired"));
    AiBehaviorManagerView* view = openManager();
    EXPECT_EQ(view->shownEmptyMessage(), QStringLiteral("No data available"));
    click(view->inactiveTab());
    ASSERT_TRUE(waitFor([&] { return view->model()->loadedCount() == 1; }));
    EXPECT_EQ(view->model()->behaviorAt(0).name, QStringLiteral("Retired"));
    // The chosen tab is kept in a provider and not just in the widget: false stands for the
    // inactive list.
    EXPECT_FALSE(container_->read(aiBehaviorShowActiveProvider).state());
}

// Viewing is granted alone. The create controls are absent rather than disabled, while the rows
// stay and merely lose their edit icon.
TEST_F(AiBehaviorWidgetsTest, WithoutPermissionsThereIsNoCreateAndNoEdit) {
    seedActive(2);
    AiBehaviorManagerView* view = openManager({"view_gem"});
    EXPECT_FALSE(view->createButton());
    EXPECT_FALSE(view->createIconButton());
    EXPECT_FALSE(view->delegate()->canEdit());

    // The desktop view goes before the mobile page builds its own view on the same container, so
    // the page is judged alone.
    view_.reset();
    auto page = std::make_unique<AiBehaviorManagerMobilePage>(*container_);
    page->resize(400, 800);
    page->show();
    EXPECT_FALSE(page->createFab());
}

// On the mobile page the search field is hidden until toggled. If closing kept the query, the list
// would stay filtered with no field on screen to explain why.
TEST_F(AiBehaviorWidgetsTest, ClosingTheMobileSearchClearsTheText) {
    seedActive(3);
    startWith();
    auto page = std::make_unique<AiBehaviorManagerMobilePage>(*container_);
    page->resize(400, 800);
    page->show();
    ASSERT_TRUE(waitFor([&] { return page->view()->model()->loadedCount() == 3; }));
    EXPECT_TRUE(page->createFab());
    // isVisibleTo asks whether the field would show when the page does, so the answer does not
    // depend on the window being exposed.
    EXPECT_FALSE(page->view()->searchField()->isVisibleTo(page.get()));
    click(page->searchToggle());
    EXPECT_TRUE(page->view()->searchField()->isVisibleTo(page.get()));
    QTest::keyClicks(page->view()->searchField()->lineEdit(), "3");
    EXPECT_EQ(page->view()->model()->rowCount(), 1);
    click(page->searchToggle());
    // Provider, field and list are checked separately, because clearing one of them does not prove
    // that the others followed.
    EXPECT_EQ(container_->read(aiBehaviorSearchQueryProvider).state(), QString());
    EXPECT_EQ(page->view()->searchField()->text(), QString());
    EXPECT_EQ(page->view()->model()->rowCount(), 3);
}

// Compares the floating button with each row's edit icon in page coordinates, for a wide and a
// narrow page and over the whole scroll range.
TEST_F(AiBehaviorWidgetsTest, TheCreateButtonCoversNoRowsEditIconAtAnyScroll) {
    seedActive(15);
    startWith();
    for (const QSize size : {QSize(800, 600), QSize(400, 820)}) {
        auto page = std::make_unique<AiBehaviorManagerMobilePage>(*container_);
        page->resize(size);
        page->show();
        ASSERT_TRUE(waitFor([&] { return page->view()->model()->loadedCount() == 15; }));
        settle();
        QWidget* fab = page->createFab();
        ASSERT_TRUE(fab);
        QListView* list = page->view()->listView();
        // The button and the viewport have different parents, so both rectangles are mapped to the
        // page before they can be compared.
        const QRect button(fab->mapTo(page.get(), QPoint(0, 0)), fab->size());
        const QRect viewport(list->viewport()->mapTo(page.get(), QPoint(0, 0)),
                             list->viewport()->size());
        // The whole list scrolled through: no edit icon on screen lies under the button.
        for (int value = 0;; value = std::min(value + 17, list->verticalScrollBar()->maximum())) {
            // Moves in steps of 17 and clamps the last one to the maximum. With a maximum of 40
            // the values are 0, 17, 34 and 40, so the very end is tested too.
            list->verticalScrollBar()->setValue(value);
            for (int row = 0; row < list->model()->rowCount(); ++row) {
                // visualRect is relative to the viewport, hence the shift to page coordinates.
                // Cutting with the viewport turns the icon of a row that is scrolled away into a
                // null rectangle, which intersects nothing.
                const QRect icon = AiBehaviorItemDelegate::editIconRect(
                                       list->visualRect(list->model()->index(row, 0)))
                                       .translated(viewport.topLeft())
                                       .intersected(viewport);
                EXPECT_FALSE(icon.intersects(button))
                    << size.width() << "x" << size.height() << " row " << row << " at " << value;
            }
            // The loop has to end here: past this point the clamped value would repeat forever. A
            // list that needs no scrolling has maximum 0 and gets exactly one pass.
            if (value == list->verticalScrollBar()->maximum()) {
                break;
            }
        }
    }
}

// The three chips share one tap counter, so the final number shows which of them react.
TEST_F(AiBehaviorWidgetsTest, BehaviorChipStylesAndTaps) {
    int taps = 0;
    BehaviorChip form(
        QStringLiteral("Friendly"), QStringLiteral("x"), false, [&taps] { ++taps; },
        BehaviorChipStyle::form());
    BehaviorChip selector(
        QStringLiteral("Friendly"), QStringLiteral("x"), false, [&taps] { ++taps; },
        BehaviorChipStyle::selector());
    BehaviorChip readOnly(
        QStringLiteral("Friendly"), QStringLiteral("x"), true, [&taps] { ++taps; },
        BehaviorChipStyle::selector(), true);
    EXPECT_EQ(form.sizeHint().width(), 160);
    EXPECT_EQ(form.emojiOpacity(), 1.0);
    // An unselected chip in the selector style dims its emoji to 0.55, whereas the unselected form
    // chip above stays at full opacity.
    EXPECT_EQ(selector.emojiOpacity(), 0.55);
    selector.setSelected(true);
    EXPECT_EQ(selector.emojiOpacity(), 1.0);
    for (BehaviorChip* chip : {&form, &selector, &readOnly}) {
        chip->show();
        click(chip);
    }
    // Three clicks but two taps: the read-only chip swallows its own.
    EXPECT_EQ(taps, 2);
}

// Walks through both steps without choosing a provider, which must be accepted.
TEST_F(AiBehaviorWidgetsTest, CreateWithoutAProviderSendsAnEmptyProviderList) {
    seedActive(1);
    // The list is opened first so that there is a loaded one for the new behaviour to appear in.
    openManager();
    CreateAiBehaviorSideSheet* s = openCreate();
    ASSERT_TRUE(s);
    ASSERT_TRUE(s->nextButton());
    EXPECT_FALSE(s->nextButton()->canPress());
    fillIdentity(s);
    ASSERT_TRUE(waitFor([&] { return s->nextButton() && s->nextButton()->canPress(); }));
    // Nobody picked a limit, so this value comes from the form's own default.
    EXPECT_EQ(s->formState().usageLimit, QStringLiteral("unlimited"));
    click(s->nextButton());
    settle();
    // The confirm button belongs to the second step; its presence shows that the step changed.
    ASSERT_TRUE(s->confirmButton());
    click(s->confirmButton());
    ASSERT_TRUE(waitFor([&] { return sheet<CreateAiBehaviorSideSheet>() == nullptr; }));
    const QJsonObject body = lastBody("POST", "/gems");
    EXPECT_EQ(body["name"], "Planner");
    // The key has to be present with an empty array. A missing key would read as undefined and
    // differ from it.
    EXPECT_EQ(body["providers"], QJsonArray{});
    // The created behaviour stands at the top, before the one that was seeded.
    EXPECT_EQ(view_->model()->behaviorAt(0).name, QStringLiteral("Planner"));
}

// The limit is set on the first step and sent after the second, so it has to outlive the change of
// step.
TEST_F(AiBehaviorWidgetsTest, TheChosenLimitSurvivesTheSecondStep) {
    startWith();
    CreateAiBehaviorSideSheet* s = openCreate();
    fillIdentity(s);
    ASSERT_TRUE(waitFor([&] { return s->usageLimitField()->options().size() == 3; }));
    // Sets the limit in the form's state, found by this sheet's own key, instead of going through
    // the drop-down. The options must have arrived first, because the field can show only a limit
    // that it offers.
    container_->read(aiBehaviorFormUiProvider(s->formKey())).setUsageLimit("1m");
    settle();
    EXPECT_EQ(s->usageLimitField()->shownText(), QStringLiteral("1M"));
    click(s->nextButton());
    settle();
    ASSERT_TRUE(waitFor([&] {
        // Existing is not enough: the chip must also be visible before it is clicked.
        return s->findChild<QWidget*>("providerChip_chatgpt") &&
               s->findChild<QWidget*>("providerChip_chatgpt")->isVisible();
    }));
    click(s->findChild<QWidget*>("providerChip_chatgpt"));
    ASSERT_TRUE(waitFor([&] { return s->findChild<QWidget*>("modelRow_gpt-4o") != nullptr; }));
    click(s->findChild<QWidget*>("modelRow_gpt-4o"));
    settle();
    click(s->confirmButton());
    ASSERT_TRUE(waitFor([&] { return !h_.backend.requestsTo("/gems", "POST").isEmpty(); }));
    const QJsonObject body = lastBody("POST", "/gems");
    // The choice "1m" is sent as the number 1000000, once for the behaviour and once more for its
    // provider.
    EXPECT_EQ(body["quota"].toInteger(), 1000000);
    // Fatal, since the next two lines index into the array.
    ASSERT_EQ(body["providers"].toArray().size(), 1);
    EXPECT_EQ(body["providers"][0]["model"], "gpt-4o");
    EXPECT_EQ(body["providers"][0]["quota"].toInteger(), 1000000);
}

// The second record holds a key made of two blanks. A record with a blank key counts as
// unconnected, just like having no key.
TEST_F(AiBehaviorWidgetsTest, UnconnectedProvidersCannotBePicked) {
    serveConfigs(QJsonArray{QJsonObject{{"provider", "chatgpt"},
                                        {"id", "cfg-1"},
                                        {"api_key", "sk-abcdefghijklmnopqrst"}},
                            QJsonObject{{"provider", "claude"}, {"api_key", "  "}}});
    startWith();
    CreateAiBehaviorSideSheet* s = openCreate();
    // The served keys, not the catalogue's defaults, decide which chips are connected.
    ASSERT_TRUE(waitFor(
        [&] { return configLoads_ > 0 && !container_->read(aiConfigsLoadingProvider).state(); }));
    // Jumps to the second step through the form's state, so the first one need not be filled in.
    container_->read(aiBehaviorFormUiProvider(s->formKey())).goToAiBrain();
    ASSERT_TRUE(waitFor([&] {
        QWidget* chip = s->findChild<QWidget*>("providerChip_claude");
        return chip && chip->isVisible();
    }));
    EXPECT_TRUE(s->findChild<QWidget*>("providerChip_chatgpt")->property("connected").toBool());
    QWidget* claude = s->findChild<QWidget*>("providerChip_claude");
    EXPECT_FALSE(claude->property("connected").toBool());
    // An unconnected chip is taken out of mouse handling altogether, and the click below must
    // leave the form without a provider.
    EXPECT_TRUE(claude->testAttribute(Qt::WA_TransparentForMouseEvents));
    click(claude);
    EXPECT_FALSE(s->formState().provider);
}

// The same sheet is opened on a wide and then on a narrow navigator; only the width differs.
TEST_F(AiBehaviorWidgetsTest, StepperReadsStepOnMobileAndStepWithTitleOnDesktop) {
    startWith(allPermissions(), {1280, 800});
    CreateAiBehaviorSideSheet* desktop = openCreate();
    EXPECT_EQ(desktop->stepperTexts(),
              (QStringList{"STEP\nIdentity & Personality", "STEP\nAI Brain"}));
    click(desktop->closeButton());
    // The wide sheet must be gone before the next is opened, or the lookup could return the old
    // one.
    ASSERT_TRUE(waitFor([&] { return sheet<CreateAiBehaviorSideSheet>() == nullptr; }));
    navigator_->resize(420, 800);
    CreateAiBehaviorSideSheet* mobile = openCreate();
    EXPECT_EQ(mobile->stepperTexts(), (QStringList{"STEP 1", "STEP 2"}));
    EXPECT_TRUE(mobile->findChild<QLabel*>("stepHeadingOne"));
}

// Each pass opens the same behaviour for editing, first with the delete permission and then
// without it.
TEST_F(AiBehaviorWidgetsTest, EditSeedsFromTheDetailAndOffersDeactivateOnlyWithItsPermission) {
    detail_ = gem("g1", "Seeded",
                  QJsonArray{QJsonObject{{"provider", "chatgpt"},
                                         {"model", "gpt-4o"},
                                         {"quota", 750000},
                                         {"can_attach", true}}});
    for (const bool canDelete : {true, false}) {
        SCOPED_TRACE(canDelete);
        QSet<QString> permissions = allPermissions();
        if (!canDelete) {
            permissions.remove("delete_gem");
        }
        startWith(permissions);
        QCoro::Task<void> opening = CreateAiBehaviorSideSheet::show(navigator_.get(), *container_,
                                                                    behavior("g1", "Seeded"));
        Q_UNUSED(opening);
        // Waits for the baseline and not just for the sheet: the sheet opens before the detail has
        // arrived, and its fields are filled from that detail.
        ASSERT_TRUE(waitFor([&] {
            auto* s = sheet<CreateAiBehaviorSideSheet>();
            return s && s->formState().baseline;
        }));
        CreateAiBehaviorSideSheet* s = sheet<CreateAiBehaviorSideSheet>();
        EXPECT_EQ(s->nameField()->text(), QStringLiteral("Seeded"));
        EXPECT_EQ(s->instructionsField()->text(), QStringLiteral("Be helpful."));
        // The stored limit matched no option: the field's default picks the first, so the
        // value that will be saved is shown and "Update" is on.
        ASSERT_TRUE(waitFor([&] { return s->formState().usageLimit.has_value(); }));
        EXPECT_EQ(s->formState().usageLimit, QStringLiteral("unlimited"));
        ASSERT_TRUE(waitFor([&] { return s->updateButton() && s->updateButton()->canPress(); }));
        // The button is either there or absent, so its pointer is compared with the permission of
        // this pass.
        EXPECT_EQ(s->deactivateButton() != nullptr, canDelete);
        click(s->closeButton());
        ASSERT_TRUE(waitFor([&] { return sheet<CreateAiBehaviorSideSheet>() == nullptr; }));
    }
}

// The backend refuses the write with 422. One message is expected, and the sheet must stay open
// with what was typed.
TEST_F(AiBehaviorWidgetsTest, AFailedSubmitToastsOnceAndKeepsTheInput) {
    writeStatus_ = 422;
    startWith();
    CreateAiBehaviorSideSheet* s = openCreate();
    fillIdentity(s);
    click(s->nextButton());
    settle();
    click(s->confirmButton());
    ASSERT_TRUE(waitFor([&] { return !toasts_.shown.empty(); }));
    // Lets pending work finish after the first toast, so that a second one would be caught by the
    // exact comparison below.
    settle();
    EXPECT_EQ(toasts_.texts(), (QStringList{"The name has already been taken."}));
    // Compares pointers: the very same sheet must survive, not a new one opened in its place.
    ASSERT_EQ(sheet<CreateAiBehaviorSideSheet>(), s);
    EXPECT_EQ(s->nameField()->text(), QStringLiteral("Planner"));
    // The error is cleared once it has been shown, so the form does not keep holding it.
    EXPECT_FALSE(container_->read(aiBehaviorFormProvider).state().error);
}

// Confirming requires the agreement to be ticked, and unticking it locks the button again.
TEST_F(AiBehaviorWidgetsTest, DeactivationFollowsTheAgreement) {
    seedActive(2);
    startWith();
    // Back answers false and deletes nothing.
    TaskResult<bool> back(
        DeactivateAiBehaviorSideSheet::show(navigator_.get(), *container_, behavior("a1", "B")));
    ASSERT_TRUE(waitFor([&] { return sheet<DeactivateAiBehaviorSideSheet>() != nullptr; }));
    DeactivateAiBehaviorSideSheet* s = sheet<DeactivateAiBehaviorSideSheet>();
    EXPECT_FALSE(s->confirmButton()->canPress());
    click(s->agreement()->findChild<CommonInkWell*>());
    EXPECT_TRUE(s->confirmButton()->canPress());
    click(s->agreement()->findChild<CommonInkWell*>());
    EXPECT_FALSE(s->confirmButton()->canPress());
    click(s->backButton());
    // Closing with Back completes the task, so its answer can be read only after this wait.
    ASSERT_TRUE(waitFor([&] { return back.isDone(); }));
    EXPECT_FALSE(back.get());
    EXPECT_TRUE(h_.backend.requestsTo("/gems/a1", "DELETE").isEmpty());
    // The answer can arrive before the sheet is gone. The second part opens the same type again,
    // so the old one must vanish first.
    ASSERT_TRUE(waitFor([&] { return sheet<DeactivateAiBehaviorSideSheet>() == nullptr; }));

    // Two equal failures show the strip twice.
    deleteStatus_ = 409;
    TaskResult<bool> failing(
        DeactivateAiBehaviorSideSheet::show(navigator_.get(), *container_, behavior("a1", "B")));
    ASSERT_TRUE(waitFor([&] { return sheet<DeactivateAiBehaviorSideSheet>() != nullptr; }));
    s = sheet<DeactivateAiBehaviorSideSheet>();
    click(s->agreement()->findChild<CommonInkWell*>());
    int strips = 0;
    for (int attempt = 0; attempt < 2; ++attempt) {
        click(s->confirmButton());
        ASSERT_TRUE(waitFor([&] { return SnackBar::current(s) != nullptr; }));
        EXPECT_EQ(SnackBar::current(s)->text(), QStringLiteral("Cannot delete"));
        // Takes the name off the strip that was just seen, so that the next pass has to wait for a
        // new strip instead of meeting this one again.
        SnackBar::current(s)->setObjectName(QString());
        ++strips;
        // The next attempt has to wait until the button works again, otherwise the second click
        // could be lost and the request count below would not reach two.
        ASSERT_TRUE(waitFor([&] { return s->confirmButton()->canPress(); }));
    }
    EXPECT_EQ(strips, 2);
    EXPECT_EQ(h_.backend.requestsTo("/gems/a1", "DELETE").size(), 2);
    click(s->backButton());
    // A failed deletion leaves the sheet open, and Back is still able to end the task.
    ASSERT_TRUE(waitFor([&] { return failing.isDone(); }));
}

// No manager view is opened here, so the deletion has to work without a loaded list behind the two
// sheets.
TEST_F(AiBehaviorWidgetsTest, ASuccessfulDeactivationClosesBothSheetsEvenBeforeTheListLoaded) {
    detail_ = gem("a1", "Seeded");
    startWith();
    QCoro::Task<void> opening =
        CreateAiBehaviorSideSheet::show(navigator_.get(), *container_, behavior("a1", "Seeded"));
    Q_UNUSED(opening);
    ASSERT_TRUE(waitFor([&] {
        auto* s = sheet<CreateAiBehaviorSideSheet>();
        return s && s->deactivateButton();
    }));
    click(sheet<CreateAiBehaviorSideSheet>()->deactivateButton());
    ASSERT_TRUE(waitFor([&] { return sheet<DeactivateAiBehaviorSideSheet>() != nullptr; }));
    DeactivateAiBehaviorSideSheet* d = sheet<DeactivateAiBehaviorSideSheet>();
    click(d->agreement()->findChild<CommonInkWell*>());
    click(d->confirmButton());
    // The deactivation sheet lies over the edit sheet. After success both must go, as the
    // behaviour being edited is no longer active.
    ASSERT_TRUE(waitFor([&] {
        return sheet<DeactivateAiBehaviorSideSheet>() == nullptr &&
               sheet<CreateAiBehaviorSideSheet>() == nullptr;
    }));
    EXPECT_EQ(h_.backend.requestsTo("/gems/a1", "DELETE").size(), 1);
}

// Compares what was assigned when the sheet opened with what is chosen at the end. Saving is
// possible only if the two differ, however many steps lie between them.
TEST_F(AiBehaviorWidgetsTest, AssignmentSheetOverItsCases) {
    active_.append(gem("g1", "Sales Assistant"));
    active_.append(gem("g2", "Customer Support"));
    struct Case {
        const char* name;
        // Empty means that the member has no behaviour yet, which also decides between the "Add"
        // and the "Update" title.
        std::optional<AiBehavior> current;
        std::function<void(AddAiBehaviorsSideSheet*)> act;
        QString title;
        bool canSave;
        QString success;
    };
    // Returns an action that searches for a name and picks the first result.
    const auto choose = [this](const QString& name) {
        return [this, name](AddAiBehaviorsSideSheet* s) {
            CommonTypeAhead<AiBehaviorOption>* field = s->typeAhead()->typeAhead();
            field->lineEdit()->clear();
            // Types the first four letters, "Sale" or "Cust". The search has to narrow the list by
            // them: the second behaviour comes after the first in the seeded order and is on top
            // only when filtered.
            QTest::keyClicks(field->lineEdit(), name.left(4));
            // The test clock is moved by hand after typing, and only then are the rows awaited.
            h_.time.advance(300);
            ASSERT_TRUE(spinUntil([&] { return !field->isLoading() && !field->rows().isEmpty(); }));
            QTest::mouseClick(field->rows().first(), Qt::LeftButton);
        };
    };
    // Presses the clear button of the field, which must exist once a behaviour is shown in it.
    const auto cross = [](AddAiBehaviorsSideSheet* s) {
        ASSERT_TRUE(s->typeAhead()->typeAhead()->clearButton());
        QTest::mouseClick(s->typeAhead()->typeAhead()->clearButton(), Qt::LeftButton);
    };
    const QList<Case> cases{
        {"no behaviour yet", std::nullopt, {}, "Add AI Behaviors", false, {}},
        {"no behaviour, one chosen", std::nullopt, choose("Sales Assistant"), "Add AI Behaviors",
         true, "AI Behaviors added successfully"},
        {"same behaviour again",
         behavior("g1", "Sales Assistant"),
         choose("Sales Assistant"),
         "Update AI Behaviors",
         false,
         {}},
        {"another behaviour", behavior("g1", "Sales Assistant"), choose("Customer Support"),
         "Update AI Behaviors", true, "AI Behaviors updated successfully"},
        {"cross", behavior("g1", "Sales Assistant"), cross, "Update AI Behaviors", true,
         "AI Behaviors removed successfully"},
        {"cross without a behaviour",
         std::nullopt,
         [cross, choose](AddAiBehaviorsSideSheet* s) {
             // Choosing and then clearing ends where the sheet began, with no behaviour, so there
             // is nothing to save.
             choose("Sales Assistant")(s);
             cross(s);
         },
         "Add AI Behaviors",
         false,
         {}},
        {"cross then another", behavior("g1", "Sales Assistant"),
         [cross, choose](AddAiBehaviorsSideSheet* s) {
             // The clearing is overtaken by the new choice, so the save counts as an update and
             // not as a removal.
             cross(s);
             choose("Customer Support")(s);
         },
         "Update AI Behaviors", true, "AI Behaviors updated successfully"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        startWith();
        // Past the toasts' repeat window, so the same success text shows again.
        h_.time.advance(2500);
        // Drops the toasts of the earlier cases, so the comparison below sees just this one.
        toasts_.shown.clear();
        int done = 0;
        QCoro::Task<void> opening =
            AddAiBehaviorsSideSheet::show(navigator_.get(), *container_, c.current,
                                          member("7", "Khin Thida"), [&done] { ++done; });
        Q_UNUSED(opening);
        ASSERT_TRUE(waitFor([&] { return sheet<AddAiBehaviorsSideSheet>() != nullptr; }));
        AddAiBehaviorsSideSheet* s = sheet<AddAiBehaviorsSideSheet>();
        EXPECT_EQ(s->titleLabel()->text(), c.title);
        EXPECT_EQ(s->fieldText()->text(), c.current ? c.current->name : QString());
        if (c.act) {
            c.act(s);
        }
        EXPECT_EQ(s->saveButton()->canPress(), c.canSave);
        if (c.canSave) {
            click(s->saveButton());
            ASSERT_TRUE(waitFor([&] { return sheet<AddAiBehaviorsSideSheet>() == nullptr; }));
            EXPECT_EQ(toasts_.texts(), QStringList{c.success});
            // The callback handed to show must run exactly once for a saved change.
            EXPECT_EQ(done, 1);
        } else {
            // Cases that cannot save leave the sheet open, so it is closed here before the next
            // case looks for its own.
            navigator_->pop();
            settle();
        }
    }
    // The removal went out once, and no detach preceded a change.
    EXPECT_EQ(h_.backend.requestsTo("/gems/g1/users/7", "DELETE").size(), 1);
}

// A path picked on this machine may be shown as a picture, whereas the same path coming from the
// server must not be opened.
TEST_F(AiBehaviorWidgetsTest, AvatarSheetMarksTheChoiceAndNeverOpensAServerPath) {
    QTemporaryDir dir;
    const QString local = dir.filePath("secret.png");
    // The image is really written, so the null result below cannot be explained by a missing file.
    QImage(8, 8, QImage::Format_RGB32).save(local);
    startWith();
    // A server value that is a plain file path draws nothing, even when the file exists.
    EXPECT_EQ(ChangeAvatarSideSheet::buildAvatarVisual(*container_, local, 80, std::nullopt),
              nullptr);
    // The same path passed as the local pick as well does give a widget. It has no parent here, so
    // the test deletes it.
    QWidget* picked = ChangeAvatarSideSheet::buildAvatarVisual(*container_, local, 80, local);
    EXPECT_NE(picked, nullptr);
    delete picked;

    struct Case {
        const char* name;
        std::optional<QString> id;
        std::optional<QString> path;
        std::optional<BotProfileType> type;
        // Whether the tile for an own upload is marked; markedAvatar names the predefined tile
        // instead and is empty when none is marked.
        bool customMarked;
        QString markedAvatar;
    };
    const QList<Case> cases{
        {"predefined", "av-1", "assets/svgs/ai_avatar/default.svg", BotProfileType::avatar, false,
         "av-1"},
        {"upload with a plain path", "up-9", local, BotProfileType::attachment, true, {}},
        {"nothing", std::nullopt, std::nullopt, std::nullopt, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TaskResult<std::optional<ChangeAvatarResult>> result(
            ChangeAvatarSideSheet::show(navigator_.get(), *container_, c.id, c.path, c.type));
        // The sheet opens before its avatars have loaded, so both tiles are awaited too.
        ASSERT_TRUE(waitFor([&] {
            auto* s = sheet<ChangeAvatarSideSheet>();
            return s && s->avatarTiles().size() == 2;
        }));
        ChangeAvatarSideSheet* s = sheet<ChangeAvatarSideSheet>();
        EXPECT_EQ(s->customTile()->property("marked").toBool(), c.customMarked);
        // The opening choice is no change; the server's plain path shows the camera.
        EXPECT_FALSE(s->updateButton()->canPress());
        if (c.customMarked) {
            EXPECT_TRUE(s->customTile()->findChild<QWidget*>("customAvatarCamera"));
        }
        // Stays empty if no tile is marked, which is what the upload and the empty case expect.
        QString marked;
        for (QWidget* tile : s->avatarTiles()) {
            if (tile->property("marked").toBool()) {
                marked = tile->property("avatarId").toString();
            }
        }
        EXPECT_EQ(marked, c.markedAvatar);
        // None of the cases opens with this avatar, so choosing it is a real change each time and
        // unlocks the update button.
        click(s->findChild<QWidget*>("avatarTile_av-2"));
        settle();
        ASSERT_TRUE(
            waitFor([&] { return sheet<ChangeAvatarSideSheet>()->updateButton()->canPress(); }));
        click(sheet<ChangeAvatarSideSheet>()->updateButton());
        ASSERT_TRUE(waitFor([&] { return result.isDone(); }));
        ASSERT_TRUE(result.get());
        EXPECT_EQ(result.get()->id, QStringLiteral("av-2"));
        EXPECT_EQ(result.get()->profileType, BotProfileType::avatar);
        // The result carries the path of the new avatar, not the one the sheet was opened with.
        EXPECT_EQ(result.get()->path, QStringLiteral("assets/svgs/brain_icon.svg"));
        ASSERT_TRUE(waitFor([&] { return sheet<ChangeAvatarSideSheet>() == nullptr; }));
    }
}
