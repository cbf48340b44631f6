#include "chat_page_fixture.h"
#include "features/chat/presentation/chat_shell_providers.h"
#include "features/conversation/presentation/chat/pages/chat_page_message_row.h"
#include "features/conversation/presentation/chat/providers/chat_scroll_providers.h"

#include <gtest/gtest.h>

// A loaded target: no skeleton, the row centred and flashed; the highlight clears at 1,200 ms.
TEST_F(ChatPageTest, AJumpToALoadedMessageCentresAndFlashesIt) {
    openSettledPage("team", rowRange(1, 60));
    container->read(pendingChatScrollTargetProvider).set(ChatScrollTarget{"m10", "team"});
    drainEvents();
    EXPECT_FALSE(container->read(pendingChatScrollTargetProvider).state().has_value());
    advance(100);
    EXPECT_FALSE(container->read(chatJumpLoadingProvider("team")).state());
    advance(600);
    auto* row = page->findChild<ChatPageMessageRow*>("m10");
    ASSERT_NE(row, nullptr);
    EXPECT_TRUE(row->isHighlighted());
    EXPECT_EQ(container->read(highlightedMessageIdProvider("team")).state(), QString("m10"));
    // Centred: the row's middle on the middle of the viewport (m10 is display index 50).
    bool centred = false;
    for (const ItemPosition& p : list()->itemPositions()) {
        if (p.index == 50) {
            centred = std::abs((p.itemLeadingEdge + p.itemTrailingEdge) / 2 - 0.5) < 0.02;
        }
    }
    EXPECT_TRUE(centred);
    advance(1150);
    EXPECT_FALSE(container->read(highlightedMessageIdProvider("team")).state().has_value());
    EXPECT_FALSE(row->isHighlighted());
}

// A target that is not loaded and takes 2 s: the skeleton after 350 ms, gone when it lands.
TEST_F(ChatPageTest, AJumpToAnUnloadedMessageShowsTheSkeletonAfter350ms) {
    openSettledPage("team", rowRange(61, 100));
    hold("GET", "/message/list");
    container->read(pendingChatScrollTargetProvider).set(ChatScrollTarget{"m20", "team"});
    drainEvents();
    advance(300);
    EXPECT_FALSE(container->read(chatJumpLoadingProvider("team")).state());
    advance(100);
    EXPECT_TRUE(container->read(chatJumpLoadingProvider("team")).state());
    advance(1600);
    ASSERT_EQ(heldCount(), 1);
    QJsonArray rows;
    for (int i = 27; i >= 13; --i) {
        rows.append(chatRow(QStringLiteral("m%1").arg(i), i, false, true));
    }
    release(0, 200, chatListReply(rows, 6, 7));
    ASSERT_TRUE(until([&] {
        drainEvents();
        return !container->read(chatJumpLoadingProvider("team")).state();
    }));
    EXPECT_EQ(state("team").mode, ChatMode::jumped);
    advance(700);
    EXPECT_EQ(container->read(highlightedMessageIdProvider("team")).state(), QString("m20"));
}
