#include "chat_section_fixture.h"

#include "common_widget/common_ink_well.h"
#include "common_widget/dialogs/common_confirm_dialog.h"
#include "common_widget/dialogs/common_outlined_button.h"
#include "core/network/connectivity_providers.h"
#include "features/chat/presentation/chat_shell_providers.h"
#include "features/conversation/presentation/chat/providers/chat_page_providers.h"
#include "features/conversation/presentation/chat/section/chat_section_page.h"
#include "features/conversation/presentation/chat/section/chat_section_providers.h"
#include "features/conversation/presentation/chat/section/conversation_row_delegate.h"
#include "features/conversation/presentation/chat/section/conversation_rows_model.h"
#include "features/conversation/presentation/providers/conversation_list_providers.h"

#include "framework/navigation/navigator.h"
#include "framework/navigation/page_route.h"

#include <QListView>
#include <QTabBar>
#include <QTest>

namespace {

// "Chat <n>" with slug "s<n>", last active `minute` minutes after 09:00.
QJsonObject sectionRow(int n, int minute, int unread, const QJsonObject& more = {}) {
    QJsonObject row{{"id", QStringLiteral("c%1").arg(n)},
                    {"slug", QStringLiteral("s%1").arg(n)},
                    {"name", QStringLiteral("Chat %1").arg(n)},
                    {"ai_action", "none"},
                    {"is_external_enabled", false},
                    {"unseen_messages_count", unread},
                    {"created_at", chatTime(minute)},
                    {"updated_at", chatTime(minute)}};
    for (auto it = more.begin(); it != more.end(); ++it) {
        row.insert(it.key(), it.value());
    }
    return row;
}

const QSize kWide(1280, 800);
const QSize kNarrow(800, 700);

} // namespace

class ChatSectionPageTest : public ChatSectionTest {
protected:
    void SetUp() override {
        ChatSectionTest::SetUp();
        serveLists(QJsonArray{sectionRow(1, 1, 3), sectionRow(2, 5, 0), sectionRow(3, 3, 120),
                              sectionRow(4, 4, 7, {{"participant_status", "pending"}})},
                   QJsonArray{sectionRow(
                       9, 2, 1, {{"is_external_enabled", true}, {"name", "Freight Client"}})});
    }

    ChatSectionPage& openLoaded(QSize size) {
        ChatSectionPage& page = openSection(size);
        EXPECT_TRUE(until([&] { return page.model()->rowCount() == 4; }));
        return page;
    }

    static QStringList column(const ChatSectionPage& page, int role) {
        QStringList values;
        for (int row = 0; row < page.model()->rowCount(); ++row) {
            values << page.model()->index(row).data(role).toString();
        }
        return values;
    }

    DetailPaneStandIn* pushedPage() const {
        auto* route = qobject_cast<PageRoute*>(section->pushedRoute());
        return route ? qobject_cast<DetailPaneStandIn*>(route->page()) : nullptr;
    }
};

TEST_F(ChatSectionPageTest, ListsTheCompanysRowsNewestFirstWithTheirBadgesAndTheClientTab) {
    ChatSectionPage& page = openLoaded(kWide);
    EXPECT_EQ(column(page, Qt::DisplayRole), (QStringList{"Chat 2", "Chat 4", "Chat 3", "Chat 1"}));
    // An invitation shows no count; past 99 the badge is capped.
    EXPECT_EQ(column(page, ConversationRowsModel::UnreadRole), (QStringList{"0", "0", "120", "3"}));
    EXPECT_EQ(ConversationRowDelegate::badgeText(120), QStringLiteral("99+"));
    EXPECT_EQ(ConversationRowDelegate::badgeText(3), QStringLiteral("3"));
    EXPECT_EQ(column(page, ConversationRowsModel::AvatarLetterRole),
              (QStringList{"C", "C", "C", "C"}));
    EXPECT_EQ(page.tabBar()->tabText(0), QStringLiteral("Chats"));
    EXPECT_EQ(page.detailPane(), nullptr);

    // Offline the rows stay and the no-connection view shows above them.
    EXPECT_FALSE(page.showsDisconnected());
    container->read(checkHasInternetProvider).set(false);
    EXPECT_TRUE(page.showsDisconnected());
    EXPECT_EQ(page.model()->rowCount(), 4);
    container->read(checkHasInternetProvider).set(true);
    EXPECT_FALSE(page.showsDisconnected());

    QTest::mouseClick(page.tabBar(), Qt::LeftButton, {}, page.tabBar()->tabRect(1).center());
    ASSERT_TRUE(until([&] { return page.model()->rowCount() == 1; }));
    EXPECT_EQ(column(page, Qt::DisplayRole), QStringList{"Freight Client"});
    EXPECT_EQ(page.currentTab(), ChatSectionTab::clients);
    EXPECT_EQ(page.tabBar()->currentIndex(), 1);
}

TEST_F(ChatSectionPageTest, AWideWindowOpensTheConversationBesideAndSwitchesItInPlace) {
    ChatSectionPage& page = openLoaded(kWide);
    clickRow(page, 0);
    ASSERT_TRUE(until([&] { return page.detailPane() != nullptr; }));
    auto* pane = qobject_cast<DetailPaneStandIn*>(page.detailPane());
    ASSERT_NE(pane, nullptr);
    EXPECT_EQ(pane->args.slug, QStringLiteral("s2"));
    EXPECT_FALSE(pane->args.pushedAsRoute);
    EXPECT_FALSE(pane->args.isExternal);
    ASSERT_TRUE(pane->args.conversation.has_value());
    EXPECT_EQ(pane->args.conversation->name, QStringLiteral("Chat 2"));
    EXPECT_TRUE(pane->isVisible());
    EXPECT_EQ(container->read(selectedChatProvider).state(), QStringLiteral("s2"));
    EXPECT_EQ(page.model()->index(0).data(ConversationRowsModel::SelectedRole).toBool(), true);

    clickRow(page, 2);
    ASSERT_TRUE(until([&] { return pane->args.slug == QStringLiteral("s3"); }));
    EXPECT_EQ(page.detailPane(), pane) << "switched in place, not rebuilt";
    EXPECT_EQ(pane->switches, 1);

    // Opened from elsewhere in the client list: the section follows.
    container->read(chatReportCoreMemorySelectedProvider).set(true);
    selectClientConversation(*container, QStringLiteral("s9"));
    EXPECT_EQ(pane->args.slug, QStringLiteral("s9"));
    EXPECT_TRUE(pane->args.isExternal);
    EXPECT_EQ(page.currentTab(), ChatSectionTab::clients);
    EXPECT_EQ(container->read(selectedChatProvider).state(), std::nullopt);
    EXPECT_FALSE(container->read(chatReportCoreMemorySelectedProvider).state());
    EXPECT_EQ(navigator->routes().size(), 1) << "nothing was pushed";
}

TEST_F(ChatSectionPageTest, ANarrowWindowPushesTheConversationAndTheSameRowPushesItAgain) {
    ChatSectionPage& page = openLoaded(kNarrow);
    clickRow(page, 1);
    ASSERT_TRUE(until([&] { return pushedPage() != nullptr; }));
    EXPECT_EQ(pushedPage()->args.slug, QStringLiteral("s4"));
    EXPECT_TRUE(pushedPage()->args.pushedAsRoute);
    EXPECT_EQ(page.detailPane(), nullptr);

    navigator->pop();
    ASSERT_TRUE(until([&] { return page.pushedRoute() == nullptr; }));
    clickRow(page, 1);
    ASSERT_TRUE(until([&] { return pushedPage() != nullptr; }));
    EXPECT_EQ(pushedPage()->args.slug, QStringLiteral("s4"));

    // Widening moves it beside the list.
    navigator->resize(kWide);
    ASSERT_TRUE(until([&] { return page.detailPane() != nullptr; }));
    EXPECT_EQ(page.pushedRoute(), nullptr);
    EXPECT_FALSE(qobject_cast<DetailPaneStandIn*>(page.detailPane())->args.pushedAsRoute);
}

struct UnsavedEditCase {
    const char* name;
    bool dirty;
    // How the question is answered: "save", "dismiss", "cross", "escape"; "" when none is
    // asked.
    const char* answer;
    bool saved;
    bool switched;
    bool editKept;
};

class ChatSectionUnsavedEditTest : public ChatSectionPageTest,
                                   public testing::WithParamInterface<UnsavedEditCase> {};

TEST_P(ChatSectionUnsavedEditTest, SwitchingWithAnEditAsksAndDoesWhatTheAnswerSays) {
    const UnsavedEditCase& c = GetParam();
    ChatSectionPage& page = openLoaded(kWide);
    clickRow(page, 0);
    ASSERT_TRUE(until([&] { return page.detailPane() != nullptr; }));
    ChatMessage editing;
    editing.id = QStringLiteral("m1");
    editing.content = QStringLiteral("Old text");
    container->read(editingMessageProvider).set(editing);
    container->read(editDirtyProvider).set(c.dirty);
    int saves = 0;
    container->read(messageEditSaveProvider).set(MessageEditSave([&] { ++saves; }));

    clickRow(page, 3);
    if (QByteArray(c.answer).isEmpty()) {
        QTest::qWait(0);
        EXPECT_EQ(navigator->findChild<CommonConfirmDialog*>(), nullptr);
    } else {
        CommonConfirmDialog* dialog = waitForDialog();
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->titleLabel()->text(), QStringLiteral("Are you sure to dismiss edit?"));
        EXPECT_EQ(dialog->confirmButton()->text(), QStringLiteral("Save"));
        EXPECT_EQ(dialog->cancelButton()->text(), QStringLiteral("Dismiss"));
        const QByteArray answer(c.answer);
        if (answer == "escape") {
            QTest::keyClick(dialog, Qt::Key_Escape);
        } else {
            click(answer == "save"      ? static_cast<QWidget*>(dialog->confirmButton())
                  : answer == "dismiss" ? static_cast<QWidget*>(dialog->cancelButton())
                                        : static_cast<QWidget*>(dialog->closeCross()));
        }
    }
    const QString expected = c.switched ? QStringLiteral("s1") : QStringLiteral("s2");
    ASSERT_TRUE(until([&] {
        return container->read(selectedChatProvider).state() == expected &&
               !navigator->findChild<CommonConfirmDialog*>();
    }));
    QTest::qWait(0);
    EXPECT_EQ(container->read(selectedChatProvider).state(), expected);
    EXPECT_EQ(saves, c.saved ? 1 : 0);
    EXPECT_EQ(container->read(editingMessageProvider).state().has_value(), c.editKept);
    EXPECT_EQ(container->read(editDirtyProvider).state(), c.dirty && c.editKept);
}

INSTANTIATE_TEST_SUITE_P(
    Answers, ChatSectionUnsavedEditTest,
    testing::Values(UnsavedEditCase{"SaveSavesAndStays", true, "save", true, false, true},
                    UnsavedEditCase{"DismissDropsTheEditAndSwitches", true, "dismiss", false, true,
                                    false},
                    UnsavedEditCase{"TheCrossStays", true, "cross", false, false, true},
                    UnsavedEditCase{"EscapeStays", true, "escape", false, false, true},
                    UnsavedEditCase{"AnUnchangedEditIsNotAsked", false, "", false, true, true}),
    [](const testing::TestParamInfo<UnsavedEditCase>& info) { return info.param.name; });

TEST_F(ChatSectionPageTest, AJumpRequestSwitchesTheListOnceAndZeroIsARealRequest) {
    ChatSectionPage& page = openLoaded(kWide);
    auto& jump = container->read(chatReportJumpToTabProvider);
    struct Step {
        int asked;
        ChatSectionTab shown;
        // Lists the section does not show yet keep their request for the page that will.
        std::optional<int> left;
    };
    for (const Step& step :
         {Step{1, ChatSectionTab::clients, std::nullopt},
          Step{0, ChatSectionTab::chats, std::nullopt}, Step{3, ChatSectionTab::chats, 3},
          Step{1, ChatSectionTab::clients, std::nullopt},
          Step{1, ChatSectionTab::clients, std::nullopt}, Step{2, ChatSectionTab::clients, 2}}) {
        SCOPED_TRACE(step.asked);
        jump.set(step.asked);
        EXPECT_EQ(page.currentTab(), step.shown);
        EXPECT_EQ(page.tabBar()->currentIndex(), int(step.shown));
        EXPECT_EQ(jump.state(), step.left);
    }
}

TEST_F(ChatSectionPageTest, ARequestMadeBeforeTheSectionExistsIsConsumedWhenItOpens) {
    container->read(chatReportJumpToTabProvider).set(1);
    ChatSectionPage& page = openSection(kWide);
    EXPECT_EQ(page.currentTab(), ChatSectionTab::clients);
    EXPECT_EQ(container->read(chatReportJumpToTabProvider).state(), std::nullopt);
}

TEST_F(ChatSectionPageTest, OpeningFromAnywhereSelectsTheConversationInTheListThatHoldsIt) {
    ChatSectionPage& page = openLoaded(kWide);
    const ConversationListKey clients{QString(), ConversationListType::client};
    ASSERT_TRUE(until([&] {
        return container->read(conversationListProvider(clients)).state().conversations.size() == 1;
    }));
    struct Case {
        QString slug;
        std::optional<bool> isExternal;
        ChatSectionTab tab;
    };
    int requests = 0;
    for (const Case& c :
         {Case{"s9", std::nullopt, ChatSectionTab::clients},
          Case{"s3", std::nullopt, ChatSectionTab::chats},
          Case{"s77", true, ChatSectionTab::clients}, Case{"s1", false, ChatSectionTab::chats}}) {
        SCOPED_TRACE(c.slug.toStdString());
        finish(openConversationBySlug(*container, &page, c.slug, std::nullopt, std::nullopt,
                                      c.isExternal));
        EXPECT_EQ(container->read(chatOpenRequestsProvider).state(), ++requests);
        EXPECT_EQ(page.currentTab(), c.tab);
        auto* pane = qobject_cast<DetailPaneStandIn*>(page.detailPane());
        ASSERT_NE(pane, nullptr);
        EXPECT_EQ(pane->args.slug, c.slug);
        EXPECT_EQ(pane->args.isExternal, c.tab == ChatSectionTab::clients);
    }
}
