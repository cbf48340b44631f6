/*
 * Drives the company dropdown through real clicks and keys and checks its pill, the menu it opens
 * and what a choice leads to. The fixture stores a session, sets the reply for the company list
 * and mounts the dropdown; the pill appears once the list has loaded, and a click on it puts a
 * MenuPopupCard on the window's navigator. A choice closes the card and returns to the dropdown,
 * which runs the caller's action, switches company or opens a page. Container, backend, navigator
 * and toasts are shared by the rounds of a table test, so rounds clear the menu and the dropdown,
 * and counts are compared with their value before the round.
 */
#include "switcher_test_support.h"

#include "common_widget/common_ink_well.h"
#include "features/company/presentation/current_company_providers.h"
#include "features/company/presentation/offered/company_page.h"
#include "shared/company_switcher/company_dropdown.h"
#include "shared/company_switcher/company_pill.h"
#include "shared/company_switcher/company_row.h"
#include "shared/company_switcher/company_settings_row.h"
#include "shared/company_switcher/create_company_dashed_button.h"
#include "shared/company_switcher/menu_card_frame.h"
#include "shared/company_switcher/menu_popup_card.h"
#include "shared/company_switcher/menu_user_row.h"
#include "shared/company_switcher/profile_setting_row.h"
#include "shared/main_layout/main_layout_providers.h"
#include "shared/theme/theme_controller.h"

#include "framework/state/provider_container.h"

#include <QAccessible>
#include <QApplication>
#include <QGraphicsEffect>
#include <QJsonArray>
#include <QJsonObject>
#include <QPainterPath>
#include <QPointer>
#include <QTest>

namespace {

const QString kDropdownListPath = QStringLiteral("/company/list");
const QString kDropdownSwitchPath = QStringLiteral("/company/switch");

// Wraps the companies in the "data" array in which the list endpoint returns them.
QJsonObject dropdownListReply(const QList<Company>& companies) {
    QJsonArray data;
    for (const Company& c : companies) {
        data.append(c.toJson());
    }
    return QJsonObject{{"data", data}};
}

// Adds the dropdown's own steps to SwitcherWidgetTest, which supplies the container, the window,
// the fake backend and the toasts used below.
class CompanyDropdownTest : public SwitcherWidgetTest {
protected:
    // A session on `current` whose server list is `list`, with the dropdown in a 220-wide
    // sidebar slot.
    CompanyDropdown* showDropdown(const QList<Company>& list, const std::optional<Company>& current,
                                  std::function<void()> action = {},
                                  std::optional<bool> expanded = true) {
        // The session and the list reply have to be in place before the dropdown is mounted,
        // because it shows its pill from them. The flag `expanded` fixes the pill's form, and
        // nullopt lets it follow the sidebar.
        storeSession(list, current);
        start();
        api.backend.onJson("GET", kDropdownListPath, 200, dropdownListReply(list));
        auto* dropdown = mount(new CompanyDropdown(*container, expanded, std::move(action)),
                               QRect(10, 80, 220, 30));
        // A timeout is not reported here, since a gtest ASSERT cannot be used in a function that
        // returns a value. The pill is then null, so callers check it or fail on the menu.
        spinUntil([dropdown] { return dropdown->pill() != nullptr; });
        return dropdown;
    }

    MenuPopupCard* openMenu(CompanyDropdown* dropdown) {
        click(dropdown->pill());
        return menuCard<MenuPopupCard>();
    }

    // Returns null when the menu has no row for this id.
    CompanyRow* row(MenuPopupCard* card, const QString& id) {
        for (CompanyRow* r : card->findChildren<CompanyRow*>()) {
            if (r->companyId() == id) {
                return r;
            }
        }
        return nullptr;
    }

    // The roles differ on purpose: owning the current company is what brings up the create button.
    const Company acme = companyWithRole("c-1", "Acme", "owner");
    const Company beta = companyWithRole("c-2", "Beta", "member");
};

} // namespace

TEST_F(CompanyDropdownTest, PillShowsTheCurrentCompanyOrTheListsFirstAndMarksItInTheMenu) {
    struct Case {
        const char* name;
        QList<Company> list;
        std::optional<Company> current;
        QString shownName;
        QString markedId;
    };
    const Company gone = companyWithRole("c-9", "Gone", "owner");
    // The pill and the mark must agree. With c-9 as the current company and a list of c-1 and c-2,
    // both fall back to c-1; with no current company they take the first entry, here c-2.
    const Case cases[] = {
        {"current in the list", {acme, beta}, beta, "Beta", "c-2"},
        {"current not in the list", {acme, beta}, gone, "Acme", "c-1"},
        {"no current company", {beta, acme}, std::nullopt, "Beta", "c-2"},
    };
    for (const Case& k : cases) {
        CompanyDropdown* dropdown = showDropdown(k.list, k.current);
        ASSERT_TRUE(dropdown->pill()) << k.name;
        EXPECT_EQ(dropdown->pill()->label(), k.shownName) << k.name;
        EXPECT_TRUE(dropdown->pill()->showsApartmentIcon()) << k.name << ": no logo";
        MenuPopupCard* card = openMenu(dropdown);
        ASSERT_TRUE(card) << k.name;
        QStringList marked;
        QStringList order;
        for (CompanyRow* r : card->findChildren<CompanyRow*>()) {
            order << r->companyId();
            if (r->isCurrent()) {
                marked << r->companyId();
            }
        }
        // Comparing whole lists also rules out a second marked row.
        EXPECT_EQ(marked, QStringList{k.markedId}) << k.name;
        QStringList expectedOrder;
        for (const Company& c : k.list) {
            expectedOrder << *c.id;
        }
        EXPECT_EQ(order, expectedOrder) << k.name;
        // Closes the menu before its dropdown is deleted, so the next round starts from the bare
        // home page.
        window->navigator->popUntilFirst();
        delete dropdown;
    }
}

TEST_F(CompanyDropdownTest, AnEmptyListShowsTheApartmentIconAndAMenuWithoutCompanies) {
    // An empty list is still a loaded list, so a pill appears, with an empty label. Before a first
    // load there is no pill, as the next test shows.
    CompanyDropdown* dropdown = showDropdown({}, std::nullopt);
    ASSERT_TRUE(dropdown->pill());
    EXPECT_EQ(dropdown->pill()->label(), QString());
    EXPECT_TRUE(dropdown->pill()->showsApartmentIcon());
    MenuPopupCard* card = openMenu(dropdown);
    ASSERT_TRUE(card);
    // The box around the companies is left out altogether, not shown empty.
    EXPECT_EQ(card->findChild<QWidget*>("companyBox"), nullptr);
    EXPECT_TRUE(card->findChildren<CompanyRow*>().isEmpty());
    EXPECT_TRUE(card->findChild<MenuUserRow*>());
    EXPECT_TRUE(card->findChild<ProfileSettingRow*>());
}

TEST_F(CompanyDropdownTest, TheLoaderStandsInUntilAListWasLoaded) {
    storeSession({}, std::nullopt);
    start();
    // showDropdown would set a good reply, so this test mounts the dropdown itself after setting a
    // failing one.
    api.backend.onJson("GET", kDropdownListPath, 500, stateFixture("server_error_500.json"));
    auto* dropdown = mount(new CompanyDropdown(*container, true), QRect(10, 80, 220, 30));
    EXPECT_TRUE(dropdown->findChild<QWidget*>("companyPillPlaceholder")) << "while loading";
    ASSERT_TRUE(
        spinUntil([this] { return container->read(companyListProvider).state().hasError(); }));
    // The provider has its error by now; the pending events give the widget its chance to react
    // before it is checked.
    QCoreApplication::processEvents();
    EXPECT_EQ(dropdown->pill(), nullptr);
    EXPECT_TRUE(dropdown->findChild<QWidget*>("companyPillPlaceholder")) << "first load failed";
    // With no pill to click, the menu is asked for directly, and the request must be ignored.
    dropdown->openMenu();
    EXPECT_FALSE(menuOpen()) << "no menu without a pill";

    api.backend.onJson("GET", kDropdownListPath, 200, dropdownListReply({acme}));
    // Makes the provider load again, this time with the good reply. The dropdown has to pick that
    // up without being rebuilt.
    container->invalidate(companyListProvider);
    ASSERT_TRUE(spinUntil([dropdown] { return dropdown->pill() != nullptr; }));
    EXPECT_EQ(dropdown->pill()->label(), "Acme");
}

TEST_F(CompanyDropdownTest, TheMenuIsPlacedOverThePillAndSizedByTheWindow) {
    CompanyDropdown* dropdown = showDropdown({acme, beta}, acme);
    struct Case {
        const char* name;
        int windowWidth;
        int cardWidth;
        int cardLeft;
    };
    // A wide window gives the full width of 370 at the pill's left edge, 10. A window of 300
    // leaves 8 on either side: 300 - 2 * 8 = 284, starting at 8.
    const Case cases[] = {
        {"wide", 1280, 370, 10},
        {"narrow", 300, 284, 8},
    };
    for (const Case& k : cases) {
        window->navigator->resize(k.windowWidth, 800);
        MenuPopupCard* card = openMenu(dropdown);
        ASSERT_TRUE(card) << k.name;
        // The widget is larger than the visible card by its shadow, which is taken off at the
        // left, top and right. The bottom edge is not compared, so it stays as it is.
        const QRect visible = card->geometry().adjusted(
            MenuCardFrame::kShadow, MenuCardFrame::kShadow, -MenuCardFrame::kShadow, 0);
        EXPECT_EQ(visible.width(), k.cardWidth) << k.name;
        EXPECT_EQ(visible.left(), k.cardLeft) << k.name;
        // The slot starts at 80 and is 30 high, so the card begins 10 above the pill's lower edge
        // and covers part of it.
        EXPECT_EQ(visible.top(), 80 + 30 - 10) << k.name;
        // A click outside closes it without a result.
        QTest::mouseClick(window->navigator->currentRoute()->view(), Qt::LeftButton, {},
                          QPoint(k.windowWidth - 2, 790));
        // In the narrow window the click falls at x = 298, beyond the card's right edge at 292, so
        // it is an outside click there too.
        QCoreApplication::processEvents();
        EXPECT_FALSE(menuOpen()) << k.name;
    }
    EXPECT_TRUE(api.backend.requestsTo(kDropdownSwitchPath).isEmpty());
}

TEST_F(CompanyDropdownTest, AccountRowsFollowThePermissionAndOwnership) {
    struct Case {
        const char* name;
        QString roleSlug;
        QStringList permissions;
        bool settingsRow;
        bool createButton;
    };
    // The four combinations show that the two rows are independent: the settings row follows the
    // permission whatever the role, and the create button follows ownership whatever the
    // permission.
    const Case cases[] = {
        {"owner with the setting permission", "owner", {"view_company_setting"}, true, true},
        {"owner without it", "owner", {"view_note"}, false, true},
        {"member with it", "member", {"view_company_setting"}, true, false},
        {"member without it", "member", {}, false, false},
    };
    for (const Case& k : cases) {
        const Company current = companyWithRole("c-1", "Acme", k.roleSlug, k.permissions);
        CompanyDropdown* dropdown = showDropdown({current, beta}, current);
        // Comes after showDropdown, which stores the round's session, and before the menu is
        // opened, so that its user row finds the name.
        signInAs(QStringLiteral("Mya Mya"));
        MenuPopupCard* card = openMenu(dropdown);
        ASSERT_TRUE(card) << k.name;
        // A row that is not allowed must be absent from the card, not just hidden, because
        // findChild also finds hidden widgets.
        EXPECT_EQ(card->findChild<CompanySettingsRow*>() != nullptr, k.settingsRow) << k.name;
        EXPECT_EQ(card->findChild<CreateCompanyDashedButton*>() != nullptr, k.createButton)
            << k.name;
        ASSERT_TRUE(card->findChild<MenuUserRow*>()) << k.name;
        EXPECT_EQ(card->findChild<MenuUserRow*>()->userName(), "Mya Mya") << k.name;
        EXPECT_EQ(card->findChild<ProfileSettingRow*>()->text(), "Profile Setting") << k.name;
        if (k.settingsRow) {
            EXPECT_EQ(card->findChild<CompanySettingsRow*>()->text(), "Company Settings");
        }
        if (k.createButton) {
            EXPECT_EQ(card->findChild<CreateCompanyDashedButton*>()->text(), "Create New Company");
        }
        window->navigator->popUntilFirst();
        delete dropdown;
    }
}

TEST_F(CompanyDropdownTest, ChoosingACompanyRunsTheActionFirstThenSwitches) {
    struct Case {
        const char* name;
        QString target;
        int switchRequests;
        int resets;
    };
    // Choosing the current company still runs the action, but it sends no request and resets
    // nothing.
    const Case cases[] = {
        {"another company", "c-2", 1, 1},
        {"the current company", "c-1", 0, 0},
    };
    for (const Case& k : cases) {
        // The switch puts its progress dialog up at once: at the action the menu is gone
        // and nothing else is above the home page yet.
        std::optional<int> depthAtAction;
        api.backend.onJson("POST", kDropdownSwitchPath, 200, stateFixture("company_switch.json"));
        // The reset counter and the backend's request log go on from round to round, so the later
        // checks use the difference.
        const int resetsBefore = scope->resets;
        const int requestsBefore = int(api.backend.requestsTo(kDropdownSwitchPath).size());
        CompanyDropdown* dropdown =
            showDropdown({acme, beta}, acme, [&] { depthAtAction = window->navigator->depth(); });
        MenuPopupCard* card = openMenu(dropdown);
        ASSERT_TRUE(card) << k.name;
        click(row(card, k.target));
        EXPECT_FALSE(menuOpen()) << k.name;
        // The optional is empty until the action runs, so this also proves that it did run. Depth
        // 1 is the home page alone.
        ASSERT_EQ(depthAtAction, 1) << k.name;
        // Read right after the click, before the reply can be handled: depth 2 while the switch
        // shows its progress, and 1 when there is no switch.
        EXPECT_EQ(window->navigator->depth(), 1 + k.switchRequests) << k.name << ": progress";
        // When no reset is expected this holds at once. The event processing after it gives an
        // unwanted request the time to show up in the count.
        EXPECT_TRUE(spinUntil([&] { return scope->resets == resetsBefore + k.resets; })) << k.name;
        QCoreApplication::processEvents();
        EXPECT_EQ(int(api.backend.requestsTo(kDropdownSwitchPath).size()) - requestsBefore,
                  k.switchRequests)
            << k.name;
        window->navigator->popUntilFirst();
        delete dropdown;
    }
}

TEST_F(CompanyDropdownTest, ARefusedSwitchShowsTheErrorAndKeepsTheCompany) {
    api.backend.onJson("POST", kDropdownSwitchPath, 422, stateFixture("switch_refused_422.json"));
    CompanyDropdown* dropdown = showDropdown({acme, beta}, acme);
    click(row(openMenu(dropdown), "c-2"));
    // The refusal arrives through the event loop, and the toast is the sign that it has been
    // handled.
    ASSERT_TRUE(spinUntil([&] { return !toasts.texts(ToastKind::error).isEmpty(); }));
    EXPECT_EQ(toasts.texts(ToastKind::error), QStringList{"You are not a member of this company"});
    // A refused switch must leave everything as it was: no reset, the same company in the session
    // and the same label on the pill.
    EXPECT_EQ(scope->resets, 0);
    EXPECT_EQ(container->read(currentCompanyProvider)->id, "c-1");
    EXPECT_EQ(dropdown->pill()->label(), "Acme");
}

TEST_F(CompanyDropdownTest, CompanySettingsSelectTheTabCollapseTheSidebarThenRunTheAction) {
    // A plain member with the permission is enough to get the settings row.
    const Company current = companyWithRole("c-1", "Acme", "member", {"view_company_setting"});
    std::optional<AppTab> tabAtAction;
    std::optional<bool> expandedAtAction;
    // The action copies both values at the moment it runs, which proves that the tab was selected
    // and the sidebar collapsed before it and not afterwards.
    CompanyDropdown* dropdown = showDropdown({current, beta}, current, [&] {
        tabAtAction = container->read(selectedTabProvider).state();
        expandedAtAction = container->read(sidebarExpandedProvider).state();
    });
    // A new session starts with the sidebar collapsed, so it is opened first; otherwise finding it
    // collapsed would prove nothing.
    container->read(sidebarExpandedProvider).set(true);
    MenuPopupCard* card = openMenu(dropdown);
    ASSERT_TRUE(card);
    click(card->findChild<CompanySettingsRow*>());
    EXPECT_FALSE(menuOpen());
    EXPECT_EQ(tabAtAction, AppTab::settings);
    EXPECT_EQ(expandedAtAction, false);
    EXPECT_EQ(container->read(selectedTabProvider).state(), AppTab::settings);
    EXPECT_TRUE(api.backend.requestsTo(kDropdownSwitchPath).isEmpty());
}

TEST_F(CompanyDropdownTest, AccountEntriesOpenTheirPagesWithoutTheAction) {
    // An empty infoToast means that no info toast may appear.
    struct Case {
        const char* name;
        // Looks the entry up in the open card, since the menu is built anew in each round.
        std::function<QWidget*(MenuPopupCard*)> entry;
        QString infoToast;
        bool pushesCompanyPage;
    };
    const Case cases[] = {
        {"own profile", [](MenuPopupCard* c) { return c->findChild<MenuUserRow*>(); }, QString(),
         false},
        {"personal settings", [](MenuPopupCard* c) { return c->findChild<ProfileSettingRow*>(); },
         "Personal settings are not available yet.", false},
        {"create company",
         [](MenuPopupCard* c) { return c->findChild<CreateCompanyDashedButton*>(); }, QString(),
         true},
    };
    for (const Case& k : cases) {
        // Toasts from the round before would otherwise be counted again.
        toasts.shown.clear();
        int actions = 0;
        CompanyDropdown* dropdown = showDropdown({acme, beta}, acme, [&actions] { ++actions; });
        MenuPopupCard* card = openMenu(dropdown);
        ASSERT_TRUE(card) << k.name;
        click(k.entry(card));
        QCoreApplication::processEvents();
        // The action belongs to choosing a company or the company settings; these entries must
        // leave it alone.
        EXPECT_EQ(actions, 0) << k.name;
        EXPECT_EQ(toasts.texts(ToastKind::info),
                  k.infoToast.isEmpty() ? QStringList() : QStringList{k.infoToast})
            << k.name;
        auto* page = window->navigator->findChild<CompanyPage*>();
        EXPECT_EQ(page != nullptr, k.pushesCompanyPage) << k.name;
        if (page) {
            EXPECT_FALSE(page->isRootPage()) << k.name << ": the form with a back button";
        }
        window->navigator->popUntilFirst();
        QCoreApplication::processEvents();
        delete dropdown;
    }
}

TEST_F(CompanyDropdownTest, AResultAfterThePillLeftTheScreenIsIgnored) {
    int actions = 0;
    // The QPointer turns null with the delete below, so the test does not keep a dangling pointer
    // to the dropdown.
    QPointer<CompanyDropdown> dropdown =
        showDropdown({acme, beta}, acme, [&actions] { ++actions; });
    MenuPopupCard* card = openMenu(dropdown);
    ASSERT_TRUE(card);
    // The open card belongs to the navigator and outlives the dropdown, so a company can still be
    // chosen in it.
    delete dropdown.data();
    click(row(card, "c-2"));
    EXPECT_FALSE(menuOpen());
    QCoreApplication::processEvents();
    // The result comes back to a dropdown that no longer exists: the menu closes, but no action
    // runs, no request goes out and no progress is shown.
    EXPECT_EQ(actions, 0);
    EXPECT_TRUE(api.backend.requestsTo(kDropdownSwitchPath).isEmpty());
    EXPECT_EQ(window->navigator->findChild<QWidget*>("blockingProgress"), nullptr);
}

TEST_F(CompanyDropdownTest, ThePillFollowsTheSidebarUnlessGivenAFlag) {
    CompanyDropdown* following = showDropdown({acme}, acme, {}, std::nullopt);
    // Placed at y = 200, clear of the first dropdown, which occupies 80 to 110.
    auto* fixed = mount(new CompanyDropdown(*container, true), QRect(10, 200, 220, 30));
    ASSERT_TRUE(spinUntil([fixed] { return fixed->pill() != nullptr; }));
    EXPECT_FALSE(following->pill()->isExpanded()) << "a new session starts collapsed";
    container->read(sidebarExpandedProvider).set(true);
    // Checked directly after the change, with no event loop in between, so the pill has to follow
    // the provider at once.
    EXPECT_TRUE(following->pill()->isExpanded());
    EXPECT_TRUE(fixed->pill()->isExpanded());
    container->read(sidebarExpandedProvider).set(false);
    EXPECT_FALSE(following->pill()->isExpanded());
    EXPECT_TRUE(fixed->pill()->isExpanded());
    // Both forms exist as children of the pill, and the sidebar state decides which of them is
    // visible.
    EXPECT_FALSE(following->pill()->findChild<QWidget*>("pillExpanded")->isVisible());
    EXPECT_TRUE(following->pill()->findChild<QWidget*>("pillCollapsed")->isVisible());
}

TEST_F(CompanyDropdownTest, ARowsHoverWashStaysInsideTheCardsBorderAndCorners) {
    // A member without the settings permission: the profile row is the card's last, so its
    // wash meets the rounded bottom corners.
    const Company member = companyWithRole("c-1", "Acme", "member");
    for (const AppThemeMode mode : {AppThemeMode::light, AppThemeMode::dark}) {
        ThemeController::instance().setThemeMode(mode);
        CompanyDropdown* dropdown = showDropdown({member, beta}, member);
        MenuPopupCard* card = openMenu(dropdown);
        ASSERT_TRUE(card);
        // The card opens with a graphics effect. Until that has ended, two grabs could differ
        // through the effect alone and be mistaken for a hover wash.
        ASSERT_TRUE(spinUntil(
            [card] { return !card->graphicsEffect() || !card->graphicsEffect()->isEnabled(); }));
        // Everything from the border outwards: the border, the corners outside it, the shadow.
        constexpr int inset = MenuCardFrame::kShadow + 1;
        QPainterPath inside;
        inside.addRoundedRect(QRectF(card->rect()).adjusted(inset, inset, -inset, -inset),
                              MenuCardFrame::kRadius - 1, MenuCardFrame::kRadius - 1);
        // The picture without a hovered row, against which the hovered ones are compared pixel by
        // pixel.
        const QImage still = card->grab().toImage();
        QList<CommonInkWell*> rows = card->findChildren<CommonInkWell*>();
        // Two companies, the user row and the profile row make at least four.
        ASSERT_GE(rows.size(), 4);
        for (CommonInkWell* row : rows) {
            QTest::mouseMove(row, row->rect().center());
            // Without this check, a row that missed the mouse would give two equal pictures, and
            // nothing would appear outside the card either.
            ASSERT_TRUE(row->isHovered()) << row->objectName().toStdString();
            const QImage hovered = card->grab().toImage();
            int changedInside = 0;
            int changedOutside = 0;
            for (int y = 0; y < still.height(); ++y) {
                for (int x = 0; x < still.width(); ++x) {
                    if (still.pixel(x, y) == hovered.pixel(x, y)) {
                        continue;
                    }
                    // Tests the centre of the pixel, hence the 0.5, and adds to one of the two
                    // counters.
                    ++(inside.contains(QPointF(x + 0.5, y + 0.5)) ? changedInside : changedOutside);
                }
            }
            EXPECT_GT(changedInside, 0) << row->objectName().toStdString() << ": no wash";
            EXPECT_EQ(changedOutside, 0) << row->objectName().toStdString();
            // Moves the pointer off the row, so that its wash is gone before the next row is
            // compared with the same still picture.
            QTest::mouseMove(window->navigator.get(), QPoint(1, 1));
        }
        window->navigator->popUntilFirst();
        delete dropdown;
    }
    // The theme controller is one shared instance that outlives this test, so the light mode is
    // put back for the tests that follow.
    ThemeController::instance().setThemeMode(AppThemeMode::light);
}

TEST_F(CompanyDropdownTest, TheKeyboardOpensTheMenuAtTheCurrentCompanyMovesWithArrowsAndEscapes) {
    // A third company gives the current one, Beta, a neighbour on both sides for the arrow keys.
    const Company gamma = companyWithRole("c-3", "Gamma", "member");
    api.backend.onJson("POST", kDropdownSwitchPath, 200, stateFixture("company_switch.json"));
    CompanyDropdown* dropdown = showDropdown({acme, beta, gamma}, beta);
    // Keyboard focus is given to widgets of the active window, so the test has to wait for
    // activation before it sets any.
    window->navigator->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window->navigator.get()));
    dropdown->pill()->setFocus(Qt::TabFocusReason);

    QTest::keyClick(dropdown->pill(), Qt::Key_Return);
    ASSERT_TRUE(menuOpen());
    MenuPopupCard* card = menuCard<MenuPopupCard>();
    ASSERT_NE(card, nullptr);
    // The focus goes to the current company, c-2, and not to the first row. It may come a little
    // after the card, hence the wait.
    ASSERT_TRUE(spinUntil([&] { return QApplication::focusWidget() == row(card, "c-2"); }));

    // The companies are menu items, the current one checked.
    for (CompanyRow* r : card->findChildren<CompanyRow*>()) {
        QAccessibleInterface* item = QAccessible::queryAccessibleInterface(r);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->role(), QAccessible::MenuItem);
        EXPECT_EQ(item->text(QAccessible::Name), r->name());
        // Assistive tools learn of the current company through the checked state, so it has to
        // match the mark that is drawn.
        EXPECT_EQ(item->state().checked, r->isCurrent()) << r->name().toStdString();
    }

    // Starting at c-2: down to c-3, up to c-2, up to c-1.
    const struct {
        Qt::Key key;
        const char* id;
    } moves[] = {{Qt::Key_Down, "c-3"}, {Qt::Key_Up, "c-2"}, {Qt::Key_Up, "c-1"}};
    for (const auto& m : moves) {
        // The key goes to whichever widget has the focus, so each step builds on the one before.
        QTest::keyClick(QApplication::focusWidget(), m.key);
        EXPECT_EQ(QApplication::focusWidget(), row(card, QString::fromLatin1(m.id))) << m.id;
    }

    // Escape closes the menu and gives the focus back to the pill.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    ASSERT_TRUE(spinUntil([&] { return !menuOpen(); }));
    EXPECT_EQ(QApplication::focusWidget(), dropdown->pill());

    // Enter on another company switches to it.
    QTest::keyClick(dropdown->pill(), Qt::Key_Return);
    ASSERT_TRUE(menuOpen());
    // The first card went away with Escape, so the pointer has to be fetched again. The lambda
    // below captures it by reference and sees the new card.
    card = menuCard<MenuPopupCard>();
    ASSERT_TRUE(spinUntil([&] { return QApplication::focusWidget() == row(card, "c-2"); }));
    // The menu opens at c-2 again, so one step down reaches c-3, the id expected in the request.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    // A total of one also shows that leaving the first menu with Escape sent nothing.
    EXPECT_TRUE(spinUntil([&] { return api.backend.requestsTo(kDropdownSwitchPath).size() == 1; }));
    EXPECT_EQ(api.backend.requestsTo(kDropdownSwitchPath)[0].field(QStringLiteral("company_id")),
              QStringLiteral("c-3"));
}
