// The row's layout outside the content: laid out once per message revision and width and
// found again by a row built anew, handed back when the row shows another message, and
// answering clicks, Tab and screen readers from its own rectangles.
#include "core/secure_store/in_memory_secure_store.h"
#include "core/secure_store/secure_store.h"
#include "features/conversation/presentation/widgets/bubble/chat_report_message_bubble.h"
#include "features/conversation/presentation/widgets/bubble/message_bubble_shell.h"
#include "features/conversation/presentation/widgets/bubble/message_footer_elements.h"
#include "features/conversation/presentation/widgets/bubble/message_row_layout.h"
#include "features/conversation/presentation/widgets/bubble/seen_by_tooltip.h"
#include "framework/state/provider_container.h"
#include "shared/theme/theme_controller.h"
#include "test_dirs.h"

#include <QApplication>
#include <QHoverEvent>
#include <QImage>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using RowPart = MessageRowLayout::Part;

MessageReaction reactionBy(const QString& emoji, const QString& name) {
    MessageReaction reaction;
    reaction.id = name + emoji;
    reaction.type = emoji;
    reaction.userId = name;
    reaction.name = name;
    return reaction;
}

struct Pressed {
    QStringList reacted;
    int comments = 0;
};

ChatReportMessageBubble::Params rowParams(const QString& id, bool isMe, Pressed* pressed) {
    ChatMessage message;
    message.id = id;
    message.isMe = isMe;
    message.senderId = isMe ? QStringLiteral("me") : QStringLiteral("u2");
    message.senderName = isMe ? QStringLiteral("Me Myself") : QStringLiteral("Aye Chan");
    message.content = QStringLiteral("Hello there");
    message.status = MessageStatus::read;
    message.createdAt = QDateTime(QDate(2026, 12, 17), QTime(9, 5));
    message.timestamp = message.createdAt;
    message.reactions = {reactionBy(QStringLiteral("👍"), QStringLiteral("Ann"))};
    message.reactsCount = 1;
    if (isMe) {
        message.seenBy = {SeenBy{QStringLiteral("u2"), QStringLiteral("Aye Chan"), {}, {}}};
        message.seenCount = 2;
    }
    ChatReportMessageBubble::Params params;
    params.message = message;
    params.showAvatar = true;
    params.reactionCounts = {{QStringLiteral("👍"), 1}};
    params.commentTotal = 2;
    params.onReact = [pressed](const QString& emoji) { pressed->reacted.append(emoji); };
    params.onOpenComments = [pressed] { ++pressed->comments; };
    return params;
}

class RowLayoutTest : public ::testing::Test {
protected:
    RowLayoutTest() {
        MessageRowLayout::clearCache();
        window = std::make_unique<QWidget>();
        window->resize(1280, 800);
        new QVBoxLayout(window.get());
        window->show();
    }

    ChatReportMessageBubble* add(ChatReportMessageBubble::Params params) {
        auto* bubble = new ChatReportMessageBubble(container, std::move(params), window.get());
        window->layout()->addWidget(bubble);
        bubble->show();
        for (int i = 0; i < 3; ++i) {
            QApplication::processEvents();
        }
        return bubble;
    }

    TestDirs dirs;
    ProviderContainer container{
        {secureStoreProvider.overrideWithValue(std::make_shared<InMemorySecureStore>())}};
    std::unique_ptr<QWidget> window;
    Pressed pressed;
};

// A row built again for the same message at the same width lays out nothing; another width
// or another revision of the message does.
TEST_F(RowLayoutTest, ARowBuiltAgainFindsItsLayout) {
    const ChatReportMessageBubble::Params params = rowParams(QStringLiteral("m1"), false, &pressed);
    ChatReportMessageBubble* first = add(params);
    const MessageRowLayout* layout = first->rowLayout();
    ASSERT_NE(layout, nullptr);
    delete first;

    const struct {
        const char* what;
        int width;
        bool edited;
        bool laysOut;
    } cases[] = {
        {"the same message and width", 1280, false, false},
        {"a wider window", 1400, false, true},
        {"back at the first width", 1280, false, false},
        {"the message edited", 1280, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        window->resize(c.width, 800);
        QApplication::processEvents();
        ChatReportMessageBubble::Params next = params;
        next.message.wasEdited = c.edited;
        const int made = MessageRowLayout::made();
        const int footers = MessageRowLayout::footersLaidOut();
        ChatReportMessageBubble* again = add(next);
        ASSERT_NE(again->rowLayout(), nullptr);
        EXPECT_EQ(MessageRowLayout::made() > made, c.laysOut);
        EXPECT_EQ(MessageRowLayout::footersLaidOut() > footers, c.laysOut);
        if (!c.laysOut && c.width == 1280) {
            EXPECT_EQ(again->rowLayout(), layout);
        }
        // The kept layout answers the new row's callbacks.
        pressed.reacted.clear();
        const ReactionChipElement* chip = again->reactionChips()->chip(0);
        QTest::mouseClick(again->shell(), Qt::LeftButton, {}, chip->rect.center());
        EXPECT_EQ(pressed.reacted, QStringList{"👍"});
        delete again;
    }
}

// A row recycled for another message hands its layout back to the cache; two rows of one
// message never share one.
TEST_F(RowLayoutTest, ARecycledRowDropsItsLayout) {
    ChatReportMessageBubble* row = add(rowParams(QStringLiteral("m1"), false, &pressed));
    const MessageRowLayout* first = row->rowLayout();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->footerHost(), row->shell());

    row->setParams(rowParams(QStringLiteral("m2"), true, &pressed));
    QApplication::processEvents();
    ASSERT_NE(row->rowLayout(), nullptr);
    EXPECT_NE(row->rowLayout(), first);
    EXPECT_EQ(first->footerHost(), nullptr);

    // The first message shown again, in a row of its own, takes the kept layout; a second
    // row of it at the same time makes its own.
    const int made = MessageRowLayout::made();
    ChatReportMessageBubble* back = add(rowParams(QStringLiteral("m1"), false, &pressed));
    EXPECT_EQ(back->rowLayout(), first);
    EXPECT_EQ(MessageRowLayout::made(), made);
    ChatReportMessageBubble* twice = add(rowParams(QStringLiteral("m1"), false, &pressed));
    EXPECT_NE(twice->rowLayout(), first);
    EXPECT_GT(MessageRowLayout::made(), made);
}

// Every element the layout holds is where its host finds it, and a click there does what it
// does; the receipt ends the footer, after the time.
TEST_F(RowLayoutTest, EachElementAnswersWhereTheLayoutPutIt) {
    const struct {
        const char* what;
        bool isMe;
        bool selecting;
        RowPart part;
        const char* name;
        const char* reacts; // "" for nothing
        int comments;       // comments pages opened by a click
    } cases[] = {
        {"others' chip", false, false, RowPart::footer, "👍", "👍", 0},
        {"others' time", false, false, RowPart::footer, "9:05 AM", "", 0},
        {"others' comments", false, false, RowPart::comments, "Show 2 replies", "", 1},
        {"others' name", false, false, RowPart::sender, "Aye Chan", "", 0},
        {"own chip", true, false, RowPart::footer, "👍", "👍", 0},
        {"own time", true, false, RowPart::footer, "9:05 AM", "", 0},
        {"own disc", true, false, RowPart::sender, "Me Myself", "", 0},
        {"selecting: chip", false, true, RowPart::footer, "👍", "", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ChatReportMessageBubble::Params params =
            rowParams(c.isMe ? QStringLiteral("own") : QStringLiteral("other"), c.isMe, &pressed);
        if (c.selecting) {
            params.selection = MessageSelectionSlot{false, [] {}};
        }
        ChatReportMessageBubble* row = add(params);
        MessageRowLayout* layout = row->rowLayout();
        ASSERT_NE(layout, nullptr);
        QWidget* host =
            c.part == RowPart::sender ? static_cast<QWidget*>(row->shell()) : layout->footerHost();
        ASSERT_NE(host, nullptr);
        const MessageLayoutElement* element = nullptr;
        for (const MessageLayoutElement* each : layout->elements(c.part)) {
            element = each->name() == QString::fromUtf8(c.name) ? each : element;
        }
        ASSERT_NE(element, nullptr);
        ASSERT_FALSE(element->rect.isEmpty());
        EXPECT_TRUE(host->rect().contains(element->rect));
        pressed = Pressed();
        QTest::mouseClick(host, Qt::LeftButton, {}, element->rect.center());
        EXPECT_EQ(pressed.reacted.join(QString()), QString::fromUtf8(c.reacts));
        EXPECT_EQ(pressed.comments, c.comments);
        if (c.isMe && c.part == RowPart::footer) {
            const SeenByReceipt* receipt = layout->receipt();
            ASSERT_NE(receipt, nullptr);
            const std::vector<MessageLayoutElement*> footer = layout->elements(RowPart::footer);
            ASSERT_GE(footer.size(), 2U);
            EXPECT_EQ(footer.back(), receipt) << "the receipt ends the footer";
            const MessageLayoutElement* time = footer[footer.size() - 2];
            EXPECT_GT(receipt->rect.left(), time->rect.right());
            EXPECT_LE(receipt->rect.right(), host->rect().right());
        }
        delete row;
    }
}

// The static parts are drawn live the first time, then from the layout's picture, recorded
// at the third paint and kept: both look the same, and as the live parts after a hover.
TEST_F(RowLayoutTest, TheStaticPartsDrawFromAKeptPicture) {
    // Shown without a screen's paint, so the grabs below are the only paints.
    QWidget unpainted;
    unpainted.setAttribute(Qt::WA_DontShowOnScreen);
    unpainted.resize(1280, 800);
    auto* column = new QVBoxLayout(&unpainted);
    auto* row =
        new ChatReportMessageBubble(container, rowParams(QStringLiteral("m1"), false, &pressed));
    column->addWidget(row);
    unpainted.setUpdatesEnabled(false);
    unpainted.show();
    for (int i = 0; i < 3; ++i) {
        QApplication::processEvents();
    }
    unpainted.setUpdatesEnabled(true);
    MessageRowLayout* layout = row->rowLayout();
    QWidget* box = row->shell();

    const QImage live = box->grab().toImage();
    EXPECT_EQ(box->grab().toImage(), live);
    EXPECT_EQ(layout->pictureBytes(), 0);
    const QImage recorded = box->grab().toImage();
    EXPECT_GT(layout->pictureBytes(), 0);
    EXPECT_EQ(recorded, live);
    const qsizetype kept = layout->pictureBytes();
    EXPECT_EQ(box->grab().toImage(), live);
    EXPECT_EQ(layout->pictureBytes(), kept);

    // A hovered chip draws its part live; left again, the picture shows what it showed.
    const QPoint chip = row->reactionChips()->chip(0)->rect.center();
    QHoverEvent enter(QEvent::HoverMove, QPointF(chip), QPointF(chip), QPointF(-1, -1));
    QApplication::sendEvent(box, &enter);
    EXPECT_TRUE(row->reactionChips()->chip(0)->hovered);
    box->grab();
    QHoverEvent leave(QEvent::HoverLeave, QPointF(-1, -1), QPointF(-1, -1), QPointF(chip));
    QApplication::sendEvent(box, &leave);
    EXPECT_FALSE(row->reactionChips()->chip(0)->hovered);
    EXPECT_EQ(box->grab().toImage(), live);
}

// A reaction on one message lays out that row's footer again and nothing of another row.
TEST_F(RowLayoutTest, AReactionChangeLaysOutOnlyThatFooter) {
    ChatReportMessageBubble::Params params = rowParams(QStringLiteral("m1"), false, &pressed);
    ChatReportMessageBubble* changed = add(params);
    ChatReportMessageBubble* other = add(rowParams(QStringLiteral("m2"), true, &pressed));
    const MessageRowLayout* otherLayout = other->rowLayout();
    const ReactionChipElement* otherChip = other->reactionChips()->chip(0);
    const MessageRowLayout* layout = changed->rowLayout();
    const int made = MessageRowLayout::made();
    const int footers = MessageRowLayout::footersLaidOut();

    params.reactionCounts = {{QStringLiteral("👍"), 1}, {QStringLiteral("❤️"), 1}};
    params.message.reactions.append(reactionBy(QStringLiteral("❤️"), QStringLiteral("Bo")));
    params.message.reactsCount = 2;
    changed->setParams(params);
    QApplication::processEvents();

    EXPECT_EQ(MessageRowLayout::made(), made);
    EXPECT_EQ(MessageRowLayout::footersLaidOut(), footers + 1);
    EXPECT_EQ(changed->rowLayout(), layout);
    EXPECT_EQ(changed->reactionChips()->chipTexts(), (QStringList{"👍", "❤️"}));
    EXPECT_EQ(other->rowLayout(), otherLayout);
    EXPECT_EQ(other->reactionChips()->chip(0), otherChip);

    // The row built again for the new reactions finds the relaid layout.
    delete changed;
    const int before = MessageRowLayout::made();
    ChatReportMessageBubble* again = add(params);
    EXPECT_EQ(again->rowLayout(), layout);
    EXPECT_EQ(MessageRowLayout::made(), before);
}

// A row drawn in one look (its band pictures recorded) paints as a row built in the new look
// once the theme or the font changes: its texts and pictures keep no old colours or fonts.
TEST_F(RowLayoutTest, ARowFollowsATurnOfThemeOrFont) {
    const struct {
        const char* what;
        std::function<void()> change;
    } cases[] = {
        {"to the dark theme", [] { ThemeController::instance().setThemeMode(AppThemeMode::dark); }},
        {"to a larger font",
         [this] {
             QFont larger = window->font();
             larger.setPixelSize(19);
             window->setFont(larger);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ThemeController::instance().setThemeMode(AppThemeMode::light);
        window->setFont(QFont());
        MessageRowLayout::clearCache();
        for (const bool isMe : {false, true}) {
            SCOPED_TRACE(isMe ? "own" : "another's");
            ChatReportMessageBubble* shown = add(rowParams(QStringLiteral("m1"), isMe, &pressed));
            for (int i = 0; i < 3; ++i) {
                shown->grab();
            }
            ASSERT_GT(shown->rowLayout()->pictureBytes(), 0);
            c.change();
            for (int i = 0; i < 3; ++i) {
                QApplication::processEvents();
            }
            const QImage switched = shown->grab().toImage();
            delete shown;
            ChatReportMessageBubble* fresh = add(rowParams(QStringLiteral("m1"), isMe, &pressed));
            EXPECT_EQ(switched, fresh->grab().toImage());
            delete fresh;
            ThemeController::instance().setThemeMode(AppThemeMode::light);
            window->setFont(QFont());
            QApplication::processEvents();
        }
    }
}

} // namespace
