// The content's header hands out pointers to these, so it needs them whole.
#include "common_widget/accessibility/accessible_controls.h"
#include "common_widget/buttons/copy_action_button.h"
#include "common_widget/delta_content/delta_content.h"
#include "common_widget/images/common_cached_avatar.h"
#include "core/secure_store/in_memory_secure_store.h"
#include "core/secure_store/secure_store.h"
#include "features/conversation/presentation/chat/providers/chat_page_providers.h"
#include "features/conversation/presentation/widgets/attachments/link_preview_card.h"
#include "features/conversation/presentation/widgets/bubble/chat_report_message_bubble.h"
#include "features/conversation/presentation/widgets/bubble/chat_report_message_bubble_content.h"
#include "features/conversation/presentation/widgets/bubble/chat_system_event_widget.h"
#include "features/conversation/presentation/widgets/bubble/collapsible_message_body.h"
#include "features/conversation/presentation/widgets/bubble/message_bubble_shell.h"
#include "features/conversation/presentation/widgets/bubble/message_footer_elements.h"
#include "features/conversation/presentation/widgets/bubble/message_text_element.h"
#include "features/conversation/presentation/widgets/bubble/message_tick_badge.h"
#include "features/conversation/presentation/widgets/bubble/seen_by_receipt.h"
#include "features/conversation/presentation/widgets/bubble/translated_message_footer.h"
#include "features/translate/domain/usecases/translate_text_use_case.h"
#include "features/translate/presentation/offered/text_translation_notifier.h"
#include "features/translate/presentation/translate_providers.h"
#include "framework/async/coro.h"
#include "framework/state/provider_container.h"
#include "recording_toasts.h"
#include "shared/theme/app_colors_x.h"
#include "shared/theme/app_semantic_colors.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/message_row_look.h"
#include "shared/theme/theme_controller.h"
#include "shared/toast/app_toast.h"
#include "test_dirs.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QClipboard>
#include <QEnterEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <algorithm>
#include <optional>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Answers at once with the text in upper case.
class EchoTranslation : public TranslateTextUseCase {
public:
    // The second argument is ignored, so the answer depends on the text alone: "Hello there" comes
    // back as "HELLO THERE", with "en" as the other value. Nothing is awaited on the way, so the
    // translation test needs neither a network nor a timer.
    QCoro::Task<Result<TextTranslation>> call(QString text, QString) const override {
        co_return Success<TextTranslation>{{QStringLiteral("en"), text.toUpper()}};
    }
};

// Builds the plain text message the tests start from and then alter. Sender id, sender name and
// isMe are set together so that they agree; a test that wants another side passes isMe here
// instead of flipping the field later. Fields not named below keep the defaults of ChatMessage.
ChatMessage bubbleMessage(const QString& id, bool isMe,
                          MessageStatus status = MessageStatus::delivered) {
    ChatMessage message;
    message.id = id;
    message.senderId = isMe ? QStringLiteral("me") : QStringLiteral("u2");
    message.senderName = isMe ? QStringLiteral("Me Myself") : QStringLiteral("Aye Chan");
    message.content = QStringLiteral("Hello there");
    message.isMe = isMe;
    message.status = status;
    // A fixed time, so that the clock text in the bubble can be compared literally: 9:05 in the
    // morning is expected as "9:05 AM" further down.
    message.createdAt = QDateTime(QDate(2026, 12, 17), QTime(9, 5));
    message.timestamp = message.createdAt;
    return message;
}

// A wide window (hover layout) holding one bubble at a time.
class MessageBubbleTest : public ::testing::Test {
protected:
    // Prepares the window before a bubble exists: it is sized first and then shown, so a bubble
    // added later is laid out at 1280 px at once. The toast service is the recording one from the
    // start, which keeps toasts raised during a test inside the fixture.
    MessageBubbleTest() {
        AppToast::setOverlayService(&toasts);
        window.resize(1280, 800);
        // A layout constructed with a widget installs itself there and is owned by it, so the
        // pointer need not be kept; show() reaches it through window.layout().
        new QVBoxLayout(&window);
        window.show();
    }

    // Replaces the current bubble by a newly built one, so a pointer taken from the earlier bubble
    // (shell, badge, menu, link) is dead after this call. The parameters are taken by value: a
    // test keeps its own copy, changes it and hands it to setParams() to try an update in place
    // instead of a fresh build.
    ChatReportMessageBubble* show(ChatReportMessageBubble::Params params) {
        // Deleting a widget also takes it out of its parent and its layout, so the window holds
        // one bubble again. On the first call the pointer is null, which delete accepts.
        delete bubble;
        bubble = new ChatReportMessageBubble(container, std::move(params), &window);
        window.layout()->addWidget(bubble);
        bubble->show();
        // Layout requests and show events are posted, not run on the spot. Without this round of
        // events the geometry the tests read would not be settled yet.
        QApplication::processEvents();
        return bubble;
    }

    // Sends the enter event straight to the bubble instead of moving the real cursor, so the
    // result does not depend on where the pointer is. The global position is derived from the same
    // local point, so the two agree.
    void hover() {
        QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), bubble->mapToGlobal(QPointF(5, 5)));
        QApplication::sendEvent(bubble, &enter);
        QApplication::processEvents();
    }

    // The counterpart of hover(). It sends only the leave event; whether the row then goes depends
    // on the bubble, which keeps it while its menu is open or the keyboard is active.
    void leave() {
        QEvent event(QEvent::Leave);
        QApplication::sendEvent(bubble, &event);
        QApplication::processEvents();
    }

    // Reads the labels of the open menu in child order, so comparing the list also checks the
    // order of the items. With no menu the list is empty, which lets a test call this without
    // checking first.
    QStringList menuLabels() const {
        QStringList labels;
        if (!bubble->popupMenu()) {
            return labels;
        }
        for (auto* item : bubble->popupMenu()->findChildren<QPushButton*>("popupMenuItem")) {
            labels << item->text();
        }
        return labels;
    }

    // The bubble goes first, while the container it was built with is still alive. The toast
    // service is then set to null because it points at a member of this fixture, which is
    // destroyed right after this body.
    ~MessageBubbleTest() override {
        delete bubble;
        AppToast::setOverlayService(nullptr);
    }

    // What Copy puts on the clipboard now.
    QString copied() {
        // Cleared first, so that text left by an earlier copy cannot pass for the result of this
        // one: a copy that does nothing yields an empty string.
        QGuiApplication::clipboard()->clear();
        bubble->copyMessage();
        return QGuiApplication::clipboard()->text();
    }

    // Members are built in this order and destroyed in reverse, and the order matters: the window
    // goes before the container, and the container before the translation and the toasts. A member
    // that the container's overrides use belongs above it.
    TestDirs dirs;
    RecordingToasts toasts;
    std::shared_ptr<EchoTranslation> translation = std::make_shared<EchoTranslation>();
    // Two providers are replaced for the whole fixture: translating goes to EchoTranslation and
    // the secure store lives in memory. The first override captures this and hands out a shared
    // pointer to the member above, so the fixture and the container use the same object.
    ProviderContainer container{
        {translateTextUseCaseProvider.overrideWith(
             [this](Ref&) -> std::shared_ptr<TranslateTextUseCase> { return translation; }),
         secureStoreProvider.overrideWithValue(std::make_shared<InMemorySecureStore>())}};
    QWidget window;
    ChatReportMessageBubble* bubble = nullptr;
};

// The window is counted in seconds, and 1 is a special value that reads as "after seen" instead of
// "after 1 seconds". From there the unit depends on the size: 45 stays in seconds, while 3600 / 60
// gives "60 minutes". No window at all leaves the plain text.
TEST(ChatReportMessageBubbleLabels, TombstoneFollowsTheAutoDeleteWindow) {
    const struct {
        std::optional<int> window;
        QString label;
    } cases[] = {
        {std::nullopt, "Message deleted"},
        {1, "Message deleted after seen"},
        {3600, "Message deleted after 60 minutes"},
        {45, "Message deleted after 45 seconds"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ChatReportMessageBubble::tombstoneLabel(c.window, nullptr), c.label);
    }
}

// A quick tick and a delete callback are supplied on purpose: the missing badge and content must
// follow from isDeleted, not from a lack of callbacks. The label is a text painted by the shell
// and no widget, which is why it is looked up with boxText() and not with findChild().
TEST_F(MessageBubbleTest, DeletedMessageIsATombstoneWithItsOwnSpacing) {
    ChatReportMessageBubble::Params params;
    params.message = bubbleMessage("m1", false);
    params.message.isDeleted = true;
    params.message.autoDeleteSeconds = 1;
    params.onQuickTick = [] {};
    params.showDelete = true;
    params.onDelete = [] {};
    show(params);
    const BubbleBoxText* label = bubble->shell()->boxText("tombstoneLabel");
    ASSERT_TRUE(label);
    EXPECT_EQ(label->text(), "Message deleted after seen");
    EXPECT_EQ(label->name(), "Message deleted after seen") << "named for screen readers";
    EXPECT_TRUE(label->font().italic());
    // No badge, hover slot or content on a tombstone; 16 px below it, not 20.
    EXPECT_FALSE(bubble->findChild<MessageTickBadge*>());
    EXPECT_FALSE(bubble->findChild<QWidget*>("hoverSlot"));
    EXPECT_FALSE(bubble->content());
    EXPECT_EQ(bubble->shell()->layout()->contentsMargins().bottom(), 16);

    // The same bubble is updated, not rebuilt by show(), so this also checks that the margin
    // follows the message back from 16 to 20 when the tombstone turns into an ordinary bubble.
    params.message.isDeleted = false;
    bubble->setParams(params);
    EXPECT_EQ(bubble->shell()->layout()->contentsMargins().bottom(), 20);
}

// Quick tick, highlight and selection are set together, and each must be without effect on a
// system message. Such a row has no shell, so code that reaches for shell() has to allow for null
// here.
TEST_F(MessageBubbleTest, SystemMessageDrawsOnlyTheEventLine) {
    ChatReportMessageBubble::Params params;
    params.message = bubbleMessage("s1", false);
    params.message.messageType = MessageType::system;
    params.message.content = QStringLiteral("Aye Chan joined the conversation");
    params.onQuickTick = [] {};
    params.isHighlighted = true;
    params.selection = MessageSelectionSlot{false, [] {}};
    show(params);
    auto* line = bubble->findChild<ChatSystemEventWidget*>();
    ASSERT_TRUE(line);
    EXPECT_EQ(line->text(), "Aye Chan joined the conversation");
    EXPECT_FALSE(bubble->shell());
    EXPECT_FALSE(bubble->findChild<QWidget*>("selectionSlot"));
    EXPECT_FALSE(bubble->findChild<MessageTickBadge*>());
}

// Three states of one highlighted row are compared. With a badge the bubble has a lobe shape and
// no border; the user's own message has no badge, hence no shape but a 1 px outline; another's
// message during selection loses the badge and gets the outline too. Shape and outline do not
// occur together in these cases.
TEST_F(MessageBubbleTest, TickBadgeTakesTheLobeShapeAndHidesTheHighlightOutline) {
    ChatReportMessageBubble::Params others;
    others.message = bubbleMessage("m1", false);
    others.onQuickTick = [] {};
    others.isHighlighted = true;
    show(others);
    ASSERT_TRUE(bubble->shell()->shape().has_value());
    EXPECT_FALSE(bubble->shell()->border().has_value());
    EXPECT_FALSE(bubble->shell()->shape()->lobeOnLeft);
    EXPECT_EQ(bubble->shell()->badgeGutter(), 32);
    // The badge's centre is the lobe's centre: 10 px beyond the bubble edge, mid-height.
    QWidget* badge = bubble->tickBadge();
    ASSERT_TRUE(badge);
    // The badge's geometry and bubbleRect() are compared directly, so both have to be in the same
    // coordinates. The right edge of a QRectF is x plus width, without the one-pixel offset of
    // QRect; the tolerance of 1.0 leaves room for a widget that can only sit on whole pixels.
    const QRectF edge = bubble->shell()->bubbleRect();
    const QPointF centre = QRectF(badge->geometry()).center();
    EXPECT_NEAR(centre.x(), edge.right() + 10, 1.0);
    EXPECT_NEAR(centre.y(), edge.center().y(), 1.0);

    // Copied with the quick tick still set and only the message replaced, so the badge disappears
    // because the message is the user's own.
    ChatReportMessageBubble::Params own = others;
    own.message = bubbleMessage("m2", true);
    show(own);
    EXPECT_FALSE(bubble->tickBadge());
    EXPECT_FALSE(bubble->shell()->shape().has_value());
    ASSERT_TRUE(bubble->shell()->border().has_value());
    EXPECT_EQ(bubble->shell()->border()->color, appColors(bubble).highlight);
    EXPECT_EQ(bubble->shell()->border()->width, 1);

    // Selecting or editing: no badge, so the highlight outline is back.
    others.selection = MessageSelectionSlot{false, [] {}};
    // The slot holds false, yet the badge goes: having a selection slot at all puts the row in
    // selection mode, whatever its value.
    show(others);
    EXPECT_FALSE(bubble->tickBadge());
    ASSERT_TRUE(bubble->shell()->border().has_value());
}

// The quick tick is a keyboard stop of its message, named for screen readers as the action it
// stands for, and Enter or Space ticks as a click does.
TEST_F(MessageBubbleTest, TheTickBadgeIsANamedButtonTheKeyboardPresses) {
    // Before the badge exists: Qt keeps the first description it makes of a control.
    accessible_controls::install();
    int ticks = 0;
    ChatReportMessageBubble::Params params;
    params.message = bubbleMessage("m1", false);
    params.onQuickTick = [&ticks] { ++ticks; };
    params.allowCopy = true;
    show(params);
    QWidget* badge = bubble->tickBadge();
    ASSERT_TRUE(badge);
    // Asks for the badge through the same interface a screen reader uses, so role and name are
    // checked as they are announced and not as properties of the widget.
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(badge);
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face->role(), QAccessible::Button);
    EXPECT_EQ(face->text(QAccessible::Name), QStringLiteral("React ✅"));
    // A stop of the message after the bubble's own parts (Copy, here).
    const QList<ChatReportMessageBubble::KeyboardStop> stops = bubble->keyboardStops();
    // At least two stops are required before at(1) is read. A stop refers either to a painted part
    // through its element or to a real control: Copy has an element, while the badge is given as
    // the widget with a null element.
    ASSERT_GE(stops.size(), 2);
    EXPECT_NE(stops.first().element, nullptr);
    EXPECT_EQ(stops.at(1), (ChatReportMessageBubble::KeyboardStop{badge, nullptr}));

    badge->setFocus(Qt::TabFocusReason);
    // A key click is a press and a release. Three keys must give exactly 3 ticks, so a badge that
    // reacted to both halves would be caught with 6. The letter A afterwards leaves the count at
    // 3, and the accessible press below brings it to 4.
    for (const Qt::Key key : {Qt::Key_Space, Qt::Key_Return, Qt::Key_Enter}) {
        QTest::keyClick(badge, key);
    }
    EXPECT_EQ(ticks, 3);
    QTest::keyClick(badge, Qt::Key_A);
    EXPECT_EQ(ticks, 3);
    ASSERT_NE(face->actionInterface(), nullptr);
    // Assistive tools press a control through this action and not through key or mouse events, so
    // it is a separate way into the same callback.
    face->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(ticks, 4);
}

// The user's own tick is left out of the chips while it is the sole one, because the ticked badge
// already shows it: counts of 2 and 1 give the single chip "👍 2". With a second tick the chip "✅
// 2" appears, since the badge cannot show a number. An empty set of own reactions means the tick
// is someone else's, and it stays a chip.
TEST_F(MessageBubbleTest, LoneOwnTickShowsOnTheBadgeNotAsAChip) {
    ChatReportMessageBubble::Params params;
    params.message = bubbleMessage("m1", false);
    params.onQuickTick = [] {};
    params.reactionCounts = {{"👍", 2}, {"✅", 1}};
    params.myReactions = {"✅"};
    show(params);
    auto* badge = qobject_cast<MessageTickBadge*>(bubble->tickBadge());
    ASSERT_TRUE(badge);
    EXPECT_TRUE(badge->isTicked());
    ReactionChipRow* chips = bubble->reactionChips();
    ASSERT_TRUE(chips);
    EXPECT_EQ(chips->chipTexts(), QStringList{"👍 2"});

    params.reactionCounts = {{"👍", 2}, {"✅", 2}};
    bubble->setParams(params);
    // Fetched again after the update, as the row of chips may have been replaced by setParams().
    chips = bubble->reactionChips();
    ASSERT_TRUE(chips);
    EXPECT_EQ(chips->chipTexts(), (QStringList{"👍 2", "✅ 2"}));

    // Someone else's lone tick is a chip like any other.
    EXPECT_EQ(ChatReportMessageBubble::chipReactions({{"✅", 1}}, {}).size(), 1);
}

// The table pairs status and seen count with the mark expected. Sending and failed show nothing,
// sent and delivered show the read mark, and read shows avatars once somebody is counted: read
// with 0 still has the plain mark. The extra count leaves out the one avatar shown, so 3 readers
// give "+ 2" and 1 reader gives no number.
TEST_F(MessageBubbleTest, ReceiptsOfOwnMessages) {
    // One reader serves every row of the table. With a seen count of 3 the list still holds a
    // single entry, so "+ 2" has to come from the count and not from the length of the list.
    SeenBy reader{QStringLiteral("u2"), QStringLiteral("Aye Chan"), std::nullopt, std::nullopt};
    const struct {
        MessageStatus status;
        int seenCount;
        const char* shown; // "readMark", "seenByAvatars" for the receipt, or "" for none
        const char* more;  // the "+ n" text, or "" for none
    } cases[] = {
        {MessageStatus::sending, 0, "", ""},
        {MessageStatus::failed, 0, "", ""},
        {MessageStatus::sent, 0, "readMark", ""},
        {MessageStatus::delivered, 0, "readMark", ""},
        {MessageStatus::read, 0, "readMark", ""},
        {MessageStatus::read, 1, "seenByAvatars", ""},
        {MessageStatus::read, 3, "seenByAvatars", "+ 2"},
    };
    for (const auto& c : cases) {
        ChatReportMessageBubble::Params params;
        params.message = bubbleMessage("m1", true, c.status);
        params.message.seenCount = c.seenCount;
        if (c.seenCount > 0) {
            params.message.seenBy = {reader};
        }
        show(params);
        const QString where =
            QStringLiteral("%1/%2").arg(messageStatusName(c.status)).arg(c.seenCount);
        // The pointer is tested before its name is read, since rows without a mark return null.
        // The name must match as well, so another object returned from readMark() would not count
        // as the mark.
        const bool mark =
            bubble->readMark() && bubble->readMark()->objectName() == QLatin1String("readMark");
        const SeenByReceipt* receipt = bubble->seenByReceipt();
        const bool avatars = receipt != nullptr;
        EXPECT_EQ(mark, QLatin1String(c.shown) == "readMark") << where.toStdString();
        EXPECT_EQ(avatars, QLatin1String(c.shown) == "seenByAvatars") << where.toStdString();
        // A missing receipt is read as an empty text, and Qt treats a null string as equal to an
        // empty one. The same comparison therefore serves rows without a receipt and rows whose
        // receipt has no number.
        EXPECT_EQ(receipt ? receipt->countText() : QString(), QLatin1String(c.more))
            << where.toStdString();
        if (avatars) {
            ASSERT_NE(receipt->avatar(), nullptr) << where.toStdString();
            EXPECT_EQ(receipt->avatar()->initial(), QStringLiteral("A")) << where.toStdString();
        }
    }
    // Others' messages never show a receipt.
    ChatReportMessageBubble::Params others;
    others.message = bubbleMessage("m2", false, MessageStatus::read);
    others.message.seenCount = 2;
    others.message.seenBy = {reader};
    show(others);
    EXPECT_FALSE(bubble->seenByReceipt());
    EXPECT_FALSE(bubble->readMark());
}

// Fills in the parameters as the chat page does, with callbacks that write their own name into
// calls. The list must outlive the use of those callbacks; null is acceptable for a test that
// triggers none of them. showEditHistory is set while onEditHistory is left out, which is how the
// tests show that a flag without its callback yields no menu item.
ChatReportMessageBubble::Params chatPageParams(const ChatMessage& message, QStringList* calls) {
    ChatReportMessageBubble::Params params;
    params.message = message;
    params.slug = QString();
    params.showReplyAction = true;
    params.showForward = true;
    params.showEdit = true;
    params.showEditHistory = true;
    params.showDelete = true;
    params.showPin = true;
    // Each recorder holds the pointer and its own copy of the name, so it stays usable after this
    // function has returned.
    const auto record = [calls](const QString& name) { return [calls, name] { *calls << name; }; };
    params.onReply = record("reply");
    params.onForward = record("forward");
    params.onTogglePin = record("pin");
    params.onEdit = record("edit");
    params.onSelect = record("select");
    params.onDelete = record("delete");
    params.onTranslate = record("translate");
    params.onRetry = record("retry");
    // The two sides get different actions: Buzz for the user's own message, the quick tick and the
    // reaction picker for another's. The expected button and menu lists below depend on this
    // split.
    if (message.isMe) {
        params.onBuzz = [calls](QPoint) { *calls << "buzz"; };
    } else {
        params.onQuickTick = record("tick");
        params.onPickReaction = [calls](QPoint) { *calls << "react"; };
    }
    return params;
}

// Names the buttons of the hover row in child order. A row that is absent and a row without
// buttons both give an empty list, so a test that needs to tell them apart has to look for the row
// itself.
QStringList hoverButtons(QWidget* bubble) {
    QStringList names;
    if (auto* row = bubble->findChild<QWidget*>("hoverActions")) {
        for (auto* button : row->findChildren<QAbstractButton*>()) {
            names << button->objectName();
        }
    }
    return names;
}

// Follows one action from start to end: the pointer brings the row, More opens the menu, an item
// runs its callback, and menu and row go away together. There is no React button in the list,
// because chatPageParams() gives no reaction callback for an own message.
TEST_F(MessageBubbleTest, OwnMessageHoverRowAndMenuOpenToTheLeft) {
    QStringList calls;
    show(chatPageParams(bubbleMessage("m1", true), &calls));
    const QWidget* slot = bubble->findChild<QWidget*>("hoverSlot");
    EXPECT_TRUE(!slot || !slot->isVisible()) << "no hover row before the pointer comes";
    hover();
    EXPECT_TRUE(bubble->isHovered());
    EXPECT_EQ(hoverButtons(bubble), (QStringList{"hoverTranslate", "hoverReply", "hoverMore"}));

    static_cast<QAbstractButton*>(bubble->menuButton())->click();
    ASSERT_TRUE(bubble->isPopupOpen());
    // The chat page gives no edit-history callback, so that item is absent.
    EXPECT_EQ(menuLabels(), (QStringList{"Buzz", "Forward", "Pin", "Edit", "Select", "Delete"}));
    // The button's corner is mapped to the window because the menu's geometry is compared in
    // window coordinates. For an own message the menu starts 218 px left of the button but not
    // closer than 8 px to the edge: a button at x = 600 gives 382, one at x = 100 gives 8 and not
    // -118.
    const QPoint button = bubble->menuButton()->mapTo(&window, QPoint(0, 0));
    const QRect menu = bubble->popupMenu()->geometry();
    EXPECT_EQ(menu.width(), ChatReportMessageBubble::kPopupMenuWidth);
    EXPECT_EQ(menu.left(), std::max(8, button.x() - 218));

    // Leaving while the menu is open keeps the row so the pointer can reach the menu.
    leave();
    EXPECT_TRUE(bubble->isHovered());
    // Buzz measures the More button before the menu closes.
    bubble->popupMenu()->findChildren<QPushButton*>("popupMenuItem").first()->click();
    QApplication::processEvents();
    EXPECT_EQ(calls, QStringList{"buzz"});
    // The pointer has left already, so closing the menu also removes the last reason to keep the
    // row: both states have to be false without another leave event.
    EXPECT_FALSE(bubble->isPopupOpen());
    EXPECT_FALSE(bubble->isHovered());
    EXPECT_FALSE(bubble->popupMenu());
}

// The keyboard works a message's actions wherever the pointer is: the pointer passing over
// the row and away again takes them only once the keyboard has left the row.
TEST_F(MessageBubbleTest, ActionsTheKeyboardWorksStayWhenThePointerLeaves) {
    // No list is passed since this test runs no action; a callback called here would write through
    // a null pointer.
    show(chatPageParams(bubbleMessage("m1", false), nullptr));
    // Keyboard activity alone is enough to show the actions, without an enter event. The pointer
    // then comes and goes, and the row stays because the keyboard still holds it; switching the
    // keyboard off ends it at once, as the pointer is no longer there either.
    bubble->setKeyboardActive(true);
    ASSERT_TRUE(bubble->isHovered());
    hover();
    leave();
    EXPECT_TRUE(bubble->isHovered());
    const QWidget* slot = bubble->findChild<QWidget*>("hoverSlot");
    EXPECT_TRUE(slot && slot->isVisible());
    EXPECT_TRUE(hoverButtons(bubble).contains("hoverReact"));
    bubble->setKeyboardActive(false);
    EXPECT_FALSE(bubble->isHovered());
}

// Covers three ways a menu ends or changes: a second click on More closes it, new parameters
// change its items, and a click elsewhere in the window closes menu and row without running an
// action. With isPinned set, the item in the place of Pin reads "Unpin".
TEST_F(MessageBubbleTest, OthersMessageOffersReactFirstAndAnOutsideTapClosesAll) {
    QStringList calls;
    ChatReportMessageBubble::Params params = chatPageParams(bubbleMessage("m1", false), &calls);
    params.isPinned = true;
    show(params);
    hover();
    EXPECT_EQ(hoverButtons(bubble),
              (QStringList{"hoverReact", "hoverTranslate", "hoverReply", "hoverMore"}));
    static_cast<QAbstractButton*>(bubble->menuButton())->click();
    ASSERT_TRUE(bubble->isPopupOpen());
    EXPECT_EQ(menuLabels(), (QStringList{"Forward", "Unpin", "Edit", "Select", "Delete"}));
    static_cast<QAbstractButton*>(bubble->menuButton())->click();
    EXPECT_FALSE(bubble->isPopupOpen());
    // showEditHistory was set from the start; the item appears now that its callback is there too,
    // between Select and Delete.
    params.onEditHistory = [] {};
    bubble->setParams(params);
    hover();
    // The button is asked for again and not kept from before, because a callback that is added
    // makes the bubble build its parts anew.
    static_cast<QAbstractButton*>(bubble->menuButton())->click();
    ASSERT_TRUE(bubble->isPopupOpen());
    EXPECT_EQ(menuLabels(),
              (QStringList{"Forward", "Unpin", "Edit", "Select", "Edit History", "Delete"}));
    const QPoint button = bubble->menuButton()->mapTo(&window, QPoint(0, 0));
    // The expected place comes from the same function the table test checks with plain numbers; 6
    // is the number of items just listed. Only x is compared, so the estimated height of the menu
    // plays no part here.
    EXPECT_EQ(bubble->popupMenu()->x(),
              ChatReportMessageBubble::popupMenuPosition(false, button, window.size(), 6).x());

    // A point in the window's corner, away from both bubble and menu. The click is sent to the
    // window itself, so the bubble has to notice a press that is not addressed to it.
    QTest::mouseClick(&window, Qt::LeftButton, {}, QPoint(3, 3));
    QApplication::processEvents();
    EXPECT_FALSE(bubble->isPopupOpen());
    EXPECT_FALSE(bubble->isHovered());
    EXPECT_TRUE(calls.isEmpty());

    // React measures its own centre and hands it on.
    hover();
    static_cast<QAbstractButton*>(bubble->reactButton())->click();
    EXPECT_EQ(calls, QStringList{"react"});
}

// With no action callbacks there is nothing to put into a menu, so hovering yields an empty row
// instead of a More button that would open an empty menu.
TEST_F(MessageBubbleTest, NoPopupItemsMeansNoMoreButton) {
    ChatReportMessageBubble::Params params;
    params.message = bubbleMessage("m1", true);
    show(params);
    hover();
    EXPECT_FALSE(bubble->menuButton());
    EXPECT_TRUE(hoverButtons(bubble).isEmpty());
}

// Checks the arithmetic without a widget. Sideways, an own menu starts at the button's x - 218 and
// another's at x + 40, kept within 8 and 1062: 100 - 218 becomes 8, and 1100 + 40 = 1140 becomes
// 1062. Downwards, the menu starts level with the button if it fits; at y = 700 seven items do
// not, and 406 + 324 = 730 is where the button is taken to end. The top limit of 8 wins over that
// alignment.
TEST(ChatReportMessageBubblePopup, PlacementNearEachEdge) {
    const QSize screen(1280, 800);
    const struct {
        const char* name;
        bool isMe;
        QPoint anchor;
        int items;
        QPoint expected;
    } cases[] = {
        {"own: left of the button", true, {600, 100}, 3, {382, 100}},
        {"own near the left edge", true, {100, 100}, 3, {8, 100}},
        {"others: right of the button", false, {600, 100}, 3, {640, 100}},
        {"others near the right edge", false, {1100, 100}, 3, {1062, 100}},
        // 7 items: 324 px estimated; lifted so its bottom meets the button's bottom.
        {"near the bottom: opens upwards", false, {600, 700}, 7, {640, 406}},
        {"tall menu near the top: never above 8", true, {600, 300}, 18, {382, 8}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ChatReportMessageBubble::popupMenuPosition(c.isMe, c.anchor, screen, c.items),
                  c.expected)
            << c.name;
    }
}

// A failed send replaces the hover row by its own pair, so the ordinary buttons must be absent
// although the pointer is over the bubble. The pair is found by object name in the whole bubble,
// not within the hover row.
TEST_F(MessageBubbleTest, FailedSendRowInPlaceOfTheHoverButtons) {
    QStringList calls;
    ChatMessage failed = bubbleMessage("temp_1", true, MessageStatus::failed);
    show(chatPageParams(failed, &calls));
    ASSERT_TRUE(bubble->shell()->border().has_value());
    EXPECT_EQ(bubble->shell()->border()->width, 1.5);
    ASSERT_TRUE(bubble->shell()->boxText("messageFailed"));
    EXPECT_EQ(bubble->shell()->boxText("messageFailed")->text(), "Message Failed");
    hover();
    EXPECT_TRUE(hoverButtons(bubble).isEmpty());
    auto* retry = bubble->findChild<QAbstractButton*>("failedRetry");
    ASSERT_TRUE(retry);
    auto* discard = bubble->findChild<QAbstractButton*>("failedDelete");
    ASSERT_TRUE(discard);
    // Icon-only: screen readers hear their names.
    for (const auto& [button, name] :
         {std::pair<QAbstractButton*, QString>{retry, "Retry"}, {discard, "Discard"}}) {
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(button);
        ASSERT_NE(face, nullptr);
        EXPECT_EQ(face->text(QAccessible::Name), name);
    }
    retry->click();
    EXPECT_EQ(calls, QStringList{"retry"});
    // Retrying also ends the hover state without a leave event, so the row does not linger over a
    // message that is being sent again.
    EXPECT_FALSE(bubble->isHovered());

    // While the retry is sending: one spinning, inactive retry button and no trash.
    failed.status = MessageStatus::sending;
    // The same message with only its status changed is handed to the same bubble. The buttons are
    // looked up again afterwards, since the earlier pointers may belong to a row that has been
    // replaced.
    bubble->setParams(chatPageParams(failed, &calls));
    hover();
    retry = bubble->findChild<QAbstractButton*>("failedRetry");
    ASSERT_TRUE(retry);
    EXPECT_FALSE(retry->isEnabled());
    EXPECT_FALSE(bubble->findChild<QAbstractButton*>("failedDelete"));
    // click() on a disabled button does nothing in Qt, so the list must still hold the single
    // "retry" from before.
    retry->click();
    EXPECT_EQ(calls, QStringList{"retry"});
    EXPECT_FALSE(bubble->shell()->boxText("messageFailed"));
}

// Selection mode takes precedence over the usual reactions to the pointer: the full set of
// callbacks is there, the enter event is sent, and still neither hover row nor badge may show.
// What remains is the selection slot and a tap that toggles.
TEST_F(MessageBubbleTest, WhileSelectingATapTogglesAndNoHoverOrBadgeShows) {
    int toggles = 0;
    QStringList calls;
    ChatReportMessageBubble::Params params = chatPageParams(bubbleMessage("m1", false), &calls);
    params.selection = MessageSelectionSlot{true, [&toggles] { ++toggles; }};
    show(params);
    hover();
    EXPECT_FALSE(bubble->isHovered());
    EXPECT_FALSE(bubble->findChild<QWidget*>("hoverSlot"));
    EXPECT_FALSE(bubble->tickBadge());
    EXPECT_TRUE(bubble->findChild<QWidget*>("selectionSlot"));
    // The content ignores the pointer: a click on its text reaches the bubble's tap.
    QWidget* column = bubble->findChild<QWidget*>("bubbleColumn");
    ASSERT_TRUE(column);
    EXPECT_TRUE(column->testAttribute(Qt::WA_TransparentForMouseEvents));
    MessageBubbleShell* shell = bubble->shell();
    // The click is sent to the shell itself; the attribute checked just above is what lets a real
    // click on the text get this far. Exactly one toggle is expected, so the tap must not be
    // handled by both the shell and the bubble around it.
    QTest::mouseClick(shell, Qt::LeftButton, {}, shell->boxRect().center());
    EXPECT_EQ(toggles, 1);
    EXPECT_EQ(bubble->shell()->fill(), QColor::fromRgba(0xFFBCC3FF));
}

// Goes through the three states of a translation: shown, hidden in favour of the original, and
// outdated. copied() is checked beside the visible text, because Copy has to take whichever of the
// two texts is on show. The footer stays in the second state, as it is the way back to the
// translation.
TEST_F(MessageBubbleTest, TranslationFooterStaysWhileTheOriginalIsShown) {
    ChatReportMessageBubble::Params params;
    params.message = bubbleMessage("m1", false);
    show(params);
    EXPECT_FALSE(bubble->findChild<TranslatedMessageFooter*>());
    auto& notifier = container.read(textTranslationProvider);
    // The task is run to its end here. One that finishes without a value counts as false, so a
    // translation that did not complete stops the test before the footer is looked for.
    ASSERT_TRUE(runTask(notifier.translate("m1", "my", params.message.content)).value_or(false));
    // No setParams() is called: the bubble has to learn of the translation from the provider, and
    // this gives it the chance to rebuild.
    QApplication::processEvents();
    auto* footer = bubble->findChild<TranslatedMessageFooter*>();
    ASSERT_TRUE(footer);
    EXPECT_EQ(footer->toggleText(), "Show Original Text");
    ASSERT_TRUE(bubble->content()->translatedText());
    EXPECT_EQ(bubble->content()->translatedText()->text(), "HELLO THERE");
    EXPECT_EQ(copied(), "HELLO THERE");

    footer->findChild<QPushButton*>("translationToggle")->click();
    QApplication::processEvents();
    // The toggle may have replaced the footer, so it is found again before its text is read.
    footer = bubble->findChild<TranslatedMessageFooter*>();
    ASSERT_TRUE(footer);
    EXPECT_EQ(footer->toggleText(), "Show Translated Text");
    EXPECT_FALSE(bubble->content()->translatedText());
    EXPECT_EQ(copied(), "Hello there");

    // The message was edited: the old translation is not shown for the new text.
    params.message.content = QStringLiteral("Changed");
    // The id is still "m1" and only the content differs, so a translation found by id alone would
    // wrongly remain. It has to be tied to the text it was made from.
    bubble->setParams(params);
    EXPECT_FALSE(bubble->findChild<TranslatedMessageFooter*>());
}

TEST_F(MessageBubbleTest, CommentLinkCountsReplies) {
    ChatReportMessageBubble::Params params;
    params.message = bubbleMessage("m1", false);
    int opened = 0;
    params.onOpenComments = [&opened] { ++opened; };
    // One reply and several are worded differently, hence the counts 1 and 4. Each round shows a
    // new bubble and clicks its link once, which adds up to the 2 openings checked after the loop.
    for (const auto& [count, text] : {std::pair{1, QStringLiteral("Show 1 reply")},
                                      std::pair{4, QStringLiteral("Show 4 replies")}}) {
        params.commentTotal = count;
        show(params);
        MessageLinkElement* link = bubble->commentsLink();
        ASSERT_TRUE(link);
        EXPECT_EQ(link->text(), text);
        // The link is painted by the shell and is not a widget of its own, so the click goes to
        // the shell at the middle of the link's rectangle.
        QTest::mouseClick(bubble->shell(), Qt::LeftButton, {}, link->rect.center());
    }
    EXPECT_EQ(opened, 2);
    // The callback is still set, so it is the count of zero that removes the link.
    params.commentTotal = 0;
    show(params);
    EXPECT_FALSE(bubble->commentsLink());
}

// The comments link is drawn as its push button looked under its own sheet and the
// application's button rule, at rest and pressed (its own sheet kept its fill then).
TEST_F(MessageBubbleTest, CommentLinkLooksAsItsPushButtonDid) {
    // Builds the same link twice, as a styled push button and as the painted element, and compares
    // size, position and pixels. A change to the theme's button rule, or to how the element is
    // painted, shows up here as a difference between the two images.
    const AppThemeData& theme = ThemeController::themeOf(&window);
    const AppSemanticColors& colors = theme.colors;
    const QString text = QStringLiteral("Show 4 replies");
    QWidget reference;
    // The application's sheet is set on the parent and the button's own sheet on the button, so
    // the rules combine as they would in a window: what the button's sheet leaves open comes from
    // the application's.
    reference.setStyleSheet(AppTheme::styleSheet(theme));
    auto* referenceColumn = new QVBoxLayout(&reference);
    referenceColumn->setContentsMargins(0, 0, 0, 0);
    auto* button = new QPushButton(text, &reference);
    button->setStyleSheet(QStringLiteral("QPushButton{color:%1;background:%2;border:none;"
                                         "border-radius:6px;padding:6px;}")
                              .arg(colors.accent.name(), colors.panelBg.name()));
    referenceColumn->addWidget(button);
    // The painted side gets no style sheet at all; its look comes from MessageRowLook, taken from
    // the pane it sits in.
    MessageElementPane painted;
    auto* paintedColumn = new QVBoxLayout(&painted);
    paintedColumn->setContentsMargins(0, 0, 0, 0);
    auto* link = new MessageLinkElement(
        QStringLiteral("commentsLink"), text, [] {}, MessageRowLook::of(&painted));
    paintedColumn->addItem(link);
    // Style sheets take effect when a widget is polished, which normally happens on showing.
    // Without this the size hints would be compared before the padding and font rules apply.
    reference.ensurePolished();
    button->ensurePolished();
    ASSERT_EQ(painted.sizeHint(), reference.sizeHint());
    // Wider than the hint by 80 px, so that the comparison also covers how the two stretch across
    // a column with room to spare.
    const QSize size = reference.sizeHint() + QSize(80, 0);
    for (QWidget* each : {&reference, static_cast<QWidget*>(&painted)}) {
        // Lets show() run the layout and the paint setup without putting a window on the screen.
        each->setAttribute(Qt::WA_DontShowOnScreen);
        each->resize(size);
        each->show();
    }
    QApplication::processEvents();
    const auto image = [](QWidget* widget) {
        QImage shot(widget->size(), QImage::Format_ARGB32_Premultiplied);
        // Both images start from the same colour, so the pixels left open by the rounded corners
        // match. Only children are drawn, which keeps the two parents' own backgrounds out of the
        // comparison.
        shot.fill(QColor(0xEB, 0xED, 0xFF));
        widget->render(&shot, QPoint(), QRegion(), QWidget::DrawChildren);
        return shot;
    };
    EXPECT_EQ(link->rect, button->geometry());
    EXPECT_EQ(image(&painted), image(&reference));
    // The button is put into its pressed look directly, while the element gets a real mouse press,
    // as it has no such switch in use here. The image of the element has to follow from that press
    // alone.
    button->setDown(true);
    QTest::mousePress(&painted, Qt::LeftButton, {}, link->rect.center());
    EXPECT_EQ(image(&painted), image(&reference));
    // Releasing outside the link ends the press without counting as a click on it.
    QTest::mouseRelease(&painted, Qt::LeftButton, {}, QPoint(-5, -5));
}

// The content is compared by address: while the message id stays the same, an update has to keep
// the object and with it the state it holds. The marks around it do change, so "Edited" must
// appear although the content was not built again.
TEST_F(MessageBubbleTest, ContentKeepsItsStateAcrossUpdatesOfTheSameMessage) {
    ChatReportMessageBubble::Params params;
    params.message = bubbleMessage("m1", true, MessageStatus::sending);
    show(params);
    ChatReportMessageBubbleContent* content = bubble->content();
    ASSERT_TRUE(content);
    params.message.status = MessageStatus::sent;
    params.message.wasEdited = true;
    bubble->setParams(params);
    EXPECT_EQ(bubble->content(), content);
    ASSERT_TRUE(bubble->shell()->boxText("editedMark"));
    EXPECT_EQ(bubble->shell()->boxText("editedMark")->text(), "Edited");
    EXPECT_EQ(bubble->shell()->boxText("clockTime")->text(), "9:05 AM");
    EXPECT_EQ(copied(), "Hello there");
}

TEST_F(MessageBubbleTest, TheTimeAndMarksTheBoxDrawsReadAsStaticTextInTheBox) {
    ChatReportMessageBubble::Params params;
    params.message = bubbleMessage("m1", false);
    params.message.wasEdited = true;
    show(params);
    MessageBubbleShell* shell = bubble->shell();
    // Accessible rectangles are in screen coordinates, so the box is mapped there too before the
    // texts are tested against it.
    const QRect box(shell->mapToGlobal(shell->boxRect().topLeft()), shell->boxRect().size());
    QAccessibleInterface* boxed = QAccessible::queryAccessibleInterface(shell);
    ASSERT_TRUE(boxed);
    // The texts in the box, in reading order; the sender's name follows, under the box.
    const auto boxTexts = [&]() {
        QStringList texts;
        for (int i = 0; i < boxed->childCount(); ++i) {
            QAccessibleInterface* child = boxed->child(i);
            EXPECT_TRUE(child);
            // The lambda returns a list, so an ASSERT, which returns nothing, cannot be used here.
            // The failure is recorded above and the loop is left before the null child is read.
            if (!child) {
                return texts;
            }
            // Child and index must lead to each other; a screen reader uses both directions to
            // move between neighbouring texts.
            EXPECT_EQ(boxed->indexOfChild(child), i);
            // A child with an object is a real control and reports itself. What is left are the
            // texts the shell paints, which have no object and exist only through this interface.
            if (child->role() != QAccessible::StaticText || child->object()) {
                continue;
            }
            EXPECT_EQ(child->parent(), boxed);
            const QRect drawn = child->rect();
            EXPECT_FALSE(drawn.isEmpty());
            // A painted text lies either wholly in the box, and is collected, or is the sender's
            // name below it. A text that crosses the edge would land in the other branch and fail
            // there.
            if (box.contains(drawn)) {
                texts << child->text(QAccessible::Name);
            } else {
                EXPECT_EQ(child->text(QAccessible::Name), "Aye Chan");
                EXPECT_GT(drawn.top(), box.bottom());
            }
        }
        return texts;
    };
    EXPECT_EQ(boxTexts(), (QStringList{"Hello there", "Edited", "9:05 AM"}));

    // Rebuilt with the reactions, the footer's texts are found again in their places.
    params.reactionCounts = {{QStringLiteral("👍"), 1}};
    params.message.reactsCount = 1;
    bubble->setParams(params);
    EXPECT_EQ(boxTexts(), (QStringList{"Hello there", "Edited", "9:05 AM"}));
}

TEST_F(MessageBubbleTest, TheSendersNameIsDrawnUnderTheBubbleWithinItsRoomAndReadAsText) {
    ChatReportMessageBubble::Params params;
    params.message = bubbleMessage("m1", false);
    // Eighty repeats of four characters give a name of more than 300 characters, which is sure to
    // exceed the width of a bubble and forces the elision.
    params.message.senderName =
        QStringLiteral("Aye Chan ") + QString(QStringLiteral("Mya ")).repeated(80);
    params.showAvatar = true;
    show(params);
    MessageBubbleShell* shell = bubble->shell();
    const QList<const BubbleBoxText*> drawn = shell->footerTexts();
    ASSERT_EQ(drawn.size(), 1);
    // Elided into the widest bubble's room (the avatar and its gap come on top), never wider.
    EXPECT_TRUE(drawn.first()->text().startsWith("Aye Chan Mya"));
    // The last character has to be the ellipsis, U+2026. The upper width limit proves the name is
    // cut, and the lower one of half the bubble's maximum proves it is not cut far too early.
    EXPECT_TRUE(drawn.first()->text().endsWith(QChar(0x2026)));
    EXPECT_LE(drawn.first()->geometry().width(), shell->maximumBubbleWidth());
    EXPECT_GT(drawn.first()->geometry().width(), shell->maximumBubbleWidth() / 2);
    EXPECT_GT(drawn.first()->geometry().top(), shell->boxRect().bottom());

    QAccessibleInterface* shellAccessible = QAccessible::queryAccessibleInterface(shell);
    ASSERT_TRUE(shellAccessible);
    // The name is read after the contents of the box, so it is the last child. Its text is
    // compared with the elided one, as the interface reports what is drawn.
    QAccessibleInterface* name = shellAccessible->child(shellAccessible->childCount() - 1);
    ASSERT_TRUE(name);
    EXPECT_EQ(name->role(), QAccessible::StaticText);
    EXPECT_EQ(name->text(QAccessible::Name), drawn.first()->text());
    EXPECT_EQ(name->rect().topLeft(), shell->mapToGlobal(drawn.first()->geometry().topLeft()));
}

// The sender's avatar sits under the bubble on the sender's side: the user's own messages
// on the right, bubble and tombstone alike, also after the row is laid out again.
TEST_F(MessageBubbleTest, TheSendersAvatarSitsOnTheSendersSide) {
    const struct {
        const char* what;
        bool isMe;
        bool deleted;
    } cases[] = {
        {"own bubble", true, false},
        {"own tombstone", true, true},
        {"other's bubble", false, false},
        {"other's tombstone", false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ChatReportMessageBubble::Params params;
        params.message = bubbleMessage("m1", c.isMe);
        params.message.isDeleted = c.deleted;
        params.showAvatar = true;
        show(params);
        // The first pass checks the row as built, the second after the resizing at the end of the
        // loop. Shell and avatar are read anew in each pass, because the rebuilt row may have a
        // different shell.
        for (int pass = 0; pass < 2; ++pass) {
            MessageBubbleShell* shell = bubble->shell();
            const QRect avatar = bubble->senderAvatarRect();
            ASSERT_TRUE(avatar.isValid());
            const QRect box = shell->boxRect();
            // The avatar's rectangle is in the bubble's coordinates and the box in the shell's, so
            // the avatar is mapped into the shell before they are compared. The check after it
            // makes sure the shell has room for the avatar and does not cut it off.
            const QRect placed(shell->mapFrom(bubble, avatar.topLeft()), avatar.size());
            ASSERT_TRUE(shell->rect().contains(placed));
            if (c.isMe) {
                // Under the bubble's right end, never left of the bubble.
                EXPECT_GT(placed.center().x(), box.center().x());
                EXPECT_GE(placed.right(), box.right());
            } else {
                EXPECT_LT(placed.center().x(), box.center().x());
                EXPECT_LE(placed.left(), box.left());
            }
            // Narrower then back: the bubble is built and laid out again.
            for (const int width : {1100, 1280}) {
                // Ends at the original 1280 px, so the second pass looks at the same width and a
                // difference can only come from laying the row out again.
                window.resize(width, 800);
                // One layout pass may post another, so several rounds are run until the row has
                // come to rest.
                for (int i = 0; i < 3; ++i) {
                    QApplication::processEvents();
                }
            }
        }
    }
}

// The list measures a row as soon as it gives it a message, a new one or one recycled from
// another message: the height it gives then is the one it shows with, or the list places the
// rows around it wrongly (and opens past the last-seen message).
TEST_F(MessageBubbleTest, ARowGivenAMessageMeasuresAtOnceAsItShows) {
    // The kinds of row differ in how they are built: ordinary bubbles, an own one with a read
    // mark, a tombstone without content and a system line without a shell. The measuring has to be
    // right for each of them, also when the row held a different kind just before.
    const auto own = [] { return bubbleMessage("m1", true, MessageStatus::read); };
    const auto deleted = [] {
        ChatMessage message = bubbleMessage("m2", false);
        message.isDeleted = true;
        return message;
    };
    const auto system = [] {
        ChatMessage message = bubbleMessage("m3", false);
        message.messageType = MessageType::system;
        message.content = QStringLiteral("Aye Chan joined");
        return message;
    };
    // As the list's row measures its bubble.
    const auto height = [](const QWidget* row) {
        return row->hasHeightForWidth() ? row->heightForWidth(1280) : row->sizeHint().height();
    };
    ChatReportMessageBubble::Params shown;
    shown.message = bubbleMessage("m9", false);
    // Several lines of text make this row clearly taller than the ones that follow it, so a height
    // left over from it would be noticed.
    shown.message.content = QStringLiteral("line\n").repeated(4);
    shown.slug = QStringLiteral("team");
    for (const ChatMessage& message : {bubbleMessage("m0", false), own(), deleted(), system()}) {
        SCOPED_TRACE(message.id.toStdString());
        ChatReportMessageBubble::Params params;
        params.message = message;
        params.slug = QStringLiteral("team");
        // Built for a row the list has not shown yet.
        QWidget host;
        host.resize(1280, 800);
        // Measured in the same statement that builds it, before an event is processed or the row
        // is shown. The host owns the bubble and removes it at the end of the round.
        const int built = height(new ChatReportMessageBubble(container, params, &host));
        // A shown row handed this message in place of another's.
        show(shown);
        bubble->setParams(params);
        // Taken before processEvents() on purpose: later the row has been laid out and even a
        // wrong first answer would have been put right.
        const int recycled = height(bubble);
        QApplication::processEvents();
        EXPECT_GT(built, 0);
        // Both early heights are compared with the settled one of the shown row. The check that
        // the height is above 0 comes first, since two empty rows would agree as well.
        EXPECT_EQ(built, height(bubble));
        EXPECT_EQ(recycled, height(bubble));
    }
}

// A shown row framed anew in place (its message's status, reactions or avatar changed) measures
// at once as it will once laid out, with or without the quick-react badge, whose showing lays
// the row out while the new frame is still empty.
TEST_F(MessageBubbleTest, AShownRowFramedAnewMeasuresAtOnceAsItWillBeLaidOut) {
    const auto height = [](const QWidget* row) {
        return row->hasHeightForWidth() ? row->heightForWidth(856) : row->sizeHint().height();
    };
    // One alteration of the parameters and the name it is reported under. Each is applied to fresh
    // parameters, so the three do not build on one another.
    struct Change {
        const char* name;
        std::function<void(ChatReportMessageBubble::Params&)> apply;
    };
    const std::vector<Change> changes{
        {"status", [](auto& params) { params.message.status = MessageStatus::read; }},
        {"reactions",
         [](auto& params) {
             params.reactionCounts = {{QStringLiteral("👍"), 2}};
         }},
        {"avatar", [](auto& params) { params.showAvatar = !params.showAvatar; }},
    };
    for (const bool ticks : {false, true}) {
        for (const Change& change : changes) {
            SCOPED_TRACE(std::string(change.name) + (ticks ? " with the badge" : ""));
            ChatReportMessageBubble::Params params;
            // Long text matters here: the height then depends on the width the text gets, so a
            // measurement taken with an unfinished frame would differ from the final one.
            params.message = bubbleMessage("m1", false);
            params.message.content =
                QStringLiteral("Summary of this week's site visits, long enough to wrap. ")
                    .repeated(4);
            params.slug = QStringLiteral("team");
            params.showAvatar = true;
            if (ticks) {
                params.onQuickTick = [] {};
            }
            show(params);
            QApplication::processEvents();
            change.apply(params);
            bubble->setParams(params);
            const int atOnce = height(bubble);
            QApplication::processEvents();
            // Guards the comparison below it: a frame that is still empty could give the same
            // small height twice and pass.
            EXPECT_GT(atOnce, 100);
            EXPECT_EQ(atOnce, height(bubble));
        }
    }
}

TEST_F(MessageBubbleTest, NewCallbacksAloneKeepTheTreeAndAreTheOnesCalled) {
    QStringList calls;
    ChatReportMessageBubble::Params params;
    params.message = bubbleMessage("m1", false);
    params.reactionCounts = {{QStringLiteral("👍"), 2}};
    params.onQuickTick = [&calls] { calls << "old tick"; };
    params.onReact = [&calls](const QString& emoji) { calls << "old " + emoji; };
    show(params);
    // The row frames its bubble anew in layouts of its own: the frame is its layout.
    const QPointer<QLayout> frame = bubble->layout();
    // The layout is followed by a QPointer and the badge by its address, as signs that nothing was
    // rebuilt. Both must exist first, or comparing null with null would prove nothing.
    QWidget* badge = bubble->tickBadge();
    ASSERT_TRUE(frame && badge);

    params.onQuickTick = [&calls] { calls << "new tick"; };
    params.onReact = [&calls](const QString& emoji) { calls << "new " + emoji; };
    bubble->setParams(params);
    EXPECT_EQ(bubble->layout(), frame.data());
    EXPECT_EQ(bubble->tickBadge(), badge);
    // Clicks the badge that was built with the old callback. Only "new tick" may be recorded, so
    // the kept parts have to look up the current callback and not hold a copy of the first; the
    // chip below is tested the same way.
    QTest::mouseClick(badge, Qt::LeftButton, {}, badge->rect().center());
    ReactionChipRow* chips = bubble->reactionChips();
    ASSERT_TRUE(chips);
    ASSERT_EQ(chips->chipCount(), 1);
    QTest::mouseClick(bubble->shell(), Qt::LeftButton, {}, chips->chip(0)->rect.center());
    EXPECT_EQ(calls, QStringList({"new tick", "new 👍"}));

    // A callback that comes or goes changes what shows: the tree is built anew.
    params.onQuickTick = nullptr;
    bubble->setParams(params);
    // If the old layout has been deleted the QPointer is null, and the comparison still holds,
    // because the row has a layout again.
    EXPECT_NE(bubble->layout(), frame.data());
    EXPECT_FALSE(bubble->tickBadge());
}

TEST_F(MessageBubbleTest, ARecycledBubbleRefillsItsBodyForTheNextMessage) {
    // Two of the messages are marked as opened before their rows are shown, so their bodies come
    // up unfolded without a click.
    container.read(expandedMessageIdsProvider)
        .set(QSet<QString>{QStringLiteral("m3"), QStringLiteral("m6")});
    // Thirteen lines and an end make fourteen, which counts as long and is folded unless its id is
    // in the set above. "Short reply" has one line and gets no toggle.
    const QString longText = QStringLiteral("line\n").repeated(13) + QStringLiteral("end");
    const struct {
        const char* id;
        QString text;
        bool isLong;
        bool expanded;
    } rows[] = {
        {"m3", longText, true, true},
        {"m6", longText + QStringLiteral(" too"), true, true},
        {"m1", longText, true, false},
        {"m2", QStringLiteral("Short reply"), false, false},
        {"m4", QStringLiteral("Another short one"), false, false},
    };
    ChatReportMessageBubble::Params params;
    params.message = bubbleMessage("m0", false);
    show(params);
    ASSERT_TRUE(bubble->content()->textView());
    // An opened long body keeps its control, refilled in place when the next message's body
    // is opened too; a folded or short one is a painted part of the content. The control is
    // followed by a QPointer: a raw address may come back for a new object.
    QPointer<CollapsibleMessageBody> previous;
    // Empty for the first row, which has no predecessor to be compared with.
    std::optional<bool> previousOpened;
    for (const auto& row : rows) {
        params.message = bubbleMessage(row.id, false);
        params.message.content = row.text;
        bubble->setParams(params);
        QApplication::processEvents();
        // The cast gives null both when there is no such body and when it is of another type, so
        // the checks below need just one pointer.
        auto* collapsible =
            qobject_cast<CollapsibleMessageBody*>(bubble->content()->collapsibleBody());
        const bool opened = row.isLong && row.expanded;
        QPointer<CollapsibleMessageBody> shown;
        if (opened) {
            ASSERT_TRUE(collapsible) << row.id;
            EXPECT_EQ(bubble->content()->textElement(), nullptr) << row.id;
            EXPECT_EQ(collapsible->body(), bubble->content()->textWidget()) << row.id;
            EXPECT_TRUE(collapsible->isLong()) << row.id;
            EXPECT_TRUE(collapsible->isExpanded()) << row.id;
            EXPECT_EQ(bubble->content()->textWidget()->accessibleName(), row.text) << row.id;
            shown = collapsible;
        } else {
            EXPECT_FALSE(collapsible) << row.id;
            ASSERT_TRUE(bubble->content()->textElement()) << row.id;
            EXPECT_EQ(bubble->content()->textElement()->isFolded(), row.isLong) << row.id;
            EXPECT_EQ(bubble->content()->foldToggle() != nullptr, row.isLong) << row.id;
            EXPECT_EQ(bubble->content()->textElement()->name(), row.text) << row.id;
        }
        EXPECT_EQ(bubble->content()->textView()->readableText(), row.text) << row.id;
        // True for m6 alone, the one opened row that follows an opened row. The QPointer must
        // still be set, meaning the control survived, and must equal the new one, meaning it was
        // reused.
        if (opened && previousOpened == opened) {
            EXPECT_TRUE(previous) << row.id << ": refilled in place";
            EXPECT_EQ(shown, previous) << row.id << ": refilled in place";
        }
        previous = shown;
        previousOpened = opened;
    }
    // A message cut by the server shows its body without the collapsible frame.
    params.message = bubbleMessage("m5", false);
    // The text is the default "Hello there", so this shows that a message marked seeMore is
    // displayed by the painted element with the text it has.
    params.message.seeMore = true;
    bubble->setParams(params);
    EXPECT_FALSE(bubble->content()->collapsibleBody());
    ASSERT_TRUE(bubble->content()->textElement());
    EXPECT_EQ(bubble->content()->textElement()->name(), "Hello there");
}

// The voice label is excluded as a whole text, not as a beginning: one added "!" makes it
// translatable again. A text of blanks counts as empty.
TEST(ChatReportMessageBubbleLabels, VoiceClipsAndBlankTextsAreNotTranslatable) {
    EXPECT_FALSE(ChatReportMessageBubble::hasTranslatableText(QStringLiteral("🎤 Voice message")));
    EXPECT_FALSE(ChatReportMessageBubble::hasTranslatableText(QStringLiteral("   ")));
    EXPECT_TRUE(ChatReportMessageBubble::hasTranslatableText(QStringLiteral("🎤 Voice message!")));
}

// A given event type decides alone: member_joined counts even with an empty text, and member_left
// does not although its text contains "joined". Without a type the wording is searched, regardless
// of case, so "ACCEPTED" is found.
TEST(ChatSystemEventWidget, InviteOrJoinEvents) {
    const struct {
        std::optional<QString> type;
        QString text;
        bool expected;
    } cases[] = {
        {QStringLiteral("member_invited"), "Someone was added", true},
        {QStringLiteral("member_joined"), "", true},
        {QStringLiteral("member_left"), "Aye Chan joined and then left", false},
        {std::nullopt, "Kyaw ACCEPTED the invitation", true},
        {std::nullopt, "Mya was invited", true},
        {std::nullopt, "Conversation renamed", false},
    };
    for (const auto& c : cases) {
        ChatMessage message;
        message.messageType = MessageType::system;
        message.systemEventType = c.type;
        message.content = c.text;
        EXPECT_EQ(ChatSystemEventWidget::isInviteOrJoinEvent(message), c.expected)
            << c.text.toStdString();
    }
}

} // namespace

// A row refilled with new callbacks only keeps its tree; tombstones and system lines have
// no content to hand them to.
TEST_F(MessageBubbleTest, NewCallbacksOnATombstoneOrSystemLineKeepTheRow) {
    for (const bool system : {false, true}) {
        ChatReportMessageBubble::Params params;
        params.message = bubbleMessage(system ? "s1" : "d1", false);
        if (system) {
            params.message.messageType = MessageType::system;
            params.message.content = QStringLiteral("Aye Chan joined the group");
        } else {
            params.message.isDeleted = true;
        }
        params.slug = QStringLiteral("team");
        show(params);
        // The first update adds a callback that was missing, the second replaces it by another.
        // Those are two different paths: one changes which actions exist, the other changes just
        // what they call, with no content to pass it on to.
        params.onDelete = [] {};
        bubble->setParams(params);
        params.onDelete = [] {};
        bubble->setParams(params);
        QApplication::processEvents();
        EXPECT_TRUE(bubble->isVisible());
    }
}

// A row's controls take their looks from the theme, set on them directly: none carries a style
// sheet (which makes a style of its own for every control at every build), and the tombstone's
// and the failed send's texts are in the theme's colours, light and dark.
TEST_F(MessageBubbleTest, NoControlOfARowTakesItsLookFromAStyleSheet) {
    QStringList calls;
    const auto received = [] {
        ChatMessage message = bubbleMessage("r1", false);
        message.reactions = {MessageReaction{QStringLiteral("x1"),
                                             QStringLiteral("👍"),
                                             QStringLiteral("u3"),
                                             QStringLiteral("Bo"),
                                             {}}};
        message.reactsCount = 1;
        return message;
    };
    const auto reply = [] {
        ChatMessage message = bubbleMessage("p1", false);
        message.replyTo = std::make_shared<ChatMessage>(bubbleMessage("q1", true));
        return message;
    };
    const auto forwarded = [] {
        ChatMessage message = bubbleMessage("f1", true, MessageStatus::read);
        message.wasForwarded = true;
        return message;
    };
    const auto tombstone = [] {
        ChatMessage message = bubbleMessage("d1", false);
        message.isDeleted = true;
        return message;
    };
    const struct {
        const char* what;
        ChatMessage message;
        // Null skips the colour check, so those rows are tested for style sheets alone.
        const char* label; // a text whose colour is checked, or null
        bool muted;
    } cases[] = {
        {"received, with a reaction", received(), nullptr, false},
        {"a reply", reply(), nullptr, false},
        {"forwarded", forwarded(), nullptr, false},
        {"failed to send", bubbleMessage("temp_1", true, MessageStatus::failed), "messageFailed",
         false},
        {"deleted", tombstone(), "tombstoneLabel", true},
    };
    for (const AppThemeMode mode : {AppThemeMode::light, AppThemeMode::dark}) {
        // The theme is changed while the window is open, and the bubbles are then built under it.
        // The theme data is read after the change so that the expected colours belong to the same
        // mode.
        ThemeController::instance().setThemeMode(mode);
        QApplication::processEvents();
        const AppThemeData& theme = ThemeController::themeOf(&window);
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (theme.isDark() ? ", dark" : ""));
            show(chatPageParams(c.message, &calls));
            // Hovering first brings the row of buttons, or the retry pair of a failed message,
            // into being, so those controls are covered by the search as well.
            hover();
            for (const QWidget* control : bubble->findChildren<QWidget*>()) {
                EXPECT_TRUE(control->styleSheet().isEmpty())
                    << control->metaObject()->className() << " "
                    << control->objectName().toStdString();
            }
            if (c.label) {
                // The tombstone uses the muted text colour and the failed send the error colour,
                // both from the theme in force and not from fixed values.
                const QColor expected =
                    c.muted ? theme.colorScheme.onSurfaceVariant() : theme.colorScheme.error;
                // A control's text, or a text the bubble paints.
                if (auto* label = bubble->findChild<QLabel*>(QString::fromLatin1(c.label))) {
                    EXPECT_EQ(label->palette().color(QPalette::WindowText), expected);
                } else {
                    const BubbleBoxText* text =
                        bubble->shell()->boxText(QString::fromLatin1(c.label));
                    ASSERT_TRUE(text);
                    EXPECT_EQ(text->color(), expected);
                }
            }
            leave();
        }
    }
    // The controller is a single instance shared by the tests in this process, so the mode is set
    // to light for those that run afterwards.
    ThemeController::instance().setThemeMode(AppThemeMode::light);
}
