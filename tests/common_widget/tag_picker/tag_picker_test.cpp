/*
 * Tests the tag picker from its plain list rules up to clicks and typing in an open panel. The
 * options live in a provider store that the picker reads through a vocabulary, and the
 * vocabulary's create writes into that same store, so a new tag reaches the list in the way any
 * other change does. Tapping the anchor's trigger opens a panel or a sheet, and each change of the
 * selection goes back to the fixture as a report. Much of this finishes on the event loop, so
 * tests spin it before they look.
 */
#include "common_widget/common_button.h"
#include "common_widget/dropdowns/anchored_dropdown.h"
#include "common_widget/fields/common_text_field.h"
#include "common_widget/tag_picker/tag_picker.h"
#include "common_widget/tag_picker/tag_picker_view.h"
#include "recording_toasts.h"
#include "shared/toast/app_toast.h"

#include "framework/navigation/navigator.h"
#include "framework/state/notifier_provider.h"
#include "framework/state/provider_container.h"
#include "framework/state/value_notifier.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

const NotifierProvider<ValueNotifier<QList<TagOption>>> testTagStoreProvider({.name = "testTags"});
// Derived from the store by watching it, so a set() on the store is enough to give the picker a
// new list. The providers are constants; their state sits in each test's own container.
const Provider<QList<TagOption>>
    testTagOptionsProvider([](Ref& ref) { return ref.watch(testTagStoreProvider).state(); },
                           {.name = "testTagOptions"});

QStringList namesOf(const QList<TagPickerRow*>& rows) {
    QStringList names;
    for (const TagPickerRow* row : rows) {
        names << row->label();
    }
    return names;
}

// QSet has no fixed order, so ids are sorted before they are compared.
QStringList sortedIds(const QSet<QString>& ids) {
    QStringList list(ids.begin(), ids.end());
    list.sort();
    return list;
}

// Asks done() once more at the end, so a condition met during the last pass still counts. A
// condition that is never true turns this into a plain wait of maxMs.
bool spin(const std::function<bool()>& done, int maxMs = 3000) {
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < maxMs) {
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return done();
}

// One call of the selection callback: the whole selection, not just the change, with the names of
// those ids that have an option.
struct Report {
    QStringList ids;
    QMap<QString, QString> names;
};

// A picker on a desktop-sized window over an in-memory vocabulary whose create is the
// test's own.
class TagPickerTest : public ::testing::Test {
protected:
    void SetUp() override {
        AppToast::setOverlayService(&toasts);
        // Without transitions a sheet is open or gone without frames to wait for.
        Navigator::setAnimationsEnabled(false);
        window = std::make_unique<QWidget>();
        window->resize(1300, 800);
        // The window is the parent and deletes the navigator, so this pointer is no longer valid
        // once TearDown has reset the window.
        navigator = new Navigator(window.get());
        navigator->resize(1300, 800);
        home = new QWidget;
        navigator->setHome(home);
        window->show();
    }
    void TearDown() override {
        // The window goes first, so widgets being destroyed still find the overlay and the
        // container. The global overlay pointer is then cleared before `toasts`, a member of this
        // fixture, is gone.
        window.reset();
        AppToast::setOverlayService(nullptr);
    }
    void setOptions(QList<TagOption> options) {
        container.read(testTagStoreProvider).set(std::move(options));
    }
    TagVocabulary vocabulary() {
        TagVocabulary made;
        made.options = &testTagOptionsProvider;
        // The parameters are taken by value as a coroutine needs, and the body awaits nothing, so
        // the store has changed by the time the call returns.
        made.create = [this](ProviderContainer& c, QString name) -> QCoro::Task<TagCreateOutcome> {
            // Logged before the failure check, so a refused create is recorded as well.
            created << name;
            TagCreateOutcome outcome;
            if (failCreate) {
                // The failure leaves before the store is touched and brings no tag, only the error
                // text the test chose.
                outcome.error = failCreate;
                co_return outcome;
            }
            // The id differs from the name, so a picker that selected by name would be caught.
            const TagOption option{QStringLiteral("new-") + name, name};
            QList<TagOption> options = c.read(testTagStoreProvider).state();
            options.prepend(option);
            c.read(testTagStoreProvider).set(options);
            outcome.tag = option;
            co_return outcome;
        };
        return made;
    }
    // The anchor is a child of `home`, so it goes with the window and tests do not delete it.
    TagPickerAnchor* anchor(QSet<QString> selected) {
        auto* made = new TagPickerAnchor(
            container, vocabulary(), std::move(selected),
            [this](const QSet<QString>& ids, const QMap<QString, QString>& names) {
                reports.push_back({sortedIds(ids), names});
            },
            [](QWidget* context, std::function<void()> open) -> QWidget* {
                return new AddTagPill(std::move(open), context);
            },
            home);
        made->move(20, 20);
        made->show();
        return made;
    }
    TagPickerView* openPanel(TagPickerAnchor* picker) {
        QTest::mouseClick(picker->trigger(), Qt::LeftButton);
        TagPickerView* view = nullptr;
        spin([&] {
            // There is no box before the dropdown has opened, and the view may come later than the
            // box, so both are looked up again on each pass.
            QWidget* box = picker->dropdown()->menuBox();
            view = box ? box->findChild<TagPickerView*>() : nullptr;
            return view != nullptr;
        });
        // The opening reset runs after the first frame.
        spin([&] { return false; }, 30);
        // Null when no panel appeared in time, which is why tests check it before use.
        return view;
    }
    // As the user types: the whole text replaced by `text`.
    void type(TagPickerView* view, const QString& text) {
        QLineEdit* line = view->searchField()->lineEdit();
        // Real key events instead of setText, so the field goes through the same edits as under a
        // user's hands. Without the clearing step the new text would be added to the old query.
        line->selectAll();
        QTest::keyClick(line, Qt::Key_Backspace);
        QTest::keyClicks(line, text);
        // Lets the list rebuild for the new query before the caller reads the rows.
        QApplication::processEvents();
    }

    RecordingToasts toasts;
    std::unique_ptr<QWidget> window;
    Navigator* navigator = nullptr;
    QWidget* home = nullptr;
    ProviderContainer container;
    QStringList created;
    // While this holds a text, each create fails with it; empty means that creates succeed.
    std::optional<QString> failCreate;
    std::vector<Report> reports;
};

} // namespace

TEST(TagPickerRules, ListAndCreateFollowTheQueryIgnoringCase) {
    struct Case {
        const char* name;
        QList<TagOption> options;
        QString query;
        QStringList visible;
        bool creatable;
    };
    const QList<TagOption> work{{"1", "Work"}, {"2", "Workshop"}, {"3", "Home"}};
    // Listing matches part of a name, creating looks for a whole one: "wor" lists Work and
    // Workshop and may still be created, while "WORK" equals work apart from capitals and may not.
    // An empty query lists everything and never offers a create, even with no options at all.
    const Case cases[] = {
        {"two partial matches", work, "wor", {"Work", "Workshop"}, true},
        {"an exact match in other capitals", {{"1", "work"}}, "WORK", {"work"}, false},
        {"no options, no query", {}, "", {}, false},
        {"no options with a query", {}, "new", {}, true},
        {"empty query lists all", work, "", {"Work", "Workshop", "Home"}, false},
        {"Myanmar with marks", {{"4", "မှတ်စု"}, {"5", "အလုပ်"}}, "မှတ်", {"မှတ်စု"}, true},
    };
    for (const Case& each : cases) {
        QStringList visible;
        for (const TagOption& option : tag_picker::visibleTags(each.options, each.query)) {
            visible << option.name;
        }
        EXPECT_EQ(visible, each.visible) << each.name;
        EXPECT_EQ(tag_picker::canCreate(each.options, each.query), each.creatable) << each.name;
    }
}

TEST(TagPickerRules, NamesLeaveOutSelectedIdsWithoutAnOption) {
    const QList<TagOption> options{{"1", "Work"}, {"2", "Home"}};
    // Id 2 has an option and gets its name, "gone" has none and is left out, and Work is missing
    // because it was not selected.
    const QMap<QString, QString> names = tag_picker::namesOf(options, {"2", "gone"});
    EXPECT_EQ(names, (QMap<QString, QString>{{"2", "Home"}}));
    // Toggling adds an absent id and removes a present one, so doing it twice leads back to the
    // starting set.
    EXPECT_EQ(sortedIds(tag_picker::toggled(tag_picker::toggled({"1"}, "2"), "2")),
              QStringList{"1"});
}

TEST_F(TagPickerTest, ThePanelListsCreatesAndTogglesAsTheQueryAsks) {
    setOptions({{"1", "Work"}, {"2", "Workshop"}});
    // "gone" is selected but has no option, as when a tag has left the vocabulary; it must not get
    // a row and must not be dropped either.
    TagPickerAnchor* picker = anchor({"1", "gone"});
    TagPickerView* view = openPanel(picker);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->mode(), TagPickerView::Mode::panel);
    EXPECT_EQ(picker->dropdown()->menuBox()->width(), TagPickerAnchor::kPanelWidth);
    EXPECT_EQ(namesOf(view->rows()), (QStringList{"Work", "Workshop"}));
    ASSERT_EQ(view->rows().size(), 2);
    EXPECT_TRUE(view->rows().at(0)->isSelected());
    EXPECT_EQ(view->createButton(), nullptr);

    // The blanks around the query do not count: no option name contains them, yet both rows are
    // still found.
    type(view, " wor ");
    EXPECT_EQ(namesOf(view->rows()), (QStringList{"Work", "Workshop"}));
    ASSERT_NE(view->createButton(), nullptr) << "no option is named wor";
    type(view, "WORK");
    // Workshop stays listed because it contains the query; the exact match only takes away the
    // create button.
    EXPECT_EQ(namesOf(view->rows()), (QStringList{"Work", "Workshop"}));
    EXPECT_EQ(view->createButton(), nullptr) << "Work is an exact match";

    // Toggling twice reports twice and restores the selection; a missing option stays
    // selected, unnamed.
    view->toggle("2");
    view->toggle("2");
    ASSERT_EQ(reports.size(), 2u);
    // "gone" is still among the ids although the panel has no row for it, so changing one tag does
    // not drop another from the caller's data.
    EXPECT_EQ(reports[0].ids, (QStringList{"1", "2", "gone"}));
    EXPECT_EQ(reports[0].names, (QMap<QString, QString>{{"1", "Work"}, {"2", "Workshop"}}));
    EXPECT_EQ(reports[1].ids, (QStringList{"1", "gone"}));
    EXPECT_EQ(reports[1].names, (QMap<QString, QString>{{"1", "Work"}}));

    // A second tap on the trigger closes the panel.
    QTest::mouseClick(picker->trigger(), Qt::LeftButton);
    EXPECT_TRUE(spin([&] { return !picker->dropdown()->isOpen(); }));
}

// A form builds its picker before it is placed in a window (an editor sheet's content): the
// window at the tap decides between the panel and the sheet, and the sheet's height.
TEST_F(TagPickerTest, TheWindowAtTheTapChoosesPanelOrSheetForAPickerBuiltOffWindow) {
    setOptions({{"1", "Work"}});
    struct Case {
        int windowWidth;
        bool panel;
    };
    for (const Case c : {Case{1300, true}, Case{500, false}}) {
        window->resize(c.windowWidth, 800);
        navigator->resize(c.windowWidth, 800);
        // Without a parent the form is its own window, so a width or height read while the picker
        // is built would not be that of the real window.
        auto* form = new QWidget;
        auto* picker = new TagPickerAnchor(
            container, vocabulary(), {}, [](const QSet<QString>&, const QMap<QString, QString>&) {},
            [](QWidget* context, std::function<void()> open) -> QWidget* {
                return new AddTagPill(std::move(open), context);
            },
            form);
        form->setParent(home);
        // A child added to a parent that is already on show stays hidden until it is shown, and a
        // click needs the trigger to be laid out.
        form->show();
        QApplication::processEvents();
        QTest::mouseClick(picker->trigger(), Qt::LeftButton);
        // Waits for either way of opening; the checks after it decide whether it was the right
        // one. A depth of 1 is the home page alone, so more than that means a sheet.
        spin([&] { return picker->dropdown()->isOpen() || navigator->depth() > 1; });
        EXPECT_EQ(picker->dropdown()->isOpen(), c.panel) << c.windowWidth;
        EXPECT_EQ(navigator->depth() > 1, !c.panel) << c.windowWidth;
        if (!c.panel) {
            // The sheet's list takes its share of this window, not of an unplaced widget.
            auto* view = navigator->findChild<TagPickerView*>();
            ASSERT_NE(view, nullptr);
            EXPECT_EQ(view->height(), 440);
        }
        // Closes both kinds whichever was opened, so the next width starts with a closed dropdown
        // and only the home page.
        picker->dropdown()->close();
        navigator->popUntilFirst();
        delete form;
        QApplication::processEvents();
    }
}

TEST_F(TagPickerTest, ACreateSelectsTheNewTagWithItsNameAndClearsTheQuery) {
    setOptions({});
    TagPickerAnchor* picker = anchor({});
    TagPickerView* view = openPanel(picker);
    ASSERT_NE(view, nullptr);
    ASSERT_NE(view->emptyNotice(), nullptr);
    EXPECT_EQ(view->emptyNotice()->text(), QStringLiteral("No tags yet"));
    // With nothing typed there is no name to create, even though the list is empty.
    EXPECT_EQ(view->createButton(), nullptr);

    type(view, "Travel");
    // The notice is only for an empty vocabulary without a query; once something is typed, the
    // create button takes over.
    EXPECT_EQ(view->emptyNotice(), nullptr);
    ASSERT_NE(view->createButton(), nullptr);
    QTest::mouseClick(view->createButton(), Qt::LeftButton);
    ASSERT_TRUE(spin([&] { return !reports.empty(); }));
    EXPECT_EQ(created, QStringList{"Travel"});
    // The id comes from what create returned, and the new tag was selected without a tap on its
    // row.
    EXPECT_EQ(reports.back().ids, QStringList{"new-Travel"});
    EXPECT_EQ(reports.back().names, (QMap<QString, QString>{{"new-Travel", "Travel"}}));
    EXPECT_TRUE(view->searchField()->text().isEmpty());
    // With the query cleared the list shows each option, and here that is the one just created.
    EXPECT_EQ(namesOf(view->rows()), QStringList{"Travel"});
    EXPECT_TRUE(view->rows().at(0)->isSelected());
}

TEST_F(TagPickerTest, AFailedCreateToastsTheResolvedErrorAndChangesNothing) {
    setOptions({{"1", "Work"}});
    // Set before the click, since the create reads it when it runs.
    failCreate = QStringLiteral("Tag already exists");
    TagPickerAnchor* picker = anchor({"1"});
    TagPickerView* view = openPanel(picker);
    ASSERT_NE(view, nullptr);
    type(view, "Home");
    ASSERT_NE(view->createButton(), nullptr);
    QTest::mouseClick(view->createButton(), Qt::LeftButton);
    ASSERT_TRUE(spin([&] { return !toasts.shown.empty(); }));
    EXPECT_EQ(toasts.texts(), QStringList{"Tag already exists"});
    EXPECT_TRUE(reports.empty());
    // The query stays as typed, so the user can change it or try again, and no report means that
    // the selection was left alone.
    EXPECT_EQ(view->searchField()->text(), QStringLiteral("Home"));
    EXPECT_NE(view->createButton(), nullptr) << "the create stays available";
}

TEST_F(TagPickerTest, EveryOpeningStartsFromTheCallersSelectionAndAnEmptyQuery) {
    setOptions({{"1", "Work"}, {"2", "Home"}});
    TagPickerAnchor* picker = anchor({"1"});
    TagPickerView* view = openPanel(picker);
    ASSERT_NE(view, nullptr);
    // Leaves the panel at {1, 2} with a query typed, so the next opening has something to reset.
    view->toggle("2");
    type(view, "ho");
    QTest::mouseClick(picker->trigger(), Qt::LeftButton);
    ASSERT_TRUE(spin([&] { return !picker->dropdown()->isOpen(); }));
    // {2} is neither the first selection {1} nor the {1, 2} the panel was left with, so a leftover
    // of either would show.
    picker->setSelectedIds({"2"});
    // The view is looked up anew, since the one from the first opening need not outlive its panel.
    view = openPanel(picker);
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->searchField()->text().isEmpty());
    EXPECT_EQ(sortedIds(view->shownSelection()), QStringList{"2"});
    EXPECT_EQ(namesOf(view->rows()), (QStringList{"Work", "Home"}));
}
