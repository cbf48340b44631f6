// The painted parts around a bubble (chips, marks, time, receipt, name and disc) as a person
// and a screen reader meet them: where each answers a click, a tooltip and Tab, what each is
// called, and that a reaction change lays out only its own row.
#include "core/secure_store/in_memory_secure_store.h"
#include "core/secure_store/secure_store.h"
#include "features/conversation/presentation/widgets/bubble/chat_report_message_bubble.h"
#include "features/conversation/presentation/widgets/bubble/chat_report_message_bubble_content.h"
#include "features/conversation/presentation/widgets/bubble/message_bubble_shell.h"
#include "features/conversation/presentation/widgets/bubble/message_footer_elements.h"
#include "features/conversation/presentation/widgets/bubble/seen_by_receipt.h"
#include "features/conversation/presentation/widgets/bubble/seen_by_tooltip.h"
#include "framework/async/virtual_time_source.h"
#include "framework/state/provider_container.h"
#include "test_dirs.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QHelpEvent>
#include <QHoverEvent>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QToolTip>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

MessageReaction reactionBy(const QString& emoji, const QString& name) {
    MessageReaction reaction;
    reaction.id = name + emoji;
    reaction.type = emoji;
    reaction.userId = name;
    reaction.name = name;
    return reaction;
}

ChatReportMessageBubble::Params footerParams(bool isMe, QStringList* reacted) {
    ChatMessage message;
    message.id = isMe ? QStringLiteral("own") : QStringLiteral("other");
    message.isMe = isMe;
    message.senderId = isMe ? QStringLiteral("me") : QStringLiteral("u2");
    message.senderName = isMe ? QStringLiteral("Me Myself") : QStringLiteral("Aye Chan");
    message.content = QStringLiteral("Hello there");
    message.status = MessageStatus::read;
    message.wasEdited = true;
    message.autoDeleteSeconds = 1;
    message.createdAt = QDateTime(QDate(2026, 12, 17), QTime(9, 5));
    message.timestamp = message.createdAt;
    message.reactions = {reactionBy(QStringLiteral("👍"), QStringLiteral("Ann")),
                         reactionBy(QStringLiteral("👍"), QStringLiteral("Bo")),
                         reactionBy(QStringLiteral("❤️"), QStringLiteral("Cy"))};
    message.reactsCount = 3;
    if (isMe) {
        message.seenBy = {SeenBy{QStringLiteral("u2"), QStringLiteral("Aye Chan"), {}, {}}};
        message.seenCount = 3;
    }
    ChatReportMessageBubble::Params params;
    params.message = message;
    params.showAvatar = true;
    params.reactionCounts = {{QStringLiteral("👍"), 2}, {QStringLiteral("❤️"), 1}};
    params.onReact = [reacted](const QString& emoji) { reacted->append(emoji); };
    return params;
}

class FooterElementsTest : public ::testing::Test {
protected:
    FooterElementsTest() {
        window.resize(1280, 800);
        auto* column = new QVBoxLayout(&window);
        before = new QPushButton(QStringLiteral("before"), &window);
        column->addWidget(before);
        window.show();
    }

    ChatReportMessageBubble* add(ChatReportMessageBubble::Params params) {
        auto* bubble = new ChatReportMessageBubble(container, std::move(params), &window);
        window.layout()->addWidget(bubble);
        bubble->show();
        QApplication::processEvents();
        return bubble;
    }

    TestDirs dirs;
    ProviderContainer container{
        {secureStoreProvider.overrideWithValue(std::make_shared<InMemorySecureStore>())}};
    QWidget window;
    QPushButton* before = nullptr;
    QStringList reacted;
};

// Every part under and in the box, found where it is drawn: a click there does what the part
// does (or nothing), and the pointer resting there shows its tooltip.
TEST_F(FooterElementsTest, EveryPartAnswersItsActionWhereItIsDrawn) {
    const struct {
        bool isMe;
        const char* part;    // its accessible name
        bool inBox;          // drawn in the box (else under the bubble)
        const char* reacts;  // what a click reacts with; "" for nothing
        const char* tooltip; // "" for none
    } cases[] = {
        {false, "👍 2", true, "👍", "Ann, Bo"},
        {false, "❤️", true, "❤️", "Cy"},
        {false, "Edited", true, "", ""},
        {false, "Delete after seen", true, "", "Delete after seen"}, // the self-delete mark
        {false, "9:05 AM", true, "", ""},
        {false, "Aye Chan", false, "", ""}, // the sender's name, then their disc
        {true, "👍 2", true, "👍", "Ann, Bo"},
        {true, "9:05 AM", true, "", ""},
        {true, "Me Myself", false, "", ""},
    };
    for (const bool isMe : {false, true}) {
        ChatReportMessageBubble* bubble = add(footerParams(isMe, &reacted));
        MessageBubbleShell* shell = bubble->shell();
        for (const auto& c : cases) {
            if (c.isMe != isMe) {
                continue;
            }
            SCOPED_TRACE(std::string(isMe ? "own: " : "other's: ") + c.part + " " + c.tooltip);
            QWidget* host = shell;
            const std::vector<MessageLayoutElement*> parts =
                c.inBox ? shell->boxElements() : shell->footerElements();
            const MessageLayoutElement* part = nullptr;
            for (const MessageLayoutElement* each : parts) {
                if (each->name() == QString::fromUtf8(c.part) &&
                    each->toolTip() == QString::fromUtf8(c.tooltip)) {
                    part = each;
                }
            }
            ASSERT_NE(part, nullptr);
            ASSERT_FALSE(part->rect.isEmpty());
            EXPECT_TRUE(host->rect().contains(part->rect));
            reacted.clear();
            QTest::mouseClick(host, Qt::LeftButton, {}, part->rect.center());
            EXPECT_EQ(reacted.join(QString()), QString::fromUtf8(c.reacts));
            if (*c.tooltip) {
                QHelpEvent help(QEvent::ToolTip, part->rect.center(),
                                host->mapToGlobal(part->rect.center()));
                QApplication::sendEvent(host, &help);
                EXPECT_EQ(QToolTip::text(), QString::fromUtf8(c.tooltip));
                QToolTip::hideText();
            }
        }
        // Between the chips and past the parts: nothing.
        const ReactionChipRow* chips = bubble->reactionChips();
        ASSERT_NE(chips, nullptr);
        reacted.clear();
        QTest::mouseClick(
            shell, Qt::LeftButton, {},
            QPoint(chips->chip(0)->rect.right() + 2, chips->chip(0)->rect.center().y()));
        EXPECT_TRUE(reacted.isEmpty());
        delete bubble;
    }
}

// Tab reaches each reaction chip of a bubble in turn, then goes on; Enter reacts with the one
// it is on.
TEST_F(FooterElementsTest, TabReachesTheReactionChipsAndEnterReacts) {
    ChatReportMessageBubble* bubble = add(footerParams(false, &reacted));
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    before->setFocus(Qt::TabFocusReason);
    MessageBubbleShell* box = bubble->shell();
    const auto focusedChip = [box]() -> QString {
        if (QApplication::focusWidget() != box) {
            return {};
        }
        const MessageLayoutElement* focused = box->elementHost().focused();
        return focused ? focused->name() : QString();
    };
    // The box's parts read from the top: the caption's Copy, then the chips under it.
    QStringList stops;
    for (int i = 0; i < 4 && stops.size() < 3; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        if (!focusedChip().isEmpty()) {
            stops << focusedChip();
        }
    }
    EXPECT_EQ(stops, (QStringList{"Copy", "👍 2", "❤️"}));
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_EQ(reacted, QStringList{"❤️"});
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    EXPECT_EQ(focusedChip(), QStringLiteral("👍 2"));
    QTest::keyClick(box, Qt::Key_Space);
    EXPECT_EQ(reacted, (QStringList{"❤️", "👍"}));

    // Under an own message the receipt, whose card lists the readers, is reached after the
    // chips (and the content's Copy).
    ChatReportMessageBubble* own = add(footerParams(true, &reacted));
    own->shell()->setFocus(Qt::BacktabFocusReason);
    ASSERT_EQ(QApplication::focusWidget(), own->shell());
    const SeenByReceipt* receipt = own->seenByReceipt();
    ASSERT_NE(receipt, nullptr);
    const auto onReceipt = [receipt] {
        MessageElementHost* host = MessageElementHost::of(QApplication::focusWidget());
        return host && host->focused() == receipt;
    };
    for (int i = 0; i < 4 && !onReceipt(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    EXPECT_TRUE(onReceipt());
}

// The receipt is painted, and its card of readers is made only when a person reaches for it:
// by the pointer resting on it, a click, or Enter from the keyboard; it closes as it opened.
TEST_F(FooterElementsTest, TheReceiptsCardOpensAndClosesByPointerClickAndKeys) {
    VirtualTimeSource time;
    ChatReportMessageBubble* own = add(footerParams(true, &reacted));
    QWidget* box = own->shell();
    SeenByReceipt* receipt = own->seenByReceipt();
    ASSERT_NE(receipt, nullptr);
    EXPECT_TRUE(box->rect().contains(receipt->rect));
    // A row builds no control for it.
    EXPECT_TRUE(own->findChildren<SeenByTooltip*>().isEmpty());
    const QPoint on = receipt->rect.center();
    const QPoint off = receipt->rect.topLeft() - QPoint(30, 0);
    const auto point = [box](QPoint at) {
        QHoverEvent move(QEvent::HoverMove, QPointF(at), QPointF(at), QPointF(-1, -1));
        QApplication::sendEvent(box, &move);
    };
    const auto shown = [own] { return own->seenByCard() && own->seenByCard()->isShown(); };

    // The pointer resting on it opens the card (on desktop sizes), leaving it closes it.
    point(on);
    ASSERT_TRUE(shown());
    SeenByTooltip* card = own->seenByCard();
    card->setTimeSource(&time);
    EXPECT_FALSE(card->isPinned());
    EXPECT_TRUE(card->cardRect().isValid());
    // It stands where the receipt is drawn, so the card opens beside it.
    EXPECT_EQ(card->targetRect(),
              QRect(box->mapTo(box->window(), receipt->rect.topLeft()), receipt->rect.size()));
    point(off);
    time.advance(HoverPopover::kHideDelayMs);
    EXPECT_FALSE(shown());
    EXPECT_EQ(own->seenByCard(), card) << "made once";

    // A click pins it; a click anywhere, also on the receipt, closes it.
    QTest::mouseClick(box, Qt::LeftButton, {}, on);
    EXPECT_TRUE(shown());
    EXPECT_TRUE(card->isPinned());
    QTest::mouseClick(box, Qt::LeftButton, {}, on);
    EXPECT_FALSE(shown());

    // Enter on the focused receipt pins it, Escape closes it; Tab away closes it too.
    ASSERT_TRUE(MessageElementHost::of(box)->focusElement(receipt, Qt::TabFocusReason));
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_TRUE(shown());
    EXPECT_TRUE(card->isPinned());
    QTest::keyClick(box, Qt::Key_Escape);
    EXPECT_FALSE(shown());
    QTest::keyClick(box, Qt::Key_Space);
    EXPECT_TRUE(shown());
    before->setFocus(Qt::TabFocusReason);
    EXPECT_FALSE(shown());
}

// While selecting messages the chips react to nothing: no click, no Tab stop, no "Press".
TEST_F(FooterElementsTest, WhileSelectingTheChipsReactToNothing) {
    ChatReportMessageBubble::Params params = footerParams(false, &reacted);
    params.selection = MessageSelectionSlot{false, [] {}};
    ChatReportMessageBubble* bubble = add(params);
    const ReactionChipRow* chips = bubble->reactionChips();
    ASSERT_NE(chips, nullptr);
    for (int i = 0; i < chips->chipCount(); ++i) {
        EXPECT_FALSE(chips->chip(i)->isPressable()) << i;
        EXPECT_EQ(chips->chip(i)->role(), QAccessible::Button) << i;
    }
    auto* column = bubble->findChild<MessageElementPane*>(QStringLiteral("bubbleColumn"));
    ASSERT_NE(column, nullptr);
    // The column stops at the caption's Copy alone.
    const std::vector<MessageLayoutElement*> stops = column->elementHost().stops();
    ASSERT_EQ(stops.size(), 1u);
    EXPECT_EQ(stops.front(), bubble->content()->copyElement());
}

// A screen reader that starts after the bubble was built finds every part named and placed,
// and the new chips after the reactions changed.
TEST_F(FooterElementsTest, ScreenReadersFindEachPartNamedWhereItIsDrawn) {
    ChatReportMessageBubble::Params params = footerParams(true, &reacted);
    ChatReportMessageBubble* bubble = add(params);
    MessageBubbleShell* shell = bubble->shell();
    const auto painted = [](QWidget* host) {
        QStringList found;
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(host);
        for (int i = 0; face && i < face->childCount(); ++i) {
            QAccessibleInterface* child = face->child(i);
            if (child->object()) {
                continue;
            }
            const QRect onScreen(host->mapToGlobal(QPoint()), host->size());
            EXPECT_TRUE(onScreen.contains(child->rect()))
                << child->text(QAccessible::Name).toStdString();
            const QString role = child->role() == QAccessible::Button ? QStringLiteral("button")
                                 : child->role() == QAccessible::ButtonMenu ? QStringLiteral("menu")
                                 : child->role() == QAccessible::StaticText
                                     ? QStringLiteral("text")
                                     : QStringLiteral("picture");
            found << role + QLatin1Char(' ') + child->text(QAccessible::Name);
        }
        return found;
    };
    EXPECT_EQ(painted(shell),
              (QStringList{"button Copy", "text Hello there", "button 👍 2", "button ❤️",
                           "text Edited", "text Delete after seen", "text 9:05 AM",
                           "menu Seen by Aye Chan + 2", "picture Me Myself"}));

    params.reactionCounts = {{QStringLiteral("🙏"), 4}};
    params.message.reactions.append(reactionBy(QStringLiteral("🙏"), QStringLiteral("Di")));
    params.message.reactsCount = 4;
    bubble->setParams(params);
    QApplication::processEvents();
    EXPECT_EQ(painted(shell), (QStringList{"button Copy", "text Hello there", "button 🙏 4",
                                           "text Edited", "text Delete after seen", "text 9:05 AM",
                                           "menu Seen by Aye Chan + 2", "picture Me Myself"}));
    QAccessibleInterface* box = QAccessible::queryAccessibleInterface(shell);
    QAccessibleInterface* chip = nullptr;
    for (int i = 0; i < box->childCount() && !chip; ++i) {
        QAccessibleInterface* child = box->child(i);
        chip =
            !child->object() && child->text(QAccessible::Name).startsWith(u"🙏") ? child : nullptr;
    }
    ASSERT_NE(chip, nullptr);
    ASSERT_NE(chip->actionInterface(), nullptr);
    chip->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(reacted, QStringList{"🙏"});
}

// A reaction on one message lays out that row's footer again and no other row.
TEST_F(FooterElementsTest, AReactionChangeLaysOutOnlyItsRow) {
    ChatReportMessageBubble::Params params = footerParams(false, &reacted);
    ChatReportMessageBubble* changed = add(params);
    ChatReportMessageBubble::Params otherParams = footerParams(true, &reacted);
    ChatReportMessageBubble* other = add(otherParams);
    for (int i = 0; i < 3; ++i) {
        QApplication::processEvents();
    }

    struct LayoutCounter : QObject {
        int layouts = 0;
        bool eventFilter(QObject*, QEvent* event) override {
            layouts += event->type() == QEvent::LayoutRequest ? 1 : 0;
            return false;
        }
    };
    LayoutCounter changedRow;
    LayoutCounter otherRow;
    for (QWidget* part : {static_cast<QWidget*>(other), static_cast<QWidget*>(other->shell())}) {
        part->installEventFilter(&otherRow);
    }
    changed->shell()->installEventFilter(&changedRow);
    // The row frames its bubble anew in layouts of its own: the frame is its layout.
    const QPointer<QLayout> frame = changed->layout();
    const MessageLayoutElement* otherChip = other->reactionChips()->chip(0);

    params.reactionCounts[0].second = 3;
    params.message.reactions.append(reactionBy(QStringLiteral("👍"), QStringLiteral("Di")));
    params.message.reactsCount = 4;
    changed->setParams(params);
    QApplication::processEvents();

    EXPECT_EQ(changed->layout(), frame.data());
    EXPECT_EQ(changed->reactionChips()->chipTexts(), (QStringList{"👍 3", "❤️"}));
    EXPECT_GT(changedRow.layouts, 0);
    EXPECT_EQ(otherRow.layouts, 0);
    EXPECT_EQ(other->reactionChips()->chip(0), otherChip);
}

// A reaction change draws the changed row's footer again, and only its band: the shell hosting
// it spans the whole row.
TEST_F(FooterElementsTest, AReactionChangeRepaintsTheFooterBand) {
    ChatReportMessageBubble::Params params = footerParams(false, &reacted);
    ChatReportMessageBubble* changed = add(params);
    for (int i = 0; i < 3; ++i) {
        QApplication::processEvents();
    }
    struct PaintedRegion : QObject {
        QRegion region;
        bool eventFilter(QObject*, QEvent* event) override {
            if (event->type() == QEvent::Paint) {
                region += static_cast<QPaintEvent*>(event)->region();
            }
            return false;
        }
    };
    PaintedRegion painted;
    MessageBubbleShell* shell = changed->shell();
    shell->installEventFilter(&painted);
    const QPointer<QLayout> frame = changed->layout();

    params.reactionCounts[0].second = 3;
    params.message.reactions.append(reactionBy(QStringLiteral("👍"), QStringLiteral("Di")));
    params.message.reactsCount = 4;
    changed->setParams(params);
    for (int i = 0; i < 3; ++i) {
        QApplication::processEvents();
    }
    ASSERT_EQ(changed->layout(), frame.data());
    const ReactionChipRow* chips = changed->reactionChips();
    ASSERT_NE(chips, nullptr);
    const auto covered = [&painted](const QRect& rect) {
        return (QRegion(rect) - painted.region).isEmpty();
    };
    for (int i = 0; i < chips->chipCount(); ++i) {
        EXPECT_TRUE(covered(chips->chip(i)->rect)) << i;
    }
    const MessageLayoutElement* time = shell->boxText(QStringLiteral("clockTime"));
    ASSERT_NE(time, nullptr);
    EXPECT_TRUE(covered(time->rect));
    // Within the bubble: not the row beside and under it.
    EXPECT_TRUE((painted.region - QRegion(shell->boxRect())).isEmpty());
}

} // namespace
