/*
 * Drives the member, AI behaviour and role pickers with simulated clicks and key presses, over the
 * app's own data sources and scripted HTTP replies. An event reaches the widget, which loads
 * through a provider in the fixture's container and the data source below it, and the reply comes
 * back as a state that the widget shows. Two waits are in play: h.time.advance moves the virtual
 * clock for timed work, and spinUntil runs until a condition on the widget holds. Menus and rows
 * are read after the fitting wait, since earlier they may still show loading.
 */
#include "api_harness.h"
#include "recording_toasts.h"

#include "common_widget/buttons/ink_icon_button.h"
#include "common_widget/dropdowns/common_select_dropdown.h"
#include "common_widget/dropdowns/common_select_menu.h"
#include "common_widget/fields/text_controller.h"
#include "common_widget/type_ahead/common_type_ahead.h"
#include "common_widget/type_ahead/member_multi_picker.h"
#include "common_widget/type_ahead/member_picker_menu.h"
#include "common_widget/type_ahead/member_picker_trigger.h"
#include "core/socket/reverb_providers.h"
#include "features/ai_api/data/datasources/ai_api_service.h"
#include "features/ai_api/presentation/ai_api_providers.h"
#include "features/ai_api/presentation/offered/ai_behavior_type_ahead.h"
#include "features/member/data/datasources/member_remote_datasource.h"
#include "features/member/presentation/member_providers.h"
#include "features/member/presentation/offered/company_member_type_ahead.h"
#include "features/role_permission/data/datasources/role_permission_remote_datasource.h"
#include "features/role_permission/presentation/role_providers.h"
#include "features/role_permission/presentation/widgets/system_role_dropdown.h"
#include "shared/toast/app_toast.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QTest>

#include <gtest/gtest.h>

namespace {

QJsonObject rows(const QJsonArray& data) {
    return QJsonObject{{"data", data}};
}

// The id is a string because a numeric id makes the whole roster fail, and the null profile stands
// for a member without one.
QJsonObject member(const char* id, const char* name) {
    return QJsonObject{{"id", id}, {"name", name}, {"profile", QJsonValue::Null}};
}

QStringList namesOf(const QList<CompanyMember>& members) {
    QStringList out;
    for (const CompanyMember& m : members) {
        out << m.name;
    }
    return out;
}

// The app's data sources over the harness's HTTP service, in a container on its virtual
// time, and a window to show pickers in.
class PickerWidgetsTest : public ::testing::Test {
protected:
    // The overrides reach h through this, and the container is given the address of its clock, so
    // h has to be declared ahead of container.
    PickerWidgetsTest()
        : container({reverbServiceProvider.overrideWithValue(nullptr),
                     memberRemoteDatasourceProvider.overrideWith([this](Ref&) {
                         return std::make_shared<MemberRemoteDatasource>(*h.service, h.time);
                     }),
                     aiApiServiceProvider.overrideWith(
                         [this](Ref&) { return std::make_shared<AiApiService>(*h.service); }),
                     rolePermissionRemoteDatasourceProvider.overrideWith([this](Ref&) {
                         return std::make_shared<RolePermissionRemoteDatasource>(*h.service);
                     })},
                    &h.time) {
        window.resize(800, 600);
        AppToast::setOverlayService(&toasts);
        AppToast::setTimeSource(&h.time);
    }
    // AppToast is set through static calls and so outlives a single test. The pointers are cleared
    // here, before the members they point to are destroyed.
    ~PickerWidgetsTest() override {
        AppToast::setOverlayService(nullptr);
        AppToast::setTimeSource(nullptr);
    }

    int requestsTo(const char* path) const {
        return int(h.backend.requestsTo(QString::fromLatin1(path), "GET").size());
    }
    void show(QWidget* w) {
        w->move(20, 20);
        w->show();
        window.show();
    }
    // Takes the first QLabel found in a row as its text, so it suits suggestion rows that contain
    // one.
    QStringList suggestionTexts(CommonTypeAheadBase* field) const {
        QStringList out;
        for (QWidget* row : field->rows()) {
            out << row->findChild<QLabel*>()->text();
        }
        return out;
    }

    // Destruction runs in reverse: the window goes first and takes the pickers it owns, while the
    // container they were given and the harness below it are still alive.
    ApiHarness h;
    ProviderContainer container;
    RecordingToasts toasts;
    QWidget window;
};

} // namespace

TEST_F(PickerWidgetsTest, TheRosterLoadsOnFirstOpeningAndReportsMemberRecords) {
    h.backend.onJson(
        "GET", "/company/member-list/select", 200,
        rows({member("1", "Joanna Myint"), member("2", "Kyaw Zin Htet"), member("3", "Anna Lee")}));
    QList<QStringList> changes;
    auto* picker = new CompanyMemberTypeAhead(
        container, {}, [&changes](const QList<CompanyMember>& m) { changes << namesOf(m); },
        {.hint = QStringLiteral("Select Members")}, &window);
    show(picker);
    QCoreApplication::processEvents();
    // An untouched form loads nothing.
    EXPECT_FALSE(picker->picker()->isRosterRequested());
    EXPECT_EQ(container.listenerCount(companySelectMembersProvider), 0);

    QTest::mouseClick(picker->picker()->trigger(), Qt::LeftButton);
    MemberPickerMenu* menu = picker->picker()->menu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->body(), MemberPickerMenu::Body::loading);
    // The menu is fetched again on each pass instead of relying on the pointer taken above, which
    // need not stay the current menu.
    spinUntil([&] { return picker->picker()->menu()->body() == MemberPickerMenu::Body::members; });
    EXPECT_EQ(requestsTo("/company/member-list/select"), 1);
    EXPECT_EQ(h.backend.requestsTo("/company/member-list/select")[0].query.queryItemValue("status"),
              QStringLiteral("active"));

    QListView* list = picker->picker()->menu()->listView();
    // Members start at model row 1, so row 3 is the third record, Anna Lee, and row 1 is Joanna
    // Myint. The clicks go to the viewport because an item view takes its mouse events there, and
    // visualRect is in the viewport's coordinates.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualRect(list->model()->index(3, 0)).center());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualRect(list->model()->index(1, 0)).center());
    // A report carries the whole selection, not the last change. Joanna was clicked last yet comes
    // first, as in the roster.
    EXPECT_EQ(changes, (QList<QStringList>{{"Anna Lee"}, {"Joanna Myint", "Anna Lee"}}));
    EXPECT_EQ(picker->picker()->trigger()->avatars().size(), 2);
}

// With a stored id the roster has to load without a click, since "2" alone gives no name. The name
// arrives through onSelectionResolved, once, and apart from the callback for the user's own
// changes.
TEST_F(PickerWidgetsTest, AStoredSelectionLearnsItsNamesAfterTheFirstFrame) {
    h.backend.onJson("GET", "/company/member-list/select", 200,
                     rows({member("1", "Joanna Myint"), member("2", "Kyaw Zin Htet")}));
    QList<QStringList> resolved;
    auto* picker = new CompanyMemberTypeAhead(
        container, {"2"}, [](const QList<CompanyMember>&) {},
        {.onSelectionResolved =
             [&resolved](const QList<CompanyMember>& m) { resolved << namesOf(m); }},
        &window);
    show(picker);
    spinUntil([&] { return !resolved.isEmpty(); });
    EXPECT_EQ(resolved, QList<QStringList>{{"Kyaw Zin Htet"}});
    EXPECT_EQ(requestsTo("/company/member-list/select"), 1);
}

TEST_F(PickerWidgetsTest, AFailedRosterShowsItsMessageAndRetryLoadsItAgain) {
    bool refuse = true;
    // The flag is read when a request comes in, so the same route refuses the first load and
    // serves the retry.
    h.backend.on("GET", "/company/member-list/select", [&refuse](const FakeHttpRequest&) {
        if (refuse) {
            return FakeHttpReply::json(403, QJsonObject{{"message", "Roster is being rebuilt."}});
        }
        return FakeHttpReply::json(200, rows({member("1", "Joanna Myint")}));
    });
    auto* picker = new CompanyMemberTypeAhead(
        container, {}, [](const QList<CompanyMember>&) {}, {}, &window);
    show(picker);
    QTest::mouseClick(picker->picker()->trigger(), Qt::LeftButton);
    spinUntil([&] { return picker->picker()->menu()->body() == MemberPickerMenu::Body::error; });
    MemberPickerMenu* menu = picker->picker()->menu();
    EXPECT_EQ(menu->messageLabel()->text(), QStringLiteral("Roster is being rebuilt."));

    refuse = false;
    QTest::mouseClick(menu->retryButton(), Qt::LeftButton);
    // The wait allows for a moment without a menu after the retry, so the pointer is tested before
    // body() is read.
    spinUntil([&] {
        return picker->picker()->menu() &&
               picker->picker()->menu()->body() == MemberPickerMenu::Body::members;
    });
    EXPECT_EQ(requestsTo("/company/member-list/select"), 2);
    // One member makes two rows, because row 0 comes before the members.
    EXPECT_EQ(picker->picker()->menu()->rowCount(), 2);
}

TEST_F(PickerWidgetsTest, TheBehaviourPickerFiltersChoosesAndForgetsAnEditedName) {
    h.backend.onJson("GET", "/gems/options", 200,
                     rows({QJsonObject{{"id", "g-1"}, {"name", "Sales Assistant"}},
                           QJsonObject{{"id", "g-2"}, {"name", "Customer Support"}}}));
    TextController text;
    QStringList chosen;
    int cleared = 0;
    // Clearing is left to the parent: its callback empties the shared text controller, and the
    // line edit is then expected to be empty too.
    auto* picker = new AiBehaviorTypeAhead(
        container, [&chosen](const QString& id) { chosen << id; }, &text,
        [&text, &cleared] {
            ++cleared;
            text.clear();
        },
        &window);
    show(picker);
    CommonTypeAhead<AiBehaviorOption>* field = picker->typeAhead();
    // The clear button is there while a choice is held, so its presence is used below to tell
    // whether the picker still remembers one.
    EXPECT_EQ(field->clearButton(), nullptr);

    // An empty text lists every behaviour once the options have arrived.
    field->openSuggestions();
    // Virtual time has to be moved by hand for timed work in the field; the spin that follows
    // covers the load itself.
    h.time.advance(300);
    spinUntil([&] { return !field->isLoading() && !field->rows().isEmpty(); });
    EXPECT_EQ(suggestionTexts(field), (QStringList{"Sales Assistant", "Customer Support"}));

    // The lower-case "sales" must still match "Sales Assistant". No wait for a reply is needed
    // here, because the options are already loaded and a new filter sends no request.
    QTest::keyClicks(field->lineEdit(), QStringLiteral("sales"));
    h.time.advance(300);
    EXPECT_EQ(suggestionTexts(field), QStringList{QStringLiteral("Sales Assistant")});
    QTest::mouseClick(field->rows().first(), Qt::LeftButton);
    // The choice splits in two: the callback gets the id "g-1", while the name goes into the
    // shared text and the line edit.
    EXPECT_EQ(chosen, QStringList{QStringLiteral("g-1")});
    EXPECT_EQ(text.text(), QStringLiteral("Sales Assistant"));
    EXPECT_EQ(field->lineEdit()->text(), QStringLiteral("Sales Assistant"));
    ASSERT_NE(field->clearButton(), nullptr);

    // Deleting a letter forgets the name (no clear button) but tells the parent nothing.
    QTest::keyClick(field->lineEdit(), Qt::Key_Backspace);
    EXPECT_EQ(field->clearButton(), nullptr);
    EXPECT_EQ(chosen.size(), 1);
    EXPECT_EQ(requestsTo("/gems/options"), 1);

    // Choosing again and clearing.
    h.time.advance(300);
    // The text is now "Sales Assistan", which still matches the same option, so there is a first
    // row to choose again.
    QTest::mouseClick(field->rows().first(), Qt::LeftButton);
    ASSERT_NE(field->clearButton(), nullptr);
    QTest::mouseClick(field->clearButton(), Qt::LeftButton);
    EXPECT_EQ(cleared, 1);
    EXPECT_TRUE(field->lineEdit()->text().isEmpty());
    EXPECT_EQ(field->clearButton(), nullptr);
}

// The failure is kept as a loaded list would be: the text goes from "s" to "sa", both edits show
// the same error, and the backend is still asked once. The text controller and the clear callback
// are optional, given here as nullptr and {}.
TEST_F(PickerWidgetsTest, AFailedBehaviourListIsOneRowOnEveryEditWithoutAskingAgain) {
    h.backend.onJson("GET", "/gems/options", 403, QJsonObject{{"message", "AI is switched off."}});
    auto* picker = new AiBehaviorTypeAhead(
        container, [](const QString&) {}, nullptr, {}, &window);
    show(picker);
    CommonTypeAhead<AiBehaviorOption>* field = picker->typeAhead();
    for (const QString& typed : {QStringLiteral("s"), QStringLiteral("a")}) {
        QTest::keyClicks(field->lineEdit(), typed);
        h.time.advance(300);
        spinUntil([&] { return field->shown() == CommonTypeAheadBase::Shown::error; });
        EXPECT_EQ(field->errorText(), QStringLiteral("AI is switched off.")) << typed.toStdString();
    }
    EXPECT_EQ(requestsTo("/gems/options"), 1);
}

// A role has two values here: its name is shared with the form through the controller and shown,
// while its key goes to the callback.
TEST_F(PickerWidgetsTest, TheRoleDropdownShowsTheFormsNameAndReportsTheKey) {
    h.backend.onJson("GET", "/system-role/list", 200,
                     rows({QJsonObject{{"name", "Owner"}, {"key", "owner"}},
                           QJsonObject{{"name", "Staff"}, {"key", "staff"}}}));
    TextController name;
    QStringList keys;
    auto* dropdown = new SystemRoleDropdown(
        container, [&keys](const QString& key) { keys << key; }, &name, &window);
    show(dropdown);
    // Set by the form before the list has loaded: shown at once.
    name.setText(QStringLiteral("Staff"));
    EXPECT_EQ(dropdown->select()->shownText(), QStringLiteral("Staff"));
    EXPECT_TRUE(dropdown->select()->isLoading());
    spinUntil([&] { return !dropdown->select()->isLoading(); });
    ASSERT_EQ(dropdown->select()->options().size(), 2);
    EXPECT_EQ(dropdown->select()->options().first().label, QStringLiteral("Owner"));

    QTest::mouseClick(dropdown->select()->trigger(), Qt::LeftButton);
    ASSERT_NE(dropdown->select()->menu(), nullptr);
    QListView* list = dropdown->select()->menu()->listView();
    // The options start at row 0, unlike the members in the roster menu, so this click picks
    // Owner.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualRect(list->model()->index(0, 0)).center());
    EXPECT_EQ(keys, QStringList{QStringLiteral("owner")});
    EXPECT_EQ(name.text(), QStringLiteral("Owner"));
    EXPECT_EQ(dropdown->select()->shownText(), QStringLiteral("Owner"));
}

// A refused list must still end the loading state. The server's words go to the error toasts,
// which the fixture records, and the name set by the form stays shown although no option matches
// it.
TEST_F(PickerWidgetsTest, AFailedRoleListIsAnErrorToastAndNoOptions) {
    h.backend.onJson("GET", "/system-role/list", 403,
                     QJsonObject{{"message", "No roles for you."}});
    TextController name;
    name.setText(QStringLiteral("Staff"));
    auto* dropdown = new SystemRoleDropdown(
        container, [](const QString&) {}, &name, &window);
    show(dropdown);
    spinUntil([&] { return !dropdown->select()->isLoading(); });
    EXPECT_TRUE(dropdown->select()->options().isEmpty());
    EXPECT_EQ(toasts.texts(ToastKind::error), QStringList{QStringLiteral("No roles for you.")});
    EXPECT_EQ(dropdown->select()->shownText(), QStringLiteral("Staff"));
}
