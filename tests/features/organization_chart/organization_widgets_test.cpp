/*
 * Runs the organization chart page inside a navigator and acts on it as a user would, with clicks,
 * typed keys and accessibility presses. The fixture's open() serves a tree, builds the page and
 * waits for its canvas; the tests then click at rectangles the canvas reports and check the
 * outcome through the selection provider, menus, sheets, recorded toasts or the backend's request
 * log. Cards are painted on one plane instead of being widgets, so their texts are read by
 * painting into a recording device. TearDown() takes the page down again, and tests that call
 * open() in a loop must run it between rounds.
 */
#include "org_test_support.h"

#include "recording_paint_device.h"
#include "recording_toasts.h"

#include "common_widget/buttons/common_color_picker.h"
#include "common_widget/buttons/common_popup_menu.h"
#include "common_widget/buttons/common_popup_menu_item.h"
#include "common_widget/buttons/ink_icon_button.h"
#include "common_widget/common_button.h"
#include "common_widget/dialogs/common_confirm_dialog.h"
#include "common_widget/elided_label.h"
#include "common_widget/fields/common_text_field.h"
#include "common_widget/permission/permission_gate.h"
#include "features/organization_chart/presentation/pages/organization_chart_page.h"
#include "features/organization_chart/presentation/widgets/department_detail_side_sheet.h"
#include "features/organization_chart/presentation/widgets/department_form_side_sheet.h"
#include "features/organization_chart/presentation/widgets/organization_chart_canvas.h"
#include "features/organization_chart/presentation/widgets/organization_empty_state.h"
#include "framework/navigation/modal_route.h"
#include "framework/navigation/navigator.h"
#include "l10n/app_localizations_scope.h"
#include "shared/toast/app_toast.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QTest>
#include <QVariantAnimation>

#include <gtest/gtest.h>

namespace {

// root ─ a (5 members, 3 carried) ─ a1, a2, a3
//      └ b (1 member)
QJsonArray orgWidgetTree() {
    QJsonObject a =
        orgDepartmentJson("a", "Sales Team", "root",
                          QJsonArray{orgMemberJson("u1", "Aye"), orgMemberJson("u2", "Bo"),
                                     orgMemberJson("u3", "Chit")},
                          QJsonArray{"u1", "u2", "u3", "u4", "u5"});
    // The total is given apart from the carried members: 5 in total with 3 carried leaves 2 for
    // the "+2" on the card. "b" below has a total of 1 but carries nobody, which tests a count
    // without avatars.
    a.insert("member_count", 5);
    QJsonObject b = orgDepartmentJson("b", "Ops", "root");
    b.insert("member_count", 1);
    return QJsonArray{orgDepartmentJson("root", "Head Office"),
                      a,
                      b,
                      orgDepartmentJson("a1", "North", "a"),
                      orgDepartmentJson("a2", "South", "a"),
                      orgDepartmentJson("a3", "East", "a")};
}

// A null menu gives an empty list, so a click that opens no menu can be compared with an empty
// expectation.
QStringList orgMenuLabels(CommonPopupMenu* menu) {
    QStringList labels;
    if (!menu) {
        return labels;
    }
    for (CommonPopupMenuItem* item : menu->items()) {
        labels << item->label();
    }
    return labels;
}

// A chart page as the navigator's home, 1280 × 800, in English unless told.
class OrgChartWidgetTest : public ::testing::Test {
protected:
    // Call TearDown() before opening a second time: the harness is replaced before the navigator,
    // so a page still standing would be left with the container of a destroyed harness.
    void open(QSet<QString> permissions = OrgHarness::allPermissions(),
              QJsonArray tree = orgWidgetTree()) {
        // Without route animations, sheets and dialogs are in their final place soon after
        // opening, so positions can be checked and clicked without waiting for a slide.
        Navigator::setAnimationsEnabled(false);
        h = std::make_unique<OrgHarness>(std::move(permissions));
        // Served before the page exists, so the page's first fetch already finds the tree.
        h->serveTree(tree);
        navigator = std::make_unique<Navigator>();
        navigator->resize(1280, 800);
        scope = new AppLocalizationsScope(navigator.get());
        page = new OrganizationChartPage(h->container);
        navigator->setHome(page);
        navigator->show();
        // The overlay service is global and points at a member of this fixture, so TearDown() has
        // to detach it before the fixture dies.
        AppToast::setOverlayService(&toasts);
        // An empty tree has no canvas to wait for; such a test must wait for the tree request
        // itself. A failed assertion here leaves open() but not the calling test.
        if (!tree.isEmpty()) {
            ASSERT_TRUE(spinUntil([this] { return page->canvas() != nullptr; }));
            // Lets pending layout and show events run, because the tests click at coordinates
            // straight afterwards.
            QCoreApplication::processEvents();
        }
    }

    // Tests with a loop call this by hand and the framework calls it once more at the end; the
    // second call finds the navigator already null. The navigator goes while the harness is still
    // there, since the page uses its container.
    void TearDown() override {
        AppToast::setOverlayService(nullptr);
        navigator.reset();
    }

    OrganizationChartCanvas* canvas() const { return page->canvas(); }

    // Takes viewport coordinates, the ones in which the canvas reports its rectangles, and rounds
    // them to whole pixels.
    void clickPlane(const QPointF& point) {
        QTest::mouseClick(canvas()->viewport(), Qt::LeftButton, {}, point.toPoint());
    }
    // The id has to be on the chart, as the optional rectangle is used without a check. The centre
    // of a card is clear of its menu button, so the click selects.
    void select(const QString& id) { clickPlane(canvas()->cardRect(id)->center()); }

    // Read from the provider, not from the canvas, so it shows what the rest of the page sees.
    std::optional<QString> selected() const {
        return h->container.read(selectedDepartmentIdProvider).state();
    }

    // The texts the plane paints inside the viewport.
    QStringList paintedTexts() const {
        RecordingPaintDevice device(canvas()->viewport()->size());
        QPainter painter(&device);
        // Paints directly, without waiting for a paint event, in whatever state the selection fade
        // is at that moment.
        canvas()->paintPlane(painter, QRectF(canvas()->viewport()->rect()));
        // The painter must be finished before the device is read and before it goes out of scope.
        painter.end();
        return device.texts();
    }

    // Declared before the navigator and so destroyed after it, which keeps the container alive for
    // the page.
    std::unique_ptr<OrgHarness> h;
    std::unique_ptr<Navigator> navigator;
    // Set by open() and not cleared by TearDown(), so scope and page are good just between the
    // two.
    AppLocalizationsScope* scope = nullptr;
    OrganizationChartPage* page = nullptr;
    RecordingToasts toasts;
};

} // namespace

TEST_F(OrgChartWidgetTest, AddMenuOffersSameLevelOnlyBelowTheTopLevel) {
    open();
    EXPECT_FALSE(canvas()->addButtonRect()) << "nothing selected";
    struct Case {
        const char* id;
        QStringList entries;
    };
    // "root" has no parent, so there is no level beside it to offer; "a1" lies under "a" and gets
    // both entries.
    const Case cases[] = {
        {"root", {"Add Sub-department"}},
        {"a1", {"Add Sub-department", "Add Same-level"}},
    };
    for (const Case& c : cases) {
        select(c.id);
        ASSERT_EQ(selected(), std::optional<QString>(c.id));
        // The rectangle exists while a card is selected, so it is fetched again after each
        // selection.
        const std::optional<QRectF> add = canvas()->addButtonRect();
        ASSERT_TRUE(add) << c.id;
        clickPlane(add->center());
        CommonPopupMenu* menu = canvas()->openMenu();
        ASSERT_NE(menu, nullptr) << c.id;
        EXPECT_EQ(orgMenuLabels(menu), c.entries) << c.id;
        auto* header = menu->findChild<QLabel*>("popupMenuHeader");
        ASSERT_NE(header, nullptr);
        EXPECT_EQ(header->text(), "ADD DEPARTMENT");
        menu->close();
    }
    // Choosing an entry opens the form for that anchor and mode.
    clickPlane(canvas()->addButtonRect()->center());
    QTest::mouseClick(canvas()->openMenu()->items().last(), Qt::LeftButton);
    auto* sheet = navigator->findChild<DepartmentFormSideSheet*>();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->badge()->text(), "SAME LEVEL AS SIBLINGS OF NORTH");

    // A tap on the empty plane clears the selection and the add button goes.
    navigator->pop();
    // The bottom left corner of the viewport has no card under it in this layout.
    clickPlane(QPointF(5, canvas()->viewport()->height() - 5));
    EXPECT_EQ(selected(), std::nullopt);
    EXPECT_FALSE(canvas()->addButtonRect());
}

TEST_F(OrgChartWidgetTest, CardMenusFollowThePermissions) {
    struct Case {
        const char* name;
        QSet<QString> permissions;
        QStringList items; // empty: no menu button
        bool addButton;
    };
    // Each of the three menu entries depends on its own permission. The add button is missing in
    // all the limited cases, so rights to view, update or delete do not bring it.
    const Case cases[] = {
        {"everything",
         OrgHarness::allPermissions(),
         {"View details", "Edit department", "Delete"},
         true},
        {"view only", {"view_department"}, {"View details"}, false},
        {"update and delete",
         {"update_department", "delete_department"},
         {"Edit department", "Delete"},
         false},
        {"none", {}, {}, false},
    };
    for (const Case& c : cases) {
        open(c.permissions);
        select("b");
        EXPECT_EQ(canvas()->addButtonRect().has_value(), c.addButton) << c.name;
        // The button's rectangle is reported even without rights, so the same spot can be clicked
        // in the case "none"; there the click must count as one on the card itself.
        clickPlane(canvas()->menuButtonRect("b")->center());
        EXPECT_EQ(orgMenuLabels(canvas()->openMenu()), c.items) << c.name;
        if (c.items.isEmpty()) {
            EXPECT_EQ(selected(), std::optional<QString>("b")) << "the tap selects instead";
        } else {
            canvas()->openMenu()->close();
        }
        // Takes this round's page down so that the next open() can start with other permissions.
        TearDown();
    }
}

TEST_F(OrgChartWidgetTest, ZoomStepsStopAtTheLimitsAndResetGoesBackTo100) {
    open();
    QLabel* zoom = canvas()->zoomLabel();
    EXPECT_EQ(zoom->text(), "100%");
    // A press multiplies by 1.2: 100, 120, then 1.2 × 1.2 = 144 percent.
    QTest::mouseClick(canvas()->zoomInButton(), Qt::LeftButton);
    EXPECT_EQ(zoom->text(), "120%");
    QTest::mouseClick(canvas()->zoomInButton(), Qt::LeftButton);
    EXPECT_EQ(zoom->text(), "144%");
    // The plane's top-left corner keeps its place while zooming.
    EXPECT_EQ(canvas()->viewTransform().map(QPointF(0, 0)), QPointF(0, 0));
    // From 144 the steps go to 172.8, 207.4 and 248.8; the fourth would be 298.6 and is cut to
    // 250. The remaining presses must leave it there.
    for (int i = 0; i < 10; ++i) {
        QTest::mouseClick(canvas()->zoomInButton(), Qt::LeftButton);
    }
    EXPECT_EQ(zoom->text(), "250%");
    // The whole transform is compared, not just the label, because a press at the limit must not
    // shift the view either.
    const QTransform atMost = canvas()->viewTransform();
    QTest::mouseClick(canvas()->zoomInButton(), Qt::LeftButton);
    EXPECT_EQ(canvas()->viewTransform(), atMost);
    for (int i = 0; i < 20; ++i) {
        QTest::mouseClick(canvas()->zoomOutButton(), Qt::LeftButton);
    }
    EXPECT_EQ(zoom->text(), "40%");
    QTest::mouseClick(canvas()->resetButton(), Qt::LeftButton);
    EXPECT_EQ(zoom->text(), "100%");
    // Identity means that both the scale and the offset are back at their start, which the label
    // alone would not show.
    EXPECT_TRUE(canvas()->viewTransform().isIdentity());

    // Panning stops 400 beyond the plane's edge.
    canvas()->panBy(QPointF(5000, 5000));
    const QPointF origin = canvas()->viewTransform().map(QPointF(0, 0));
    EXPECT_LE(origin.x(), 400.0);
    EXPECT_LE(origin.y(), 400.0);
}

TEST_F(OrgChartWidgetTest, CardsShowCountsKindsAndTheAvatarStack) {
    open();
    const QStringList texts = paintedTexts();
    // contains() needs a whole text to match, while filter() below finds "+" inside a text, so a
    // second stack with another number would be noticed as well.
    EXPECT_TRUE(texts.contains("+2")) << texts.join(" | ").toStdString();
    EXPECT_EQ(texts.filter("+").size(), 1) << "b counts 1 member but carries none: no stack";
    EXPECT_TRUE(texts.contains("1 members"));
    EXPECT_TRUE(texts.contains("5 members"));
    // "a" has three departments directly below it; "0 sub" comes from the cards without children.
    EXPECT_TRUE(texts.contains("3 sub"));
    EXPECT_TRUE(texts.contains("0 sub"));
    // One root and five cards with a parent. The counts come out right just when all six cards lie
    // inside the viewport, since painting is limited to it.
    EXPECT_EQ(texts.count("TOP-LEVEL"), 1);
    EXPECT_EQ(texts.count("SUB-DEPARTMENT"), 5);
}

TEST_F(OrgChartWidgetTest, DeleteClearsTheSelectionEvenWhenItFails) {
    open();
    // The refusal carries a message of its own, which lets the test show that it does not turn up
    // as a toast.
    h->api.backend.onJson("DELETE", "/departments/a", 500, QJsonObject{{"message", "Locked"}});
    select("a");
    clickPlane(canvas()->menuButtonRect("a")->center());
    // Delete is the last entry when all permissions are given.
    QTest::mouseClick(canvas()->openMenu()->items().last(), Qt::LeftButton);
    auto* route = qobject_cast<ModalRoute*>(navigator->currentRoute());
    ASSERT_NE(route, nullptr);
    auto* dialog = qobject_cast<CommonConfirmDialog*>(route->content());
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->titleLabel()->text(), "Are you sure to Delete?");
    // The 3 are a1, a2 and a3, the departments below "a".
    EXPECT_EQ(dialog->messageLabel()->text(),
              "This will also remove 3 sub-departments nested under it. This action cannot be "
              "undone.");
    QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton);
    // The selection is cleared after the request has failed or while it runs, so the test waits
    // for that instead of reading it at once.
    ASSERT_TRUE(spinUntil([this] { return !selected().has_value(); }));
    EXPECT_EQ(h->api.backend.requestsTo("/departments/a", "DELETE").size(), 1);
    EXPECT_TRUE(canvas()->cardRect("a").has_value()) << "a failed delete leaves the chart";
    EXPECT_TRUE(toasts.shown.empty()) << "and shows no message";
}

TEST_F(OrgChartWidgetTest, EmptyStateOffersCreationOnlyToCreators) {
    for (const bool creator : {true, false}) {
        open(creator ? OrgHarness::allPermissions() : QSet<QString>{"view_department"}, {});
        // open() does not wait when the tree is empty, so the wait is here: first for the tree
        // request, then for the events that follow from it.
        ASSERT_TRUE(spinUntil(
            [this] { return !h->api.backend.requestsTo("/departments/tree").isEmpty(); }));
        QCoreApplication::processEvents();
        EXPECT_TRUE(page->emptyState()->isVisible());
        EXPECT_EQ(page->canvas(), nullptr);
        // The gate holds its button for creators and has no content otherwise, so there is nothing
        // hidden left to click.
        EXPECT_EQ(page->emptyState()->createGate()->content() != nullptr, creator);
        // The drawing, the title and the text stack without overlapping.
        auto* cluster = page->emptyState()->findChild<QWidget*>("organizationEmptyCluster");
        auto* title = page->emptyState()->findChild<QLabel*>("organizationEmptyTitle");
        auto* text = page->emptyState()->findChild<QLabel*>("organizationEmptyText");
        // geometry() is relative to the parent widget, so these comparisons need the three parts
        // to share one coordinate system.
        EXPECT_GE(title->geometry().top(), cluster->geometry().bottom() + 28);
        EXPECT_GE(text->geometry().top(), title->geometry().bottom());
        EXPECT_LE(text->width(), 460);
        if (creator) {
            QTest::mouseClick(page->emptyState()->createGate()->content(), Qt::LeftButton);
            auto* sheet = navigator->findChild<DepartmentFormSideSheet*>();
            ASSERT_NE(sheet, nullptr);
            // The button leads to the form for a top-level department, which has no anchor and so
            // no name in its badge.
            EXPECT_EQ(sheet->badge()->text(), "STEP 1 · TOP-LEVEL");
        }
        TearDown();
    }
}

TEST_F(OrgChartWidgetTest, FormHeadersBreadcrumbAndMyanmarBadge) {
    open();
    struct Case {
        DepartmentFormKey key;
        QString badge;
        QString title;
        bool subtitle;
        QString path; // empty: no breadcrumb
        QString button;
    };
    // A key holds the anchor, the department to edit and the mode. An anchor that is not listed,
    // such as "gone", still gives a form: the badge ends without a name and a trailing blank, and
    // the breadcrumb is left out.
    const Case cases[] = {
        {{std::nullopt, std::nullopt, DepartmentFormMode::createTopLevel},
         "STEP 1 · TOP-LEVEL",
         "Create your first department",
         true,
         "",
         "Create Department"},
        {{"a", std::nullopt, DepartmentFormMode::addSub},
         "SUB-DEPARTMENT OF SALES TEAM",
         "Add sub-department",
         true,
         "Head Office › Sales Team",
         "Create Department"},
        {{"gone", std::nullopt, DepartmentFormMode::addSub},
         "SUB-DEPARTMENT OF",
         "Add sub-department",
         true,
         "",
         "Create Department"},
        {{"a1", std::nullopt, DepartmentFormMode::addSameLevel},
         "SAME LEVEL AS SIBLINGS OF NORTH",
         "Add same-level department",
         false,
         "",
         "Create Department"},
        {{std::nullopt, "b", DepartmentFormMode::edit},
         "EDIT",
         "Edit department",
         true,
         "",
         "Update"},
    };
    for (const Case& c : cases) {
        // Built on the stack, without a route, since just its labels are read. It is destroyed at
        // the end of the round, before its parent.
        DepartmentFormSideSheet sheet(h->container, c.key, page);
        EXPECT_EQ(sheet.badge()->text(), c.badge);
        EXPECT_EQ(sheet.title()->text(), c.title);
        EXPECT_EQ(sheet.subtitle() != nullptr, c.subtitle) << c.title.toStdString();
        EXPECT_EQ(sheet.breadcrumbPath() ? sheet.breadcrumbPath()->text() : QString(), c.path);
        EXPECT_EQ(sheet.submitButton()->text(), c.button);
    }
    // The language is switched before the sheet is built, so the labels are made in the new one.
    // The name now comes first in the badge, which shows that the sentence is translated as a
    // whole and not put together from an English prefix and a name.
    scope->setLocale(AppLocale::myanmar());
    DepartmentFormSideSheet myanmar(h->container, {"a", std::nullopt, DepartmentFormMode::addSub},
                                    page);
    EXPECT_TRUE(myanmar.badge()->text().startsWith("SALES TEAM"))
        << myanmar.badge()->text().toStdString();
}

TEST_F(OrgChartWidgetTest, FormSavesWhenSavableAndToastsAFailure) {
    open();
    int posts = 0;
    h->api.backend.on("POST", "/departments", [&posts](const FakeHttpRequest&) {
        // The first POST fails and later ones succeed, so one sheet can go through both outcomes.
        return ++posts == 1
                   ? FakeHttpReply::json(500, QJsonObject{{"message", "nope"}})
                   : FakeHttpReply::json(201, QJsonObject{{"data", orgDepartmentJson("n", "New")}});
    });
    DepartmentFormSideSheet::open(page, h->container,
                                  {"a", std::nullopt, DepartmentFormMode::addSub});
    auto* sheet = navigator->findChild<DepartmentFormSideSheet*>();
    ASSERT_NE(sheet, nullptr);
    EXPECT_FALSE(sheet->submitButton()->hasAction());
    // Keys are added to what is in the field: after the next call it holds three blanks and
    // "West".
    QTest::keyClicks(sheet->nameField()->lineEdit(), "   ");
    EXPECT_FALSE(sheet->submitButton()->hasAction()) << "blanks are not a name";
    QTest::keyClicks(sheet->nameField()->lineEdit(), "West");
    ASSERT_TRUE(sheet->submitButton()->hasAction());
    EXPECT_FALSE(sheet->resetLink()->isVisible());
    // Picking a swatch brings up the reset link, which was hidden while no colour was set. Swatch
    // 1 is the colour expected as "#E53935" in the request below.
    QTest::mouseClick(sheet->colorPicker(), Qt::LeftButton, {},
                      sheet->colorPicker()->swatchRect(1).center());
    EXPECT_TRUE(sheet->resetLink()->isVisible());

    QTest::mouseClick(sheet->submitButton(), Qt::LeftButton);
    ASSERT_TRUE(spinUntil([this] { return !toasts.shown.empty(); }));
    // The toast shows the app's general text, not the server's "nope".
    EXPECT_EQ(toasts.texts(ToastKind::error), QStringList{"something went wrong"});
    ASSERT_NE(navigator->findChild<DepartmentFormSideSheet*>(), nullptr) << "stays open";
    const auto sent = h->api.backend.requestsTo("/departments", "POST");
    ASSERT_EQ(sent.size(), 1);
    for (const FakeHttpPart& part : sent[0].multipartParts()) {
        if (part.name == "color") {
            EXPECT_EQ(part.body, "#E53935");
        } else if (part.name == "parent_ids[]") {
            EXPECT_EQ(part.body, "a");
        }
    }

    // The same pointer can be used again because the sheet stayed open after the failure. After
    // this click succeeds, the sheet is gone and the pointer must not be used.
    QTest::mouseClick(sheet->submitButton(), Qt::LeftButton);
    ASSERT_TRUE(
        spinUntil([this] { return navigator->findChild<DepartmentFormSideSheet*>() == nullptr; }));
}

TEST_F(OrgChartWidgetTest, DetailSheetShowsPlaceAndMembers) {
    open();
    // Two ids without names, and the roster below is empty, so both members end up as "?".
    h->api.backend.onJson(
        "GET", "/departments/a1", 200,
        QJsonObject{{"data", orgDepartmentJson("a1", "North", "a", {}, QJsonArray{"x1", "x2"})}});
    h->api.backend.onJson("GET", "/departments/root", 200,
                          QJsonObject{{"data", orgDepartmentJson("root", "Head Office")}});
    h->api.backend.onJson("GET", "/company/member-list/select", 200,
                          QJsonObject{{"data", QJsonArray{}}});
    struct Case {
        const char* id;
        QString badge;
        QString path; // empty: no path line
        QStringList members;
        QString counts;
    };
    // "0 members" stands beside two listed members: the count is not taken from the rows that were
    // loaded. For "root" the 2 are a and b, its direct children, not the five departments of the
    // whole subtree.
    const Case cases[] = {
        {"a1", "SUB-DEPARTMENT", "Head Office › Sales Team", {"?", "?"}, "0 members   0 sub"},
        {"root", "TOP-LEVEL", "", {}, "0 members   2 sub"},
    };
    for (const Case& c : cases) {
        DepartmentDetailSideSheet sheet(h->container, c.id, page);
        // The members are fetched after the sheet is built, so the loading widget must be there
        // first; its disappearance is the sign that the rows can be read.
        EXPECT_NE(sheet.findChild<QWidget*>("departmentMembersLoading"), nullptr);
        ASSERT_TRUE(
            spinUntil([&] { return !sheet.findChild<QWidget*>("departmentMembersLoading"); }));
        QCoreApplication::processEvents();
        EXPECT_EQ(sheet.findChild<QLabel*>("departmentDetailBadge")->text(), c.badge);
        auto* path = sheet.findChild<QLabel*>("departmentDetailPath");
        // A top-level department has no path label at all, so the lookup may give null.
        EXPECT_EQ(path ? path->text() : QString(), c.path);
        EXPECT_EQ(sheet.findChild<QLabel*>("departmentDetailCounts")->text(), c.counts);
        QStringList names;
        for (QLabel* label : sheet.findChildren<QLabel*>("departmentMemberName")) {
            names << label->text();
        }
        EXPECT_EQ(names, c.members) << c.id;
        EXPECT_EQ(sheet.findChild<QLabel*>("departmentNoMembers") != nullptr, c.members.isEmpty());
    }
}

TEST_F(OrgChartWidgetTest, EditFormShowsNamedChipsAndPlaceholdersForUnknownNames) {
    open();
    QPointer<FakeHttpResponder> pending;
    // Holding back the detail keeps the form in its seeding state for as long as the checks below
    // need.
    h->api.backend.onDeferred(
        "GET", "/departments/a",
        [&pending](const FakeHttpRequest&, FakeHttpResponder* responder) { pending = responder; });
    h->api.backend.onJson("GET", "/company/member-list/select", 200,
                          QJsonObject{{"data", QJsonArray{}}});
    DepartmentFormSideSheet::open(page, h->container,
                                  {std::nullopt, QStringLiteral("a"), DepartmentFormMode::edit});
    auto* sheet = navigator->findChild<DepartmentFormSideSheet*>();
    ASSERT_NE(sheet, nullptr);
    QCoreApplication::processEvents();
    EXPECT_TRUE(sheet->seedingPlaceholder()->isVisible());
    // The picker is not created until seeding has ended, which makes it the signal to wait for
    // further down.
    EXPECT_EQ(sheet->staffPicker(), nullptr);
    EXPECT_FALSE(sheet->submitButton()->hasAction());
    ASSERT_TRUE(spinUntil([&] { return !pending.isNull(); }));
    // The ids u1, u4 and u9 replace the five from the list, so Bo and Chit must disappear. u9 has
    // a name in neither the list, the detail nor the roster and becomes the one placeholder.
    pending->send(FakeHttpReply::json(
        200, QJsonObject{{"data", orgDepartmentJson("a", "Sales Team", "root",
                                                    QJsonArray{orgMemberJson("u1", "Aye"),
                                                               orgMemberJson("u4", "Daw")},
                                                    QJsonArray{"u1", "u4", "u9"})}}));
    ASSERT_TRUE(spinUntil([&] { return sheet->staffPicker() != nullptr; }));
    QCoreApplication::processEvents();
    EXPECT_FALSE(sheet->seedingPlaceholder()->isVisible());
    QStringList names;
    for (ElidedLabel* label : sheet->staffChips()->findChildren<ElidedLabel*>("staffChipName")) {
        // fullText() gives the name even if the label had to shorten it on screen.
        names << label->fullText();
    }
    EXPECT_EQ(names, (QStringList{"Aye", "Daw"}));
    EXPECT_EQ(sheet->staffChips()->findChildren<QWidget*>("staffChipPlaceholder").size(), 1);
    EXPECT_TRUE(sheet->staffChips()->isVisible());
    EXPECT_GT(sheet->staffChips()->height(), 0);
    // Removing a named member's chip changes the selection, which makes the edit savable.
    auto* remove = sheet->staffChips()->findChildren<InkIconButton*>("staffChipRemove").first();
    QTest::mouseClick(remove, Qt::LeftButton);
    // An equal key leads to the form the sheet itself uses, so the click can be checked in the
    // state behind it.
    const DepartmentFormState& state =
        h->container
            .read(departmentFormProvider(
                {std::nullopt, QStringLiteral("a"), DepartmentFormMode::edit}))
            .state();
    EXPECT_EQ(state.selectedStaffIds, (QStringList{"u4", "u9"}));
    EXPECT_TRUE(sheet->submitButton()->hasAction());
}

TEST_F(OrgChartWidgetTest, EditFormChipsShowWhenTheDetailChangesNothing) {
    open();
    // With the detail refused, the form keeps the list's five ids. Three of them have names there,
    // which leaves u4 and u5 as the two placeholders.
    h->api.backend.onJson("GET", "/departments/a", 500, QJsonObject{{"message", "down"}});
    DepartmentFormSideSheet::open(page, h->container,
                                  {std::nullopt, QStringLiteral("a"), DepartmentFormMode::edit});
    auto* sheet = navigator->findChild<DepartmentFormSideSheet*>();
    ASSERT_NE(sheet, nullptr);
    ASSERT_TRUE(spinUntil([&] { return sheet->staffPicker() != nullptr; }));
    // The condition is never met, so this simply lets the event loop run up to the limit, giving
    // late layout changes time to show.
    spinUntil([] { return false; }, 50);
    const QList<QWidget*> placeholders =
        sheet->staffChips()->findChildren<QWidget*>("staffChipPlaceholder");
    // Must stop the test on a wrong count, as both elements are used by index below.
    ASSERT_EQ(placeholders.size(), 2);
    EXPECT_TRUE(sheet->staffChips()->isVisible());
    EXPECT_GE(sheet->staffChips()->height(), 32);
    // Grey boxes of 92 × 32, side by side without overlapping.
    EXPECT_EQ(placeholders[0]->size(), QSize(92, 32));
    EXPECT_FALSE(placeholders[0]->geometry().intersects(placeholders[1]->geometry()));
}

TEST_F(OrgChartWidgetTest, SheetsOpenFromTheRightOnDesktopSizesAndFromTheBottomOtherwise) {
    // The two widths lie on either side of the 1024 limit. open() starts at 1280, so the narrow
    // case is reached by resizing before the sheets open.
    for (const int width : {1280, 900}) {
        open();
        navigator->resize(width, 800);
        QCoreApplication::processEvents();
        DepartmentDetailSideSheet::open(page, h->container, QStringLiteral("root"));
        DepartmentFormSideSheet::open(
            page, h->container, {std::nullopt, std::nullopt, DepartmentFormMode::createTopLevel});
        QCoreApplication::processEvents();
        auto* form = navigator->findChild<DepartmentFormSideSheet*>();
        auto* detail = navigator->findChild<DepartmentDetailSideSheet*>();
        ASSERT_NE(form, nullptr);
        ASSERT_NE(detail, nullptr);
        for (QWidget* sheet : {static_cast<QWidget*>(form), static_cast<QWidget*>(detail)}) {
            // Mapped to the navigator, because a sheet's own geometry is relative to the widget it
            // sits in.
            const QRect onScreen(sheet->mapTo(navigator.get(), QPoint(0, 0)), sheet->size());
            if (width >= 1024) {
                // 440 wide against the right edge, the window's full height.
                EXPECT_EQ(onScreen.width(), 440) << width;
                // QRect::right() is the last pixel inside, so a sheet flush with the edge ends at
                // width - 1: 840 + 440 - 1 = 1279 for a window of 1280.
                EXPECT_EQ(onScreen.right(), width - 1) << width;
            } else {
                // Across the window, rising from the bottom.
                EXPECT_GT(onScreen.width(), 440) << width;
                EXPECT_GT(onScreen.top(), 0) << width;
            }
        }
        TearDown();
    }
}

namespace {

// Lists direct children only, so the buttons inside a card do not appear among the names of the
// plane's cards.
QStringList orgAccessibleNames(QAccessibleInterface* node) {
    QStringList names;
    for (int i = 0; i < node->childCount(); ++i) {
        names << node->child(i)->text(QAccessible::Name);
    }
    return names;
}

void orgPress(QAccessibleInterface* node) {
    // A failed check leaves this helper before the null node is used, but the calling test goes
    // on.
    ASSERT_NE(node, nullptr);
    node->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
}

} // namespace

TEST_F(OrgChartWidgetTest, ScreenReadersFindEveryCardWhereItIsDrawnAndPressItsButtons) {
    open();
    QAccessibleInterface* plane = QAccessible::queryAccessibleInterface(canvas()->viewport());
    ASSERT_NE(plane, nullptr);
    // The order is that of the served list, and the indexes used with child() below depend on it:
    // 2 is Ops, 0 is Head Office.
    EXPECT_EQ(orgAccessibleNames(plane),
              QStringList({"Head Office", "Sales Team", "Ops", "North", "South", "East"}));

    // Pressing a card selects it, as a tap does; its rectangle is where the tap lands.
    QAccessibleInterface* ops = plane->child(2);
    orgPress(ops);
    EXPECT_EQ(selected(), std::optional<QString>("b"));
    EXPECT_TRUE(ops->state().selected);
    // Accessibility rectangles are in screen coordinates. childAt() takes them as they are, while
    // the click needs them mapped back to the viewport.
    const QRect shown = ops->rect();
    EXPECT_EQ(plane->childAt(shown.center().x(), shown.center().y()), ops);
    // Cleared first, so that the selection after the click can come just from the click.
    h->container.read(selectedDepartmentIdProvider).set(std::nullopt);
    clickPlane(canvas()->viewport()->mapFromGlobal(shown.center()));
    EXPECT_EQ(selected(), std::optional<QString>("b"));

    // The selected card holds its menu and the add button; pressing them opens their menus.
    ops = plane->child(2);
    EXPECT_EQ(orgAccessibleNames(ops), QStringList({"More actions", "Add department"}));
    EXPECT_EQ(orgAccessibleNames(plane->child(0)), QStringList({"More actions"}));
    orgPress(ops->child(0));
    EXPECT_EQ(orgMenuLabels(canvas()->openMenu()),
              QStringList({"View details", "Edit department", "Delete"}));
    canvas()->openMenu()->close();
    orgPress(ops->child(1));
    EXPECT_EQ(orgMenuLabels(canvas()->openMenu()),
              QStringList({"Add Sub-department", "Add Same-level"}));
    canvas()->openMenu()->close();
}

TEST_F(OrgChartWidgetTest, WithoutMenuRightsCardsHoldNoButtonsAndPaintThroughTheSelectionFade) {
    open({});
    QAccessibleInterface* plane = QAccessible::queryAccessibleInterface(canvas()->viewport());
    orgPress(plane->child(1));
    // "a" was selected by the press, yet it has no children: without rights, selecting a card adds
    // neither a menu nor an add button.
    EXPECT_EQ(plane->child(1)->childCount(), 0);
    // The change of selection fades over 200 ms; painting midway draws both cards.
    select("b");
    // Turning off the navigator's animations does not affect this fade, so it is running after the
    // change from "a" to "b".
    ASSERT_EQ(canvas()->selectionFade()->state(), QAbstractAnimation::Running);
    // Setting the time by hand puts the fade at 100 of 200 ms without waiting, and setting it to
    // 200 ends it.
    canvas()->selectionFade()->setCurrentTime(100);
    EXPECT_TRUE(paintedTexts().contains("Ops"));
    canvas()->selectionFade()->setCurrentTime(200);
    EXPECT_EQ(canvas()->selectionFade()->state(), QAbstractAnimation::Stopped);
}
