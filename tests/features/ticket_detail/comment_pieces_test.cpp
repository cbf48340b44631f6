#include "ticket_detail_fixture.h"

#include "common_widget/common_button.h"
#include "common_widget/common_ink_well.h"
#include "features/request_ticket/presentation/widgets/comments/record_comment_look.h"

#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

using namespace record_comment_pieces;

namespace {

QWidget* replyText(int index, QWidget* parent) {
    return new QLabel(QStringLiteral("reply %1").arg(index), parent);
}

} // namespace

TEST(RecordCommentRepliesTest, OneReplyShowsAtOnceAndMoreWaitBehindTheLink) {
    TicketDetailScreen s;
    auto* one = new CommentReplies(1, replyText, s.home);
    EXPECT_EQ(one->shownReplyCount(), 1);
    EXPECT_EQ(one->viewReplies(), nullptr);

    auto* none = new CommentReplies(0, replyText, s.home);
    EXPECT_EQ(none->shownReplyCount(), 0);
    EXPECT_EQ(none->viewReplies(), nullptr);

    auto* three = new CommentReplies(3, replyText, s.home);
    s.place(three, 500);
    EXPECT_EQ(three->shownReplyCount(), 0);
    ASSERT_NE(three->viewReplies(), nullptr);
    EXPECT_EQ(three->viewReplies()->text(), "View 3 Replies");
    QTest::mouseClick(three->viewReplies()->well(), Qt::LeftButton);
    EXPECT_TRUE(three->isExpanded());
    EXPECT_EQ(three->shownReplyCount(), 3);
    EXPECT_EQ(three->viewReplies(), nullptr);
    EXPECT_EQ(viewRepliesLabel(2), "View 2 Replies");
}

TEST(RecordCommentPiecesTest, TheAttachLineNamesThePasteShortcutOfThisPlatform) {
    TicketDetailScreen s;
    int picks = 0;
    auto* line = new AttachLine(
        RecordCommentLook::ticket, [&picks] { ++picks; }, s.home);
    s.place(line, 400);
#ifdef Q_OS_MACOS
    EXPECT_EQ(line->keyCap()->text(), "⌘V");
#else
    EXPECT_EQ(line->keyCap()->text(), "Ctrl+V");
#endif
    EXPECT_EQ(line->text(), "Attach or " + pasteShortcutLabel() + " to paste");
    QTest::mouseClick(line->attachButton(), Qt::LeftButton);
    EXPECT_EQ(picks, 1);
}

TEST(RecordCommentPiecesTest, TheReplyBannerNamesTheAuthorAndCancels) {
    TicketDetailScreen s;
    int cancels = 0;
    auto* banner = new ReplyBanner(
        QStringLiteral("Daw Mya"), [&cancels] { ++cancels; }, s.home);
    s.place(banner, 400);
    EXPECT_EQ(banner->text(), "Replying to Daw Mya");
    EXPECT_EQ(banner->cancelButton()->toolTip(), "Cancel");
    QTest::mouseClick(banner->cancelButton(), Qt::LeftButton);
    EXPECT_EQ(cancels, 1);
}

TEST(RecordCommentPiecesTest, TheCommentButtonIsDisabledWithoutAnActionAndBusyWhenTold) {
    TicketDetailScreen s;
    CommonButton* disabled = makeTicketComment(QStringLiteral("Comment"), false, {}, s.home);
    EXPECT_FALSE(disabled->canPress());
    EXPECT_EQ(disabled->toolTip(), "Comment");
    CommonButton* busy = makeTicketComment(
        QStringLiteral("Comment"), true, [] {}, s.home);
    EXPECT_TRUE(busy->isLoading());
    EXPECT_FALSE(busy->canPress());
    int cancels = 0;
    CommonButton* cancel = makeTicketCancel(
        QStringLiteral("Cancel"), [&cancels] { ++cancels; }, s.home);
    EXPECT_TRUE(cancel->canPress());
}

TEST(RecordCommentPiecesTest, ASheetHeaderShowsOnlyTheActionsItIsGiven) {
    TicketDetailScreen s;
    auto* bare =
        new SheetHeader(QStringLiteral("Comments"), QStringLiteral("4 Comments"), {}, {}, s.home);
    EXPECT_EQ(bare->backButton(), nullptr);
    EXPECT_EQ(bare->closeButton(), nullptr);
    EXPECT_EQ(bare->subtitleLabel()->text(), "4 Comments");
    int backs = 0;
    auto* history = new SheetHeader(
        QStringLiteral("Comment Edit History"), QStringLiteral("2 Updates"), {},
        [&backs] { ++backs; }, s.home);
    s.place(history, 500);
    ASSERT_NE(history->backButton(), nullptr);
    EXPECT_EQ(history->closeButton(), nullptr);
    QTest::mouseClick(history->backButton(), Qt::LeftButton);
    EXPECT_EQ(backs, 1);
}
