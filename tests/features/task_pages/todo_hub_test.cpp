/*
 * Checks which sections the to-do hub offers and which one it shows as permissions, company and
 * window width change. The first tests call the visibility and fallback functions directly; the
 * others mount the hub through HubScreen and work it by clicks, by openTodoSection or by changing
 * the session. What the hub shows and what selectedTodoSectionProvider stores are checked
 * separately, because the hub can show a first section that nobody has selected.
 */
#include "task_pages_fixture.h"

#include "common_widget/buttons/task_app_bar_action.h"
#include "common_widget/scaffold/common_app_bar.h"
#include "common_widget/views/no_data_widget.h"
#include "features/request_ticket/presentation/offered/tickets_mobile_page.h"
#include "features/request_ticket/presentation/offered/tickets_page.h"
#include "features/task/presentation/offered/my_tasks_mobile_page.h"
#include "features/task/presentation/offered/my_tasks_page.h"
#include "features/todo/presentation/pages/todo_list_page.h"
#include "features/todo/presentation/providers/todo_section_providers.h"
#include "features/todo/presentation/widgets/todo_section_column.h"
#include "features/todo/presentation/widgets/todo_section_switch_action.h"

#include <QAbstractButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

using S = TodoSection;

QSet<QString> slugs(std::initializer_list<const char*> names) {
    QSet<QString> set;
    for (const char* name : names) {
        set.insert(QString::fromLatin1(name));
    }
    return set;
}

// The hub in the navigator's home, as the main layout shows it.
struct HubScreen : PagesScreen {
    // The base constructor has already made and shown home, so the hub can be laid out in it. Zero
    // margins give the hub the full window width, the value that decides between its narrow and
    // wide form.
    explicit HubScreen(int width, QSet<QString> slugs) : PagesScreen(width, std::move(slugs)) {
        auto* column = new QVBoxLayout(home);
        column->setContentsMargins(0, 0, 0, 0);
        hub = new TodoListPage(container, home);
        column->addWidget(hub);
        idle();
    }
    // An empty list stands for a missing column as well as for a column without tiles.
    QStringList tileTitles() const {
        QStringList titles;
        if (TodoSectionColumn* column = hub->sectionColumn()) {
            for (TodoSectionTile* tile : column->tiles()) {
                titles << tile->text();
            }
        }
        return titles;
    }
    void clickTile(S section) {
        // These asserts leave the helper only. A test that goes on after a failed click sees the
        // hub unchanged.
        ASSERT_NE(hub->sectionColumn(), nullptr);
        TodoSectionTile* tile = hub->sectionColumn()->tileOf(section);
        ASSERT_NE(tile, nullptr);
        tile->click();
        idle();
    }
    // Found the way a screen reader finds it: the shown button named "Back".
    QAbstractButton* ticketsBack() const {
        for (QAbstractButton* button : hub->findChildren<QAbstractButton*>()) {
            // findChildren also returns hidden buttons, so the visibility test is what tells a
            // page that shows its back control from one that merely has it.
            if (button->isVisibleTo(hub) && button->accessibleName() == QLatin1String("Back")) {
                return button;
            }
        }
        return nullptr;
    }
    TodoSectionSwitchAction* sectionSwitch() const {
        return hub->findChild<TodoSectionSwitchAction*>();
    }
    // Opens the switch sheet and waits for it.
    TodoSwitchSheet* openSheet() {
        TodoSectionSwitchAction* action = sectionSwitch();
        // The switch widget can be present without a button, as it is when there is a single
        // section; null then tells the test that no sheet can be opened.
        if (!action || !action->button()) {
            return nullptr;
        }
        action->button()->click();
        // The result of the wait is not needed: if the sheet never came, the lookup below returns
        // null and the caller's assert fails.
        settle([this] { return shown<TodoSwitchSheet>() != nullptr; });
        return shown<TodoSwitchSheet>();
    }

    TodoListPage* hub = nullptr;
};

} // namespace

TEST(TodoHubVisibilityTest, EachSectionNeedsItsSlugAndClientInvitationAVendorCompany) {
    struct Case {
        QSet<QString> slugs;
        bool vendor;
        QList<S> visible;
    };
    // The results keep one fixed order, whatever order the slugs were given in. "create_task"
    // opens no section of its own, as its pairing with the expense slug shows. The vendor flag
    // matters for client invitation alone: all slugs give six sections in a vendor company and
    // five in another.
    const QList<Case> cases{
        {{}, true, {}},
        {slugs({"view_task"}), false, {S::myTasks}},
        {slugs({"view_work_request", "view_task"}), false, {S::myTasks, S::tickets}},
        {slugs({"invite_work_request_client"}), true, {S::clientInvitation}},
        {slugs({"invite_work_request_client"}), false, {}},
        {slugs({"manage_work_request_template", "view_work_request_template"}),
         false,
         {S::ticketsAssignControl, S::ticketsTemplate}},
        {slugs({"manage_expense_approver", "create_task"}), false, {S::expensesApprover}},
        {PagesScreen::allSlugs(),
         true,
         {S::myTasks, S::tickets, S::expensesApprover, S::ticketsAssignControl, S::ticketsTemplate,
          S::clientInvitation}},
        {PagesScreen::allSlugs(),
         false,
         {S::myTasks, S::tickets, S::expensesApprover, S::ticketsAssignControl,
          S::ticketsTemplate}},
    };
    for (const Case& c : cases) {
        // The cases have no names, so a failure prints the slugs and the flag to identify the row.
        EXPECT_EQ(visibleTodoSections(c.slugs, c.vendor), c.visible)
            << QStringList(c.slugs.values()).join(',').toStdString() << " vendor " << c.vendor;
    }
    // The provider reads the same from the permissions and the current company.
    PagesScreen s(1280, slugs({"invite_work_request_client", "view_task"}));
    ProviderContainer& container = s.container;
    // The subscription is held across the company switch, so the second read tests a provider that
    // is in use when its input changes.
    ProviderSubscription keep = container.listen(visibleTodoSectionsProvider, [](const auto&) {});
    EXPECT_EQ(container.read(visibleTodoSectionsProvider),
              (QList<S>{S::myTasks, S::clientInvitation}));
    // The invitation slug is still held; losing the vendor company is enough to drop the section.
    s.setVendor(false);
    EXPECT_EQ(container.read(visibleTodoSectionsProvider), QList<S>{S::myTasks});
}

TEST(TodoHubVisibilityTest, ResolvingFallsBackToTheFirstVisibleSection) {
    // A wanted section is kept if it is visible. Otherwise, and also when none is wanted, the
    // first visible one is taken: client invitation against my tasks and tickets gives my tasks.
    // An empty list gives nullopt even for a wanted section.
    EXPECT_EQ(resolveTodoSection(S::tickets, {S::myTasks, S::tickets}), S::tickets);
    EXPECT_EQ(resolveTodoSection(S::clientInvitation, {S::myTasks, S::tickets}), S::myTasks);
    EXPECT_EQ(resolveTodoSection(std::nullopt, {S::tickets}), S::tickets);
    EXPECT_EQ(resolveTodoSection(S::myTasks, {}), std::nullopt);
    EXPECT_EQ(TodoSectionDisplay::name(S::ticketsAssignControl),
              "TodoSection.ticketsAssignControl");
}

TEST(TodoHubTest, WithoutAnySectionTheHubSaysNoDataUnderAnAppBarOnlyOnNarrowWindows) {
    for (const int width : {1280, 600}) {
        // The permission set is not empty, yet it opens no section, so this is the empty hub of a
        // signed-in user with other rights.
        HubScreen s(width, slugs({"create_task"}));
        ASSERT_NE(s.hub->emptyView(), nullptr) << width;
        EXPECT_EQ(s.hub->emptyView()->findChild<NoDataWidget*>()->message(), "No data here");
        CommonAppBar* bar = s.hub->emptyView()->findChild<CommonAppBar*>();
        if (width == 1280) {
            EXPECT_EQ(bar, nullptr);
        } else {
            ASSERT_NE(bar, nullptr);
            EXPECT_EQ(bar->title(), "To Do List");
        }
    }
}

TEST(TodoHubTest, ACoveringSectionShownFirstCoversItsBackRevealsTheColumnAndChoosingItCoversAgain) {
    HubScreen s(1280, slugs({"view_work_request", "view_work_request_template"}));
    // No "view_task": My Tickets is the first visible section, and it opens covering.
    EXPECT_EQ(s.hub->shownSection(), S::tickets);
    EXPECT_TRUE(s.hub->isCovering());
    // While a page covers the hub, the column and the header are both gone, so the page's own back
    // control is the only way to them.
    EXPECT_EQ(s.hub->sectionColumn(), nullptr);
    EXPECT_EQ(s.hub->header(), nullptr);
    ASSERT_NE(s.ticketsBack(), nullptr) << "the covering page shows its way back";

    s.ticketsBack()->click();
    s.idle();
    EXPECT_FALSE(s.hub->isCovering());
    ASSERT_NE(s.hub->sectionColumn(), nullptr);
    EXPECT_NE(s.hub->header(), nullptr);
    EXPECT_EQ(s.tileTitles(), (QStringList{"My Tickets", "Tickets Template"}));
    // Going back uncovers the column but keeps the selection: tickets is still the selected tile.
    EXPECT_TRUE(s.hub->sectionColumn()->tileOf(S::tickets)->isSelectedTile());
    EXPECT_EQ(s.ticketsBack(), nullptr) << "beside the column the page has no back control";

    // A click on the tile already selected must not be ignored, or the covering view could not be
    // reached again from here.
    s.clickTile(S::tickets);
    EXPECT_TRUE(s.hub->isCovering()) << "choosing it again covers the hub again";
    EXPECT_EQ(s.hub->sectionColumn(), nullptr);
}

TEST(TodoHubTest, LosingTheSelectedSectionsPermissionMovesTheSelectionToTheFirstVisible) {
    HubScreen s(1280, PagesScreen::allSlugs());
    EXPECT_EQ(s.hub->shownSection(), S::myTasks);
    EXPECT_NE(qobject_cast<MyTasksPage*>(s.hub->sectionPage()), nullptr);
    // Selects through the container, as code outside the hub would, and the hub has to follow
    // without a click.
    openTodoSection(s.container, S::tickets);
    s.idle();
    ASSERT_EQ(s.hub->shownSection(), S::tickets);

    // Only the slug behind the selected section is taken away; the others stay, so my tasks is the
    // first one left.
    QSet<QString> fewer = PagesScreen::allSlugs();
    fewer.remove(QStringLiteral("view_work_request"));
    s.setPermissions(fewer);
    // The stored selection itself has to move, not just the page the hub falls back to.
    EXPECT_EQ(s.container.read(selectedTodoSectionProvider).state(), S::myTasks);
    EXPECT_EQ(s.hub->shownSection(), S::myTasks);
    EXPECT_FALSE(s.tileTitles().contains("My Tickets"));
}

TEST(TodoHubTest, LeavingTheVendorCompanyMovesTheSelectionOffClientInvitation) {
    HubScreen s(1280, slugs({"invite_work_request_client", "view_task"}));
    openTodoSection(s.container, S::clientInvitation);
    s.idle();
    ASSERT_EQ(s.hub->shownSection(), S::clientInvitation);
    // Permissions stay as they are here; the switch of company alone removes the selected section.
    s.setVendor(false);
    EXPECT_EQ(s.hub->shownSection(), S::myTasks);
    EXPECT_EQ(s.tileTitles(), QStringList{"My Tasks"});

    // With no section left the empty view shows.
    HubScreen only(1280, slugs({"invite_work_request_client"}));
    // As the single visible section, it is shown without having been opened first.
    EXPECT_EQ(only.hub->shownSection(), S::clientInvitation);
    only.setVendor(false);
    // With nothing to fall back to, the shown section becomes nullopt instead of keeping the lost
    // one.
    EXPECT_EQ(only.hub->shownSection(), std::nullopt);
    EXPECT_NE(only.hub->emptyView(), nullptr);
}

TEST(TodoHubTest, TheSwitchIsAbsentWithOneSectionAndItsSheetChangesOnlyToAnotherSection) {
    HubScreen one(600, slugs({"view_task"}));
    // The narrow page holds a MyTasksPage inside it, hence the search among its children and not a
    // cast of the page itself.
    ASSERT_NE(one.hub->sectionPage()->findChild<MyTasksPage*>(), nullptr);
    ASSERT_NE(one.sectionSwitch(), nullptr);
    // With nowhere to switch to, the widget stays in place but has no button and asks for no room.
    EXPECT_EQ(one.sectionSwitch()->button(), nullptr);
    EXPECT_EQ(one.sectionSwitch()->sizeHint(), QSize(0, 0));

    HubScreen s(600, PagesScreen::allSlugs());
    ASSERT_NE(qobject_cast<MyTasksMobilePage*>(s.hub->sectionPage()), nullptr)
        << "a narrow hub starts at My Tasks";
    TodoSwitchSheet* sheet = s.openSheet();
    ASSERT_NE(sheet, nullptr);
    // All slugs in the vendor company give six sections, one row each, with the shown one first.
    ASSERT_EQ(sheet->rows().size(), 6);
    EXPECT_TRUE(sheet->rows().at(0)->isCurrent());
    // The section already shown: nothing changes.
    QPointer<QWidget> page = s.hub->sectionPage();
    // page is a QPointer, which turns null if the page is destroyed. Comparing it with the hub's
    // page afterwards therefore notices a rebuilt page even if the new one had the same address.
    sheet->rows().at(0)->click();
    s.settle([&s] { return s.shown<TodoSwitchSheet>() == nullptr; });
    EXPECT_EQ(s.hub->sectionPage(), page.data());
    // My tasks was shown as the fallback, so nothing was stored before, and choosing the current
    // row must not store it either.
    EXPECT_EQ(s.container.read(selectedTodoSectionProvider).state(), std::nullopt);
    // The cross: nothing either.
    sheet = s.openSheet();
    ASSERT_NE(sheet, nullptr);
    sheet->closeButton()->click();
    s.settle([&s] { return s.shown<TodoSwitchSheet>() == nullptr; });
    EXPECT_EQ(s.hub->sectionPage(), page.data());

    // Another section: its narrow page, which is also the desktop choice once widened.
    sheet = s.openSheet();
    ASSERT_NE(sheet, nullptr);
    // Row 1 is tickets, the second section in the fixed order.
    sheet->rows().at(1)->click();
    s.settle([&s] { return qobject_cast<TicketsMobilePage*>(s.hub->sectionPage()) != nullptr; });
    ASSERT_NE(qobject_cast<TicketsMobilePage*>(s.hub->sectionPage()), nullptr);
    EXPECT_EQ(s.container.read(selectedTodoSectionProvider).state(), S::tickets);
    // Widening the same hub swaps the narrow tickets page for the wide one. The choice survives
    // because it is kept in the provider and not in the page.
    s.resize(1280);
    EXPECT_EQ(s.hub->shownSection(), S::tickets);
    EXPECT_NE(qobject_cast<TicketsPage*>(s.hub->sectionPage()), nullptr);
}
