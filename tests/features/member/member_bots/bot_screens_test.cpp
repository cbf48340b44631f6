/*
 * Drives the bot widgets of the member area with simulated input against the fake backend: the
 * sheet that assigns conversations to a bot, the tab that adds bots to a conversation, and the bot
 * rows of the member page. Replies arrive through the event loop, so a test serves its routes
 * first, opens the widget and waits with until() for the state it needs before touching it.
 * Searches also wait on the fake clock, which has to be advanced after typing or no rows appear.
 */
#include "bot_fixture.h"

#include "common_widget/common_button.h"
#include "common_widget/type_ahead/common_type_ahead_base.h"
#include "common_widget/views/async_value_widget.h"
#include "common_widget/views/empty_state_view.h"
#include "features/member/presentation/conversation_member_providers.h"
#include "features/member/presentation/offered/add_bot_tab.h"
#include "features/member/presentation/widgets/bot_assign_conversation_side_sheet.h"
#include "features/member/presentation/widgets/bot_avatar.h"
#include "features/member/presentation/widgets/bot_list_card.h"
#include "features/member/presentation/widgets/bot_table_cells.h"
#include "features/member/presentation/widgets/member_sheet_footer.h"

#include "framework/async/coro.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class BotScreensTest : public BotTest {
protected:
    BotAssignConversationSideSheet* openAssign(const QString& botId) {
        // The running show task is kept in a member because the sheet is still open when this
        // helper returns.
        shown_ = std::make_unique<TaskResult<void>>(
            BotAssignConversationSideSheet::show(home, *container, botId));
        return waitForShown<BotAssignConversationSideSheet>();
    }
    // Types `text` and lets the type-ahead's wait run out.
    void typeInto(CommonTypeAheadBase* picker, const QString& text) {
        QTest::keyClicks(picker->lineEdit(), text);
        h.time.advance(CommonTypeAheadBase::kDebounceMs);
    }
    // Names come in the order shown. A row without the name label is left out and does not fail
    // the test.
    static QStringList rowNames(CommonTypeAheadBase* picker) {
        QStringList names;
        for (QWidget* row : picker->rows()) {
            if (auto* name = row->findChild<QLabel*>("botConversationName")) {
                names << name->text();
            }
        }
        return names;
    }
    // The reply is the same for every query and includes "ops", so a conversation missing from the
    // rows was held back by the app and not by the server.
    void serveAttachable() {
        h.backend.onJson("GET", "/bots/{id}/attachable-conversations", 200,
                         QJsonObject{{"data", QJsonArray{conversationJson("ops", "Ops"),
                                                         conversationJson("dev", "Dev Team"),
                                                         conversationJson("design", "Design")}}});
    }

    std::unique_ptr<TaskResult<void>> shown_;
};

TEST_F(BotScreensTest, TheAssignmentSheetStagesConversationsAndSavesTheWholeSet) {
    serveBot(botJson("b1", "Monitor", {conversationJson("ops", "Ops")}));
    serveAttachable();
    h.backend.onJson("POST", "/bots/{id}/conversations", 200, QJsonObject{});
    BotAssignConversationSideSheet* sheet = openAssign("b1");
    // The name box does not exist until the bot has loaded, so it must be waited for before
    // anything in the sheet's body is read.
    ASSERT_TRUE(until([&] { return sheet->nameBox() != nullptr; }));
    EXPECT_EQ(sheet->nameBox()->text(), "Monitor");
    EXPECT_EQ(sheet->descriptionBox()->text(), "Monitor watches things");
    EXPECT_EQ(sheet->stagedTiles().size(), 1);
    // What is staged still equals what was loaded, so there is nothing to save.
    EXPECT_FALSE(sheet->footer()->button()->canPress());

    CommonTypeAheadBase* picker = sheet->picker();
    typeInto(picker, "e");
    ASSERT_TRUE(until([&] { return picker->shown() == CommonTypeAheadBase::Shown::items; }));
    // "Ops" is staged already and never offered.
    EXPECT_EQ(rowNames(picker), (QStringList{"Dev Team", "Design"}));
    picker->selectRow(0);
    EXPECT_EQ(picker->text(), "Dev Team");
    // The state of the add button is read from its cursor: the pointing hand stands for active.
    const auto addActive = [&] {
        return sheet->addButton()->cursor().shape() == Qt::PointingHandCursor;
    };
    EXPECT_TRUE(addActive());
    // Editing the text after a pick makes the pick invalid: "Dev Teamx" is no longer a chosen
    // conversation, so the button turns inactive.
    QTest::keyClicks(picker->lineEdit(), "x");
    EXPECT_FALSE(addActive());
    // Restoring the text starts a new search. The test waits for its rows and picks again before
    // it relies on the button.
    QTest::keyClick(picker->lineEdit(), Qt::Key_Backspace);
    h.time.advance(CommonTypeAheadBase::kDebounceMs);
    ASSERT_TRUE(until([&] { return picker->shown() == CommonTypeAheadBase::Shown::items; }));
    picker->selectRow(0);
    ASSERT_TRUE(addActive());
    QTest::mouseClick(sheet->addButton(), Qt::LeftButton);
    // Adding moves the choice into the staged tiles and empties the picker for the next one. The
    // server hears nothing of it until the footer button is pressed.
    EXPECT_TRUE(picker->text().isEmpty());
    ASSERT_EQ(sheet->stagedTiles().size(), 2);
    ASSERT_TRUE(sheet->footer()->button()->canPress());
    QTest::mouseClick(sheet->footer()->button(), Qt::LeftButton);
    ASSERT_TRUE(waitForGone<BotAssignConversationSideSheet>());
    // "ops" was attached from the start and is sent again with "dev". The request replaces the
    // whole set, so sending the new slug alone would drop the old one.
    EXPECT_EQ(h.backend.requestsTo("/bots/b1/conversations", "POST").last().jsonObject(),
              (QJsonObject{{"slugs", QJsonArray{"ops", "dev"}}}));
    EXPECT_EQ(toasts.texts(ToastKind::success), QStringList{"Bot updated"});
}

// Two loads can fail separately: the bot itself, which leaves the header on screen, and the search
// for conversations, which leaves the staged tiles.
TEST_F(BotScreensTest, LoadFailuresStayInsideTheSheet) {
    h.backend.onJson("GET", "/bots/{id}", 422, QJsonObject{{"message", "bot_not_found"}});
    BotAssignConversationSideSheet* sheet = openAssign("b1");
    ASSERT_TRUE(
        until([&] { return sheet->detailView()->shown() == AsyncValueWidget::Shown::error; }));
    EXPECT_TRUE(sheet->header()->isVisible());

    serveBot(botJson("b1", "Monitor", {conversationJson("ops", "Ops")}));
    h.backend.onJson("GET", "/bots/{id}/attachable-conversations", 422,
                     QJsonObject{{"message", "attachable_unavailable"}});
    // Changing the route does not alter a result the provider already holds. The invalidation
    // makes it load the bot again, now with success.
    container->invalidate(botDetailProvider("b1"));
    ASSERT_TRUE(until([&] { return sheet->picker() != nullptr; }));
    typeInto(sheet->picker(), "d");
    ASSERT_TRUE(
        until([&] { return sheet->picker()->shown() == CommonTypeAheadBase::Shown::error; }));
    // The server's code "attachable_unavailable" is shown with a space in place of the underscore.
    EXPECT_EQ(sheet->picker()->errorText(), "attachable unavailable");
    EXPECT_EQ(sheet->stagedTiles().size(), 1);
}

TEST_F(BotScreensTest, TheBotsTabListsActiveBotsAndOutsideMembersAskForNothing) {
    h.backend.onJson(
        "GET", "/conversation/outside/members", 200,
        QJsonObject{{"data", QJsonArray{QJsonObject{
                                 {"id", "u1"}, {"name", "Aye"}, {"is_external", true}}}}});
    {
        // The inner scope destroys this tab before the second one is built.
        AddBotTab outside(*container, "outside");
        outside.show();
        until([&] { return requestCount("/conversation/outside/members") > 0; });
        // A request that must not happen cannot be waited for. These rounds of event handling give
        // a wrong one time to appear before the count is checked.
        for (int i = 0; i < 20; ++i) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        }
        ASSERT_NE(outside.emptyView(), nullptr);
        EXPECT_EQ(static_cast<EmptyStateView*>(outside.emptyView())->title(), "No bots yet");
        EXPECT_EQ(requestCount("/conversation/outside/bots"), 0);
    }

    h.backend.onJson(
        "GET", "/conversation/team/bots", 200,
        QJsonObject{
            {"data",
             QJsonArray{
                 QJsonObject{{"id", "1"},
                             {"name", "Build Bot"},
                             {"status", "active"},
                             {"is_attached", true},
                             {"can_attach", true}},
                 QJsonObject{{"id", "2"},
                             {"name", "Deploy"},
                             {"status", "inactive"},
                             {"is_attached", true}},
                 QJsonObject{
                     {"id", "3"}, {"name", "Alerts"}, {"status", "active"}, {"can_attach", true}},
                 QJsonObject{{"id", "4"}, {"name", "Pager"}, {"status", "active"}}}}});
    AddBotTab tab(*container, "team");
    tab.show();
    // Four bots are served and three are shown: number 2 is inactive and is left out even though
    // it is attached.
    ASSERT_TRUE(until([&] { return tab.tiles().size() == 3; }));
    struct Expected {
        const char* id;
        const char* state;
        bool addButton;
    };
    // Bot 1 may be attached but already is, so it gets no button. Bot 3 may be added. Bot 4
    // carries the same label as bot 3 but has no permission flag, so its button is missing.
    const Expected expected[] = {
        {"1", "Active", false}, {"3", "Add to Active", true}, {"4", "Add to Active", false}};
    for (int i = 0; i < 3; ++i) {
        QWidget* tile = tab.tiles()[i];
        EXPECT_EQ(tile->objectName(), QString("botTile_") + expected[i].id);
        EXPECT_EQ(tile->findChild<QLabel*>("botTileState")->text(), expected[i].state);
        EXPECT_EQ(tile->findChild<QWidget*>("botTileAdd") != nullptr, expected[i].addButton)
            << expected[i].id;
    }
    // The query is put straight into the provider, with no text field involved, and takes effect
    // after the debounce time.
    container->read(memberSheetSearchProvider("team")).setQuery("zzz");
    h.time.advance(MemberSheetSearchNotifier::debounceMs);
    ASSERT_TRUE(until([&] { return tab.emptyView() != nullptr; }));
    auto* empty = static_cast<EmptyStateView*>(tab.emptyView());
    EXPECT_EQ(empty->title(), "No bots yet");
    // The title is the one used without any search; the subtitle is what tells the user that the
    // search term is the reason.
    EXPECT_EQ(empty->subtitle(), "Try a different search term");
}

TEST_F(BotScreensTest, BotRowsOfTheMemberPageShowTheBotOrTheMemberPicture) {
    CompanyMember member;
    member.id = "u-b1";
    member.name = "Monitor";
    member.status = "active";
    member.active = true;
    member.isBot = true;
    member.profile = "avatars/u-b1.png";
    // Without a bot record the member's own picture is used, so a row can be drawn from the member
    // alone.
    BotListCard withoutRecord(*container, std::nullopt, member);
    EXPECT_FALSE(withoutRecord.avatar()->showsGlyph());
    member.profile.reset();
    CompanyBot bot;
    bot.id = "b1";
    BotListCard withoutPictures(*container, bot, member);
    EXPECT_TRUE(withoutPictures.avatar()->showsGlyph());

    // The table cells must also cope with a missing record: the name comes from the member, the
    // second cell falls back to "-", and no actions are offered.
    const QList<TableCell> cells = buildBotTableCells(std::nullopt, home, member);
    ASSERT_EQ(cells.size(), 5);
    EXPECT_EQ(cells[0].text, "Monitor");
    EXPECT_EQ(cells[1].text, "-");
    EXPECT_EQ(cells[2].text, "Bot");
    EXPECT_TRUE(cells[3].paint != nullptr);
    EXPECT_TRUE(cells[4].actions.isEmpty());
}

} // namespace
