#include "api_harness.h"
#include "fake_http_responder.h"
#include "silent_report_scope.h"

#include "common_widget/buttons/common_check_box.h"
#include "common_widget/common_button.h"
#include "common_widget/dialogs/common_outlined_button.h"
#include "common_widget/fields/common_search_field.h"
#include "core/secure_store/in_memory_secure_store.h"
#include "features/auth/data/error_report_scope.h"
#include "features/conversation/domain/entities/core_memory.h"
#include "features/conversation/presentation/core_memory/providers/core_memory_providers.h"
#include "features/conversation/presentation/core_memory/widgets/announcement_audience_section.h"
#include "features/conversation/presentation/core_memory/widgets/core_memory_audience_dropdown.h"
#include "features/conversation/presentation/core_memory/widgets/core_memory_department_dropdown.h"
#include "features/conversation/presentation/core_memory/widgets/record_confirmation_dialog.h"
#include "features/conversation/presentation/core_memory/widgets/set_schedule_dialog.h"
#include "features/member/data/datasources/member_remote_datasource.h"
#include "features/member/presentation/member_providers.h"
#include "features/organization_chart/data/datasources/organization_remote_datasource.h"
#include "features/organization_chart/presentation/organization_providers.h"
#include "framework/async/coro.h"
#include "framework/navigation/navigator.h"
#include "framework/navigation/route.h"

#include <QCalendarWidget>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace {

Department department(const QString& id, const QString& name,
                      std::optional<QString> parent = std::nullopt) {
    Department row;
    row.id = id;
    row.name = name;
    row.parentId = std::move(parent);
    return row;
}

QStringList namesOf(const QList<Department>& departments) {
    QStringList names;
    for (const Department& row : departments) {
        names << row.name;
    }
    return names;
}

QJsonObject departmentRows(const QList<QPair<QString, QString>>& idNames) {
    QJsonArray data;
    for (const auto& [id, name] : idNames) {
        data.append(QJsonObject{{"id", id}, {"name", name}, {"status", "active"}});
    }
    return QJsonObject{{"data", data}};
}

QJsonObject memberPage(int page, int last, const QStringList& names) {
    QJsonArray data;
    for (const QString& name : names) {
        data.append(QJsonObject{{"id", QStringLiteral("u-") + (name.isEmpty() ? "blank" : name)},
                                {"name", name},
                                {"status", "active"}});
    }
    return QJsonObject{{"data", data},
                       {"meta", QJsonObject{{"current_page", page},
                                            {"last_page", last},
                                            {"per_page", 30},
                                            {"total", 90}}}};
}

// The app's organization and member clients over the fake backend, and an editor that
// submits nothing.
struct ControlsWorld {
    ControlsWorld()
        : container(
              {organizationRemoteDatasourceProvider.overrideWith([this](Ref&) {
                   return std::make_shared<OrganizationRemoteDatasource>(*api.service);
               }),
               memberRemoteDatasourceProvider.overrideWith([this](Ref&) {
                   return std::make_shared<MemberRemoteDatasource>(*api.service, api.time);
               }),
               createCoreMemoryProvider.overrideWith([] {
                   return std::make_unique<CreateCoreMemoryNotifier>(
                       CreateCoreMemoryNotifier::Parts{});
               }),
               secureStoreProvider.overrideWithValue(std::make_shared<InMemorySecureStore>()),
               errorReportScopeProvider.overrideWithValue(std::make_shared<SilentReportScope>())},
              &api.time) {
        Navigator::setAnimationsEnabled(false);
        navigator.resize(1280, 800);
        navigator.setHome(new QWidget);
        navigator.show();
    }
    // A tap on whatever lies at the window's top-left corner (the barrier of an open dialog).
    void tapOutside() {
        const QPoint corner(3, 3);
        QWidget* at = navigator.childAt(corner);
        QWidget* target = at ? at : &navigator;
        QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(&navigator, corner));
    }
    CreateCoreMemoryNotifier& editor() { return container.read(createCoreMemoryProvider); }
    template <class W> W* top() {
        Route* route = navigator.currentRoute();
        return route && route->view() ? route->view()->findChild<W*>() : nullptr;
    }

    ApiHarness api;
    ProviderContainer container;
    Navigator navigator;
    ProviderSubscription keepEditor = container.listen(createCoreMemoryProvider, [] {});
};

} // namespace

TEST(CoreMemoryDepartmentOrderTest, TreeOrderThenTheUnplacedFlatWithoutRepeats) {
    struct Case {
        const char* what;
        QList<Department> input;
        QStringList order;
    };
    const Case cases[] = {
        {"the Part's example",
         {department("e", "E", "x"), department("d", "D", "b"), department("c", "C"),
          department("b", "B", "a"), department("a", "A")},
         {"C", "A", "B", "D", "E"}},
        {"a repeated id is dropped",
         {department("a", "A"), department("a", "A again"), department("b", "B", "a")},
         {"A", "B"}},
        {"a cycle is appended flat in input order",
         {department("p", "P", "q"), department("q", "Q", "p"), department("r", "R")},
         {"R", "P", "Q"}},
        {"an unlisted parent's child keeps its children after it, flat",
         {department("k", "K", "k"), department("m", "M", "gone"), department("n", "N", "m")},
         {"K", "M", "N"}},
    };
    for (const Case& row : cases) {
        EXPECT_EQ(namesOf(orderDepartmentsDepthFirst(row.input)), row.order) << row.what;
    }
}

TEST(CoreMemoryDepartmentDropdownTest, SearchSelectAllAndInactiveIdsKept) {
    ControlsWorld world;
    world.api.backend.onJson("GET", "/departments", 200,
                             departmentRows({{"s", "Sales"}, {"p", "Pre-sales"}, {"h", "HR"}}));
    QList<QStringList> reports;
    CoreMemoryDepartmentDropdown* dropdown = nullptr;
    dropdown = new CoreMemoryDepartmentDropdown(
        world.container, {"gone", "h"},
        [&](const QStringList& ids) {
            reports << ids;
            dropdown->setSelectedIds(ids);
        },
        {.showSearch = true, .showSelectAll = true, .adaptivePlacement = true}, &world.navigator);
    dropdown->setGeometry(20, 20, 360, 40);
    dropdown->show();
    ASSERT_TRUE(spinUntil([&] { return dropdown->isEnabledTrigger(); }));
    EXPECT_EQ(dropdown->selectionText(), "HR") << "an inactive id is not shown";

    dropdown->tapTrigger();
    ASSERT_TRUE(dropdown->isOpen());
    ASSERT_NE(dropdown->searchField(), nullptr);
    QTest::keyClicks(dropdown->searchField()->lineEdit(), "  SALES ");
    EXPECT_EQ(dropdown->visibleIds(), (QStringList{"s", "p"}));
    ASSERT_NE(dropdown->selectAllBox(), nullptr);
    EXPECT_FALSE(dropdown->selectAllBox()->value());

    dropdown->toggleAll(dropdown->matching());
    ASSERT_EQ(reports.size(), 1);
    EXPECT_EQ(reports.last(), (QStringList{"gone", "h", "s", "p"}));
    EXPECT_TRUE(dropdown->selectAllBox()->value());
    EXPECT_TRUE(dropdown->isOpen()) << "the menu stays open";
    dropdown->toggleAll(dropdown->matching());
    EXPECT_EQ(reports.last(), (QStringList{"gone", "h"}))
        << "the second tap clears the visible only";

    // A row tick keeps the inactive id too.
    ASSERT_EQ(dropdown->rowBoxes().size(), 2);
    dropdown->toggle("p");
    EXPECT_EQ(reports.last(), (QStringList{"gone", "h", "p"}));
    EXPECT_TRUE(dropdown->rowBoxes().at(1)->value());
    EXPECT_EQ(dropdown->selectionText(), "Pre-sales, HR");

    // The search text outlives closing and reopening.
    dropdown->tapTrigger();
    EXPECT_FALSE(dropdown->isOpen());
    dropdown->tapTrigger();
    EXPECT_EQ(dropdown->searchField()->text(), "  SALES ");
    QTest::keyClick(dropdown->searchField()->lineEdit(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(dropdown->searchField()->lineEdit(), "zzz");
    EXPECT_NE(dropdown->noResultsLabel(), nullptr);
}

TEST(CoreMemoryDepartmentDropdownTest, WithoutDepartmentsItIsGreyedAndStaysShut) {
    ControlsWorld world;
    world.api.backend.onJson("GET", "/departments", 500, QJsonObject{});
    auto* dropdown = new CoreMemoryDepartmentDropdown(
        world.container, {}, [](const QStringList&) {}, {}, &world.navigator);
    dropdown->show();
    world.api.time.advance(10);
    QTest::qWait(50);
    EXPECT_FALSE(dropdown->isEnabledTrigger());
    dropdown->tapTrigger();
    EXPECT_FALSE(dropdown->isOpen());
    EXPECT_TRUE(dropdown->selectionText().isEmpty());
}

TEST(SetScheduleDialogTest, TheEffectiveMomentFollowsTheDraftAndToday) {
    ControlsWorld world;
    const QDateTime now(QDate(2026, 5, 10), QTime(14, 7, 33));
    world.api.time.setNow(now);
    struct Case {
        const char* what;
        std::optional<QDateTime> initial;
        std::function<void(SetScheduleDialog&)> steps;
        QDateTime moment;
        QString hour;
        QString minute;
        bool pm;
    };
    const Case cases[] = {
        {"no initial value", std::nullopt, [](SetScheduleDialog&) {},
         QDateTime(QDate(2026, 5, 10), QTime(14, 7)), "02", "07", true},
        {"a past initial value", QDateTime(QDate(2026, 1, 2), QTime(9, 30)),
         [](SetScheduleDialog&) {}, QDateTime(QDate(2026, 5, 10), QTime(9, 30)), "09", "30", false},
        {"yesterday picked", std::nullopt,
         [](SetScheduleDialog& d) { d.pickDay(QDate(2026, 5, 9)); },
         QDateTime(QDate(2026, 5, 10), QTime(14, 7)), "02", "07", true},
        {"09:30 PM", QDateTime(QDate(2026, 6, 1), QTime(9, 30)),
         [](SetScheduleDialog& d) { d.setPeriod(true); },
         QDateTime(QDate(2026, 6, 1), QTime(21, 30)), "09", "30", true},
        {"09:30 PM then AM", QDateTime(QDate(2026, 6, 1), QTime(9, 30)),
         [](SetScheduleDialog& d) {
             d.setPeriod(true);
             d.setPeriod(false);
         },
         QDateTime(QDate(2026, 6, 1), QTime(9, 30)), "09", "30", false},
        {"the active period again", QDateTime(QDate(2026, 6, 1), QTime(9, 30)),
         [](SetScheduleDialog& d) { d.setPeriod(false); },
         QDateTime(QDate(2026, 6, 1), QTime(9, 30)), "09", "30", false},
        {"00:15", QDateTime(QDate(2026, 6, 1), QTime(0, 15)), [](SetScheduleDialog&) {},
         QDateTime(QDate(2026, 6, 1), QTime(0, 15)), "12", "15", false},
        {"12:15", QDateTime(QDate(2026, 6, 1), QTime(12, 15)), [](SetScheduleDialog&) {},
         QDateTime(QDate(2026, 6, 1), QTime(12, 15)), "12", "15", true},
        {"an earlier time today is kept", std::nullopt,
         [](SetScheduleDialog& d) { d.pickTime(QTime(8, 0)); },
         QDateTime(QDate(2026, 5, 10), QTime(8, 0)), "08", "00", false},
        {"three years ahead opens on its day", QDateTime(QDate(2029, 8, 20), QTime(10, 45, 12)),
         [](SetScheduleDialog&) {}, QDateTime(QDate(2029, 8, 20), QTime(10, 45)), "10", "45",
         false},
    };
    for (const Case& row : cases) {
        auto* dialog = new SetScheduleDialog(world.container, row.initial, &world.navigator);
        row.steps(*dialog);
        EXPECT_EQ(dialog->chosenMoment(), row.moment) << row.what;
        EXPECT_EQ(dialog->chosenMoment().time().second(), 0) << row.what;
        EXPECT_EQ(dialog->hourBox()->text(), row.hour) << row.what;
        EXPECT_EQ(dialog->minuteBox()->text(), row.minute) << row.what;
        EXPECT_EQ(dialog->pmActive(), row.pm) << row.what;
        EXPECT_EQ(dialog->calendar()->selectedDate(), row.moment.date()) << row.what;
        EXPECT_EQ(dialog->firstDay(), QDate(2026, 5, 9)) << row.what;
        EXPECT_GE(dialog->lastDay(), QDate(2028, 1, 1)) << row.what;
        delete dialog;
        // The draft goes with the dialog.
        world.api.time.advance(1);
    }
}

TEST(SetScheduleDialogTest, OnlySetGivesAMoment) {
    ControlsWorld world;
    world.api.time.setNow(QDateTime(QDate(2026, 5, 10), QTime(14, 7)));
    QWidget* home = &world.navigator;
    enum class Close { cross, cancel, escape, outside, set };
    for (Close close : {Close::cross, Close::cancel, Close::escape, Close::outside, Close::set}) {
        TaskResult<std::optional<QDateTime>> shown(SetScheduleDialog::show(
            home, world.container, QDateTime(QDate(2026, 6, 1), QTime(9, 30))));
        ASSERT_TRUE(spinUntil([&] { return world.top<SetScheduleDialog>() != nullptr; }));
        SetScheduleDialog* dialog = world.top<SetScheduleDialog>();
        switch (close) {
        case Close::cross:
            dialog->closeWith();
            break;
        case Close::cancel:
            QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);
            break;
        case Close::escape:
            QTest::keyClick(dialog, Qt::Key_Escape);
            break;
        case Close::outside:
            world.tapOutside();
            break;
        case Close::set:
            QTest::mouseClick(dialog->setButton(), Qt::LeftButton);
            break;
        }
        ASSERT_TRUE(spinUntil([&] { return shown.isDone(); })) << int(close);
        if (close == Close::set) {
            EXPECT_EQ(shown.get(), QDateTime(QDate(2026, 6, 1), QTime(9, 30)));
        } else {
            EXPECT_FALSE(shown.get()) << int(close);
        }
    }
}

TEST(RecordConfirmationDialogTest, OnlyRecordConfirms) {
    ControlsWorld world;
    for (bool press : {true, false}) {
        TaskResult<bool> shown(RecordConfirmationDialog::show(&world.navigator));
        ASSERT_TRUE(spinUntil([&] { return world.top<RecordConfirmationDialog>() != nullptr; }));
        RecordConfirmationDialog* dialog = world.top<RecordConfirmationDialog>();
        EXPECT_LE(dialog->width(), RecordConfirmationDialog::kMaxWidth);
        if (press) {
            QTest::mouseClick(dialog->recordButton(), Qt::LeftButton);
        } else {
            world.tapOutside();
        }
        ASSERT_TRUE(spinUntil([&] { return shown.isDone(); }));
        EXPECT_EQ(shown.get(), press);
    }
}

TEST(CoreMemoryAudienceDropdownTest, OptionsCarryTheirPickAndAStoredAudienceShowsAsSuch) {
    ControlsWorld world;
    QList<CoreMemoryAudiencePick> chosen;
    auto* dropdown = new CoreMemoryAudienceDropdown(
        CoreMemoryAudiencePick::all, [&](CoreMemoryAudiencePick pick) { chosen << pick; },
        {CoreMemoryAudiencePick::all, CoreMemoryAudiencePick::bod, CoreMemoryAudiencePick::custom},
        std::nullopt, &world.navigator);
    EXPECT_EQ(dropdown->shownLabel(), "All");
    dropdown->setValue(CoreMemoryAudiencePick::all, true);
    EXPECT_EQ(dropdown->shownLabel(), "Selected roles");
    dropdown->setValue(CoreMemoryAudiencePick::custom);
    EXPECT_EQ(dropdown->shownLabel(), "Custom");
}

TEST(AnnouncementAudienceSectionTest, PillsFollowThePickAndTheCounts) {
    ControlsWorld world;
    auto* section = new AnnouncementAudienceSection(world.container, &world.navigator);
    EXPECT_EQ(section->pillLabels(), QStringList{"All"});
    world.editor().setAudience(CoreMemoryAudiencePick::custom);
    EXPECT_EQ(section->pillLabels(), (QStringList{"Custom", "Select User"}));
    world.editor().setAudienceUserIds({"u-1", "u-2"});
    EXPECT_EQ(section->pillLabels(), (QStringList{"Custom", "Select User (2)"}));
    world.editor().setAudience(CoreMemoryAudiencePick::department);
    EXPECT_EQ(section->pillLabels(), (QStringList{"Department", "Select Department"}));

    // An opened item whose roles no pick stands for shows them as such until a pick is made.
    CoreMemory item;
    item.id = QStringLiteral("m1");
    item.audienceMode = QStringLiteral("selected_roles");
    item.audienceSystemRoles = {"bod", "management"};
    world.editor().hydrateFromExisting(item);
    EXPECT_EQ(section->pillLabels(), QStringList{"Selected roles"});
    world.editor().setAudience(CoreMemoryAudiencePick::all);
    EXPECT_EQ(section->pillLabels(), QStringList{"All"});
    EXPECT_FALSE(world.editor().state().storedAudience);
}

TEST(AnnouncementAudienceSectionTest, TheMemberSheetPagesSelectsAllAndConfirms) {
    ControlsWorld world;
    world.api.backend.on("GET", "/company/member-list", [](const FakeHttpRequest& request) {
        const int page = request.query.queryItemValue("page").toInt();
        const QStringList names = page == 1   ? QStringList{"Aye", ""}
                                  : page == 2 ? QStringList{"Bo"}
                                              : QStringList{"Cho"};
        return FakeHttpReply::json(200, memberPage(page, 3, names));
    });
    world.editor().setAudience(CoreMemoryAudiencePick::custom);
    world.editor().setAudienceUserIds({"u-Zaw"});
    auto* section = new AnnouncementAudienceSection(world.container, &world.navigator);
    section->show();
    TaskResult<void> opened(section->openUserSheet());
    ASSERT_TRUE(spinUntil([&] {
        auto* sheet = world.top<AudienceUserSelectSheet>();
        return sheet && !sheet->isLoading();
    }));
    AudienceUserSelectSheet* sheet = world.top<AudienceUserSelectSheet>();
    EXPECT_EQ(world.api.backend.requestsTo("/company/member-list").size(), 3u);
    ASSERT_EQ(sheet->members().size(), 4);
    EXPECT_EQ(AudienceUserSelectSheet::initialOf(sheet->members().at(1).name), "?");
    EXPECT_EQ(AudienceUserSelectSheet::initialOf(QStringLiteral(" aye")), "A");
    EXPECT_EQ(
        world.api.backend.requestsTo("/company/member-list").first().query.queryItemValue("status"),
        "active");

    sheet->toggleAll();
    EXPECT_EQ(sheet->selectedIds(), (QStringList{"u-Aye", "u-blank", "u-Bo", "u-Cho"}))
        << "the unlisted member is dropped";
    EXPECT_TRUE(sheet->selectAllBox()->value());
    sheet->toggleAll();
    EXPECT_TRUE(sheet->selectedIds().isEmpty());
    sheet->toggle("u-Bo");
    sheet->confirm();
    ASSERT_TRUE(spinUntil([&] { return opened.isDone(); }));
    EXPECT_EQ(world.editor().state().audienceUserIds, QStringList{"u-Bo"});
}

TEST(AnnouncementAudienceSectionTest, AFailedMemberPageShowsItsMessageAndKeepsTheIds) {
    ControlsWorld world;
    world.api.backend.on("GET", "/company/member-list", [&world](const FakeHttpRequest& request) {
        const int page = request.query.queryItemValue("page").toInt();
        // The network goes once page 1 is out: page 2 fails.
        QMetaObject::invokeMethod(
            &world.navigator, [&world] { world.api.refuseConnections(); }, Qt::QueuedConnection);
        return FakeHttpReply::json(200, memberPage(page, 3, {"Aye"}));
    });
    world.editor().setAudience(CoreMemoryAudiencePick::custom);
    world.editor().setAudienceUserIds({"u-Zaw"});
    auto* section = new AnnouncementAudienceSection(world.container, &world.navigator);
    TaskResult<void> opened(section->openUserSheet());
    // Retries wait on virtual time.
    ASSERT_TRUE(spinUntil(
        [&] {
            world.api.time.advance(500);
            auto* sheet = world.top<AudienceUserSelectSheet>();
            return sheet && !sheet->isLoading();
        },
        15000));
    AudienceUserSelectSheet* sheet = world.top<AudienceUserSelectSheet>();
    world.api.acceptConnections();
    ASSERT_TRUE(sheet->error());
    ASSERT_NE(sheet->errorLabel(), nullptr);
    EXPECT_EQ(sheet->errorLabel()->text(), *sheet->error());
    EXPECT_TRUE(sheet->memberBoxes().isEmpty()) << "only the message shows";
    sheet->confirm();
    ASSERT_TRUE(spinUntil([&] { return opened.isDone(); }));
    EXPECT_EQ(world.editor().state().audienceUserIds, QStringList{"u-Zaw"});
}

TEST(AnnouncementAudienceSectionTest, ADepartmentTickReachesTheEditorBeforeTheSheetCloses) {
    ControlsWorld world;
    world.api.backend.onJson("GET", "/departments", 200,
                             departmentRows({{"d1", "Head Office"}, {"d2", "Sales"}}));
    world.editor().setAudience(CoreMemoryAudiencePick::department);
    auto* section = new AnnouncementAudienceSection(world.container, &world.navigator);
    TaskResult<void> opened(section->openDepartmentSheet());
    ASSERT_TRUE(spinUntil([&] {
        auto* sheet = world.top<AudienceDepartmentSelectSheet>();
        return sheet && sheet->departmentBoxes().size() == 2;
    }));
    AudienceDepartmentSelectSheet* sheet = world.top<AudienceDepartmentSelectSheet>();
    sheet->toggle("d2");
    EXPECT_EQ(world.editor().state().audienceDepartmentIds, QStringList{"d2"});
    EXPECT_TRUE(sheet->departmentBoxes().at(1)->value());
    EXPECT_FALSE(opened.isDone());
    EXPECT_EQ(section->pillLabels().last(), "Select Department (1)");
}
