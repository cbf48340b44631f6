/*
 * Drives the position picker and the empty state as real widgets over RoleHarness, using simulated
 * keys and clicks. Replies arrive through the event loop, which spinUntil runs, while the picker's
 * delays follow the virtual clock and pass when api.time is advanced. A search therefore takes
 * three steps: type, advance the clock, then spin until the field has settled.
 */
#include "role_test_support.h"

#include "json_fixture.h"

#include "common_widget/fields/text_controller.h"
#include "common_widget/type_ahead/common_type_ahead.h"
#include "common_widget/views/empty_state_view.h"
#include "features/role_permission/presentation/offered/position_typeahead.h"
#include "features/role_permission/presentation/widgets/role_empty_state.h"
#include "test_env_path.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Each shown suggestion as "name | type".
QStringList positionRows(CommonTypeAhead<RoleOption>* field) {
    // Joining a row's label texts lets one string check the name and the type together, along with
    // their order.
    QStringList out;
    for (QWidget* row : field->rows()) {
        QStringList texts;
        for (QLabel* label : row->findChildren<QLabel*>()) {
            texts << label->text();
        }
        out << texts.join(" | ");
    }
    return out;
}

} // namespace

// Follows one picker through a filter, an emptied field, a choice by mouse and an edit of that
// choice. The role list is requested once, and the filtering works on it.
TEST(PositionTypeaheadTest, FiltersChoosesAndForgetsAnEditedChoiceSilently) {
    RoleHarness h;
    h.setCompany(QStringList{"view_roles"});
    h.api.backend.onJson("GET", "/role/options", 200,
                         jsonFixture(testEnvPath("ROLE_FIXTURES_DIR"), "role_options.json"));
    QWidget window;
    window.resize(600, 500);
    QStringList chosen;
    int cleared = 0;
    // The picker belongs to window, which is declared after h and so is destroyed before the
    // container the picker was given.
    auto* picker = new PositionTypeahead(
        h.container, [&chosen](const QString& id) { chosen << id; },
        {.onCleared = [&cleared] { ++cleared; }, .showLabel = true}, &window);
    window.show();
    CommonTypeAhead<RoleOption>* field = picker->typeAhead();
    ASSERT_TRUE(spinUntil([&] { return h.requestsTo("/role/options") == 1; }));
    // The condition can't come true, so this just runs the event loop for the full 100. The count
    // above shows that the request was made, not that its reply has been handled.
    spinUntil([] { return false; }, 100);

    QTest::keyClicks(field->lineEdit(), QStringLiteral("MAN"));
    h.api.time.advance(300);
    spinUntil([&] { return !field->isLoading(); });
    // The filter ignores case and matches inside the name: "MAN" finds the start of "Management
    // Lead" and the middle of "Sales manager".
    EXPECT_EQ(positionRows(field),
              (QStringList{"Management Lead | Management", "Sales manager | Contractor"}));
    // Three presses remove "MAN", and the emptied field offers the unfiltered list again.
    for (int i = 0; i < 3; ++i) {
        QTest::keyClick(field->lineEdit(), Qt::Key_Backspace);
    }
    h.api.time.advance(300);
    spinUntil([&] { return !field->isLoading(); });
    EXPECT_EQ(positionRows(field).last(), QStringLiteral("Staff | -")) << "no type shows -";

    QTest::keyClicks(field->lineEdit(), QStringLiteral("sales"));
    ASSERT_EQ(field->lineEdit()->text(), QStringLiteral("sales"));
    h.api.time.advance(300);
    spinUntil([&] { return !field->isLoading(); });
    QTest::mouseClick(field->rows().first(), Qt::LeftButton);
    // The host receives the id, while the field shows the name.
    EXPECT_EQ(chosen, QStringList{"2"});
    EXPECT_EQ(field->lineEdit()->text(), QStringLiteral("Sales manager"));
    ASSERT_NE(field->clearButton(), nullptr);

    // One deleted letter leaves "Sales manage", which is no longer the chosen name, so the choice
    // and its clear button go.
    QTest::keyClick(field->lineEdit(), Qt::Key_Backspace);
    EXPECT_EQ(field->clearButton(), nullptr);
    EXPECT_EQ(picker->selectedName(), std::nullopt);
    EXPECT_EQ(cleared, 0) << "the host is not told";
    EXPECT_EQ(chosen.size(), 1);
}

TEST(PositionTypeaheadTest, APrefilledFieldClearsAndAFailedListShowsItsErrorRow) {
    RoleHarness h;
    h.setCompany(QStringList{"view_roles"});
    h.api.backend.onJson("GET", "/role/options", 403,
                         QJsonObject{{"message", "No roles for you."}});
    QWidget window;
    TextController text;
    // Set before the picker is built, so that it starts out with a text it didn't choose itself.
    text.setText(QStringLiteral("Management Lead"));
    int cleared = 0;
    auto* picker = new PositionTypeahead(
        h.container, [](const QString&) {}, {.controller = &text, .onCleared = [&] { ++cleared; }},
        &window);
    window.show();
    CommonTypeAhead<RoleOption>* field = picker->typeAhead();
    ASSERT_NE(field->clearButton(), nullptr) << "a pre-filled field counts as chosen";
    QTest::mouseClick(field->clearButton(), Qt::LeftButton);
    // Pressing the clear button does tell the host, unlike editing the text of a choice.
    EXPECT_EQ(cleared, 1);
    EXPECT_TRUE(text.text().isEmpty());

    ASSERT_TRUE(spinUntil([&] { return h.requestsTo("/role/options") == 1; }));
    spinUntil([] { return false; }, 100);
    QTest::keyClicks(field->lineEdit(), QStringLiteral("m"));
    h.api.time.advance(300);
    // The failed reply shows up as a row once something is typed, with the message from the 403
    // body as its text.
    ASSERT_TRUE(spinUntil([&] { return field->shown() == CommonTypeAheadBase::Shown::error; }));
    EXPECT_EQ(field->errorText(), QStringLiteral("No roles for you."));
}

TEST(RoleEmptyStateTest, TheHintNeedsCreateRoles) {
    for (const bool canCreate : {false, true}) {
        // A new harness for each round keeps the first round's role out of the second.
        RoleHarness h;
        h.setCompany(canCreate ? QStringList{"create_roles"} : QStringList{"view_roles"});
        h.container.read(checkHasInternetProvider).set(false);
        RoleEmptyState empty(h.container);
        EXPECT_EQ(empty.view()->title(), QStringLiteral("No data here"));
        EXPECT_EQ(empty.view()->hasSubtitle(), canCreate);
        if (canCreate) {
            EXPECT_EQ(empty.view()->subtitle(),
                      QStringLiteral("Create a new role for access and permissions."));
        }
    }
}
