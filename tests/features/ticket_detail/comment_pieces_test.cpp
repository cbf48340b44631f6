/*
 * Exercises the small widgets around ticket comments by building them on a fresh screen, clicking
 * them and reading back what they show. A widget that is clicked or grabbed is placed on the
 * screen first, while counts, absent buttons and pressable states can be read straight after
 * construction. Local counters record whether a click reached the action handed to the widget. The
 * drawing test goes further: it grabs the button as an image under both themes and judges its
 * colours by pixels.
 */
#include "ticket_detail_fixture.h"

#include "common_widget/common_button.h"
#include "common_widget/common_ink_well.h"
#include "common_widget/common_svg.h"
#include "features/request_ticket/presentation/widgets/comments/record_comment_look.h"

#include "shared/theme/theme_controller.h"

#include <QImage>
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>

using namespace record_comment_pieces;

namespace {

QWidget* replyText(int index, QWidget* parent) {
    return new QLabel(QStringLiteral("reply %1").arg(index), parent);
}

// The pixel of `part`'s area on the grabbed button that stands out most from `fill`: the
// colour the part draws with.
QColor inkOf(const QImage& shot, const CommonButton* button, const QWidget* part,
             const QColor& fill) {
    // The grab has the button's top left corner as its origin, so the part's area is mapped into
    // the button's coordinates. `part` must therefore be a descendant of the button.
    const QRect area(part->mapTo(button, QPoint(0, 0)), part->size());
    const qreal scale = shot.devicePixelRatio();
    QColor ink = fill;
    // Starting below zero makes the first pixel count even when it equals `fill`, so a part that
    // draws nothing yields the fill colour itself.
    int farthest = -1;
    // Widget geometry is in logical pixels and the image in device pixels. QRect::bottom() is top
    // + height - 1, hence the + 1: with top 4, height 10 and a scale of 2 the rows run from 8 to
    // 27.
    for (int y = int(area.top() * scale); y < int((area.bottom() + 1) * scale); ++y) {
        for (int x = int(area.left() * scale); x < int((area.right() + 1) * scale); ++x) {
            const QColor c = shot.pixelColor(x, y);
            // Distance is the sum of the channel differences: white against a fill of (0, 0, 255)
            // gives 255 + 255 + 0 = 510.
            const int d = std::abs(c.red() - fill.red()) + std::abs(c.green() - fill.green()) +
                          std::abs(c.blue() - fill.blue());
            if (d > farthest) {
                farthest = d;
                ink = c;
            }
        }
    }
    return ink;
}

// Each channel must reach 232 of 255, because antialiased strokes may not hit pure white.
bool nearWhite(const QColor& c) {
    return c.red() >= 0xE8 && c.green() >= 0xE8 && c.blue() >= 0xE8;
}

} // namespace

// A single reply is built at once and zero replies give neither rows nor link; from three on,
// nothing is built until the link is clicked.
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
    // The link is gone once expanded, so a pointer fetched before the click must not be reused.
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
    // An empty action alone makes the button unpressable; it is not loading here.
    CommonButton* disabled = makeTicketComment(QStringLiteral("Comment"), false, {}, s.home);
    EXPECT_FALSE(disabled->canPress());
    EXPECT_EQ(disabled->toolTip(), "Comment");
    // The busy button does have an action, so it is the loading state that blocks the press.
    CommonButton* busy = makeTicketComment(
        QStringLiteral("Comment"), true, [] {}, s.home);
    EXPECT_TRUE(busy->isLoading());
    EXPECT_FALSE(busy->canPress());
    int cancels = 0;
    CommonButton* cancel = makeTicketCancel(
        QStringLiteral("Cancel"), [&cancels] { ++cancels; }, s.home);
    EXPECT_TRUE(cancel->canPress());
}

TEST(RecordCommentPiecesTest, TheCommentButtonsLabelAndIconDrawWhiteOnItsFillInEitherTheme) {
    // As the program runs: the theme's palette and style sheet on the application.
    for (const AppThemeMode mode : {AppThemeMode::light, AppThemeMode::dark}) {
        ThemeController::instance().setThemeMode(mode);
        for (const bool enabled : {true, false}) {
            SCOPED_TRACE(std::string(mode == AppThemeMode::dark ? "dark" : "light") +
                         (enabled ? ", enabled" : ", disabled"));
            TicketDetailScreen s;
            CommonButton* button =
                makeTicketComment(QStringLiteral("Comment"), false,
                                  enabled ? std::function<void()>([] {}) : nullptr, s.home);
            s.place(button, 140);
            ASSERT_EQ(button->canPress(), enabled);
            auto* label = button->child()->findChild<QLabel*>();
            auto* icon = button->child()->findChild<CommonSvg*>();
            ASSERT_NE(label, nullptr);
            ASSERT_NE(icon, nullptr);
            ASSERT_TRUE(label->isVisible());
            // The fill is read from the button rather than hard-coded, since it may differ by
            // theme and enabled state.
            const QColor fill = button->effectiveBackground();
            const QImage shot = button->grab().toImage();
            const QColor labelInk = inkOf(shot, button, label, fill);
            const QColor iconInk = inkOf(shot, button, icon, fill);
            EXPECT_TRUE(nearWhite(labelInk))
                << labelInk.name().toStdString() << " on " << fill.name().toStdString();
            EXPECT_TRUE(nearWhite(iconInk))
                << iconInk.name().toStdString() << " on " << fill.name().toStdString();
        }
    }
    // The controller is a single shared instance, so the theme is put back for the tests that run
    // after this one.
    ThemeController::instance().setThemeMode(AppThemeMode::light);
}

TEST(RecordCommentPiecesTest, ASheetHeaderShowsOnlyTheActionsItIsGiven) {
    TicketDetailScreen s;
    auto* bare =
        new SheetHeader(QStringLiteral("Comments"), QStringLiteral("4 Comments"), {}, {}, s.home);
    EXPECT_EQ(bare->backButton(), nullptr);
    EXPECT_EQ(bare->closeButton(), nullptr);
    EXPECT_EQ(bare->subtitleLabel()->text(), "4 Comments");
    int backs = 0;
    // The fourth argument is the back action and the third the close action; giving only the
    // fourth must bring up only the back button.
    auto* history = new SheetHeader(
        QStringLiteral("Comment Edit History"), QStringLiteral("2 Updates"), {},
        [&backs] { ++backs; }, s.home);
    s.place(history, 500);
    ASSERT_NE(history->backButton(), nullptr);
    EXPECT_EQ(history->closeButton(), nullptr);
    QTest::mouseClick(history->backButton(), Qt::LeftButton);
    EXPECT_EQ(backs, 1);
}
