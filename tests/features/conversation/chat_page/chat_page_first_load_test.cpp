#include "chat_page_fixture.h"

#include <gtest/gtest.h>

// With nothing cached the rows are built as the server's page arrives, before their
// bubbles have laid out; each row must still end at its bubble's full height.
TEST_F(ChatPageTest, RowsBuiltBeforeTheirBubblesLaidOutTakeTheirFullHeight) {
    h.backend.onJson("GET", "/message/list", 200, chatListReply(rowRange(1, 3)));
    openPage(QStringLiteral("team"));
    ASSERT_TRUE(until([&] {
        drainEvents();
        return !state("team").isLoading && state("team").messages.size() == 3;
    }));
    advance(100);
    drainEvents();

    const QList<ItemPosition> positions = list()->itemPositions();
    ASSERT_EQ(positions.size(), 4); // three messages and their day
    const double viewport = list()->height();
    for (const ItemPosition& p : positions) {
        EXPECT_GT((p.itemTrailingEdge - p.itemLeadingEdge) * viewport, 30) << "item " << p.index;
    }
}
