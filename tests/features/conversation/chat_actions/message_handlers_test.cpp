/*
 * Checks which handlers ChatMessageActions gives a message bubble and what happens when they run.
 * The first tests build bubble params from a message and a row context and compare the result with
 * a table or with single fields. The later ones call a handler, or send from the composer, and
 * then look at the three places where an effect can show: the providers in the container, the
 * requests the fake backend received, and the widgets under the navigator. Tests that reach the
 * server open the conversation and register the backend's answers before they act.
 */
#include "chat_actions_fixture.h"

#include "common_widget/dialogs/common_confirm_dialog.h"
#include "features/call/presentation/direct_chat_peer_providers.h"
#include "features/chat/presentation/chat_shell_providers.h"
#include "features/conversation/presentation/chat/providers/chat_page_providers.h"
#include "features/conversation/presentation/chat/providers/message_selection_notifier.h"
#include "features/conversation/presentation/chat/widgets/buzz_recipient_picker.h"
#include "features/member/presentation/conversation_member_providers.h"

#include <QPushButton>

#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

namespace {

// The handlers a bubble received, in one fixed order.
QStringList handlerNames(const ChatReportMessageBubble::Params& p) {
    // Each callback converts to true when it is set. The last entry is no callback: "slot" stands
    // for a selection value being present. The order of this table is the order in which the
    // expected strings below must list their words.
    const std::pair<const char*, bool> all[] = {
        {"longPress", bool(p.onLongPress)},
        {"react", bool(p.onReact)},
        {"quickTick", bool(p.onQuickTick)},
        {"showReactors", bool(p.onShowReactors)},
        {"quoteTap", bool(p.onReplyQuoteTap)},
        {"seeMore", bool(p.onSeeMore)},
        {"reply", bool(p.onReply)},
        {"pickReaction", bool(p.onPickReaction)},
        {"edit", bool(p.onEdit)},
        {"forward", bool(p.onForward)},
        {"delete", bool(p.onDelete)},
        {"pin", bool(p.onTogglePin)},
        {"buzz", bool(p.onBuzz)},
        {"select", bool(p.onSelect)},
        {"translate", bool(p.onTranslate)},
        {"language", bool(p.onChangeTranslationLanguage)},
        {"retry", bool(p.onRetry)},
        {"slot", p.selection.has_value()},
    };
    QStringList names;
    for (const auto& [name, given] : all) {
        if (given) {
            names << QLatin1String(name);
        }
    }
    return names;
}

// One row of the handler table. The message is a function, so it is built when its row runs, and
// the context function edits a fresh copy of the fixture's row context. The expected text is the
// output of handlerNames() joined by single spaces, so a word out of order fails just like a
// missing one.
struct HandlerCase {
    const char* name;
    std::function<ChatMessage()> message;
    std::function<void(ChatBubbleRowContext&)> context;
    int windowWidth;
    QString expected;
};

// Unlike the fixture's message(), this leaves the sender name and both times unset, and the status
// is delivered unless the caller says otherwise.
ChatMessage msg(const QString& id, bool own, MessageStatus status = MessageStatus::delivered,
                const QString& content = QStringLiteral("Hello there")) {
    ChatMessage m;
    m.id = id;
    m.conversationId = QStringLiteral("c1");
    m.senderId = own ? QStringLiteral("u1") : QStringLiteral("peer");
    m.content = content;
    m.isMe = own;
    m.status = status;
    return m;
}

// For rows that need the row context exactly as rowContext() returns it.
const auto plain = [](ChatBubbleRowContext&) {};

} // namespace

TEST_F(ChatActionsTest, EachMessageKindGetsTheHandlersItsConditionsAllow) {
    // Read the rows against the first two. A message from someone else gets quickTick and
    // pickReaction, an own one gets edit, delete and buzz instead. An own message still being sent
    // loses buzz, select and the two translation handlers, and a failed one keeps just delete and
    // retry. The voice clip row sets no message type, so its text alone is what costs it the
    // translation handlers.
    const HandlerCase cases[] = {
        {"others sent", [] { return msg("m1", false); }, plain, 1280,
         "react quickTick reply pickReaction forward pin select translate language"},
        {"own sent", [] { return msg("m1", true, MessageStatus::sent); }, plain, 1280,
         "react reply edit forward delete pin buzz select translate language"},
        {"own still sending", [] { return msg("temp_1", true, MessageStatus::sending); }, plain,
         1280, "react reply edit forward delete pin"},
        {"own failed unsent", [] { return msg("temp_2", true, MessageStatus::failed); }, plain,
         1280, "delete retry"},
        {"own deleted",
         [] {
             // With the content empty and isDeleted set, select, translate and language drop out
             // of the own sent set, while reply, pin, buzz and even edit stay.
             ChatMessage m = msg("m2", true, MessageStatus::sent, QString());
             m.isDeleted = true;
             return m;
         },
         plain, 1280, "react reply edit forward delete pin buzz"},
        {"system event",
         [] {
             // Compared with an ordinary message from someone else, a system event loses select
             // and nothing more.
             ChatMessage m = msg("m3", false);
             m.messageType = MessageType::system;
             return m;
         },
         plain, 1280, "react quickTick reply pickReaction forward pin translate language"},
        {"own image without caption",
         [] {
             // Two spaces count as no caption: there is no text to edit or translate, so edit,
             // translate and language are missing, but the image can still be selected.
             ChatMessage m = msg("m4", true, MessageStatus::sent, QStringLiteral("  "));
             m.messageType = MessageType::image;
             return m;
         },
         plain, 1280, "react reply forward delete pin buzz select"},
        {"own image with caption",
         [] {
             // Real caption text brings edit, translate and language back, which makes the set
             // equal to that of an own text message.
             ChatMessage m = msg("m5", true, MessageStatus::sent, QStringLiteral("Look"));
             m.messageType = MessageType::image;
             return m;
         },
         plain, 1280, "react reply edit forward delete pin buzz select translate language"},
        {"voice clip", [] { return msg("m6", false, {}, QStringLiteral("🎤 Voice message")); },
         plain, 1280, "react quickTick reply pickReaction forward pin select"},
        {"confidential conversation", [] { return msg("m1", false); },
         [](ChatBubbleRowContext& c) {
             // The two flags act differently. Without allowsForward the forward handler
             // disappears, whereas allowsCopy removes no handler and shows up just in the
             // allowCopy field compared in the loop below.
             c.allowsCopy = false;
             c.allowsForward = false;
         },
         1280, "react quickTick reply pickReaction pin select translate language"},
        {"direct chat, own sent", [] { return msg("m1", true, MessageStatus::read); },
         [](ChatBubbleRowContext& c) { c.isDirectChat = true; }, 1280,
         "react reply edit forward delete pin buzz select translate language"},
        {"reacted, quoting, long",
         [] {
             // Each of the three fields adds one handler: a non-empty reaction list adds
             // showReactors, even with a blank reaction in it, replyTo adds quoteTap and seeMore
             // adds the handler of the same name.
             ChatMessage m = msg("m7", false);
             m.reactions = {MessageReaction{}};
             m.replyTo = std::make_shared<const ChatMessage>(msg("m0", true));
             m.seeMore = true;
             return m;
         },
         plain, 1280,
         "react quickTick showReactors quoteTap seeMore reply pickReaction forward pin select "
         "translate language"},
        {"narrow window", [] { return msg("m1", false); }, plain, 700,
         "longPress react quickTick reply pickReaction forward pin select translate language"},
        {"narrow window while selecting", [] { return msg("m1", false); },
         [](ChatBubbleRowContext& c) {
             // While a selection is active the narrow window gives no longPress, and the bubble
             // gets a selection slot. The id is put in selectedIds because the loop expects each
             // slot it meets to be selected. The last row also selects, but its temp_ id gets no
             // slot.
             c.selectionActive = true;
             c.selectedIds = {QStringLiteral("m1")};
         },
         700, "react quickTick reply pickReaction forward pin select translate language slot"},
        {"selecting, temporary row gets no slot",
         [] { return msg("temp_3", true, MessageStatus::sending); },
         [](ChatBubbleRowContext& c) { c.selectionActive = true; }, 1280,
         "react reply edit forward delete pin"},
    };
    for (const HandlerCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The rows share one window, so the width is set for each of them. Otherwise the 1280 row
        // at the end would inherit the 700 of the rows before it.
        setWindowWidth(c.windowWidth);
        ChatBubbleRowContext context = rowContext();
        c.context(context);
        const ChatReportMessageBubble::Params params =
            actions->bubbleParamsFor(c.message(), true, context);
        // Comparing one joined string checks presence, absence and order together, and a failure
        // prints both lists as readable text.
        EXPECT_EQ(handlerNames(params).join(' ').toStdString(), c.expected.toStdString());
        EXPECT_EQ(params.showForward, context.allowsForward);
        EXPECT_EQ(params.allowCopy, context.allowsCopy);
        if (params.selection) {
            EXPECT_TRUE(params.selection->isSelected);
        }
    }
}

// The reaction carries the id that rowContext() names as the viewer, so it must appear in
// myReactions as well as in the counts. The highlight comes from the message id being listed in
// highlightedIds, and the false passed to bubbleParamsFor() comes back as showAvatar.
TEST_F(ChatActionsTest, TheQuickTickAndTheBuzzOutlineFollowTheViewerAndTheBuzzState) {
    ChatMessage reacted = msg("m1", false);
    MessageReaction tick;
    tick.userId = QStringLiteral("u1");
    tick.type = QStringLiteral("✅");
    reacted.reactions = {tick};
    ChatBubbleRowContext context = rowContext();
    context.highlightedIds = {QStringLiteral("m1")};
    const ChatReportMessageBubble::Params params =
        actions->bubbleParamsFor(reacted, false, context);
    EXPECT_TRUE(params.isHighlighted);
    EXPECT_FALSE(params.showAvatar);
    EXPECT_TRUE(params.myReactions.contains(QStringLiteral("✅")));
    // An assertion that stops the test, because first() on an empty list is not allowed.
    ASSERT_EQ(params.reactionCounts.size(), 1);
    EXPECT_EQ(params.reactionCounts.first().second, 1);
}

TEST_F(ChatActionsTest, AQuoteTapRevealsTheQuotedMessage) {
    ChatMessage quoting = msg("m7", false);
    quoting.replyTo = std::make_shared<const ChatMessage>(msg("m2", true));
    // The host must be asked for m2, the quoted message, and not for m7, the bubble that was
    // tapped.
    actions->bubbleParamsFor(quoting, true, rowContext()).onReplyQuoteTap();
    EXPECT_EQ(host.scrolledTo, QStringList{"m2"});
}

// Each reply, the same message again too, hands the caret to the composer.
TEST_F(ChatActionsTest, ReplyingSetsTheTargetAndFocusesTheComposer) {
    const ChatMessage target = msg("m2", false);
    const ChatReportMessageBubble::Params params =
        actions->bubbleParamsFor(target, true, rowContext());
    // The provider ends up with the whole message, not just its id, as the comparison with the
    // target shows. It is read under the slug "team", which matches the slug of the row context.
    params.onReply();
    EXPECT_EQ(container->read(replyToMessageProvider("team")).state(),
              std::optional<ChatMessage>(target));
    EXPECT_EQ(host.composerFocused, 1);
    params.onReply();
    EXPECT_EQ(host.composerFocused, 2);
}

TEST_F(ChatActionsTest, SavingAnEditSendsTheEditAndClosesTheBanner) {
    openSettled("team", QJsonArray{chatRow("m1", 1, true), chatRow("m2", 2)});
    h.backend.onJson("POST", "/message/m1/edit", 200,
                     QJsonObject{{"data", chatRow("m1", 1, true)}});
    // An edit and a reply target are open at the same time, so the test shows which of them a
    // plain text send uses. The edit wins: the request goes to the edit address of m1, nothing
    // goes to /message/send, and the edit is cleared.
    container->read(editingMessageProvider).set(msg("m1", true, MessageStatus::sent));
    container->read(replyToMessageProvider("team")).set(msg("m2", false));

    actions->onComposerSend({.text = QStringLiteral("Edited text")});
    ASSERT_TRUE(until([&] { return requests("/message/m1/edit") == 1; }));
    EXPECT_EQ(requests("/message/send"), 0);
    EXPECT_FALSE(container->read(editingMessageProvider).state().has_value());
    // The reply target waits for the next new message.
    EXPECT_TRUE(container->read(replyToMessageProvider("team")).state().has_value());
}

TEST_F(ChatActionsTest, AnAttachmentWhileEditingGoesOutAsANewReplyAndKeepsTheEdit) {
    MessageNotifier& n = openSettled("team", QJsonArray{chatRow("m1", 1, true), chatRow("m2", 2)});
    // The send is held unanswered, so the checks below see the state between sending and the
    // server's reply.
    hold("POST", "/message/send");
    const ChatMessage editing = msg("m1", true, MessageStatus::sent);
    container->read(editingMessageProvider).set(editing);
    container->read(replyToMessageProvider("team")).set(msg("m2", false));

    // The upload id and the image type make this a new message although an edit is open. It uses
    // up the reply target, m2, and leaves the edit as it was, the reverse of a text send.
    actions->onComposerSend({.text = QStringLiteral("Caption"),
                             .messageType = MessageType::image,
                             .uploadIds = {QStringLiteral("up1")}});
    ASSERT_TRUE(until([&] { return heldCount() == 1; }));
    const QJsonObject body =
        QJsonDocument::fromJson(h.backend.requestsTo("/message/send").first().body).object();
    EXPECT_EQ(body.value("reply_to_id").toString(), "m2");
    EXPECT_EQ(body.value("upload_ids").toArray(), QJsonArray{"up1"});
    EXPECT_EQ(requests("/message/m1/edit"), 0);
    EXPECT_EQ(container->read(editingMessageProvider).state(), std::optional<ChatMessage>(editing));
    EXPECT_FALSE(container->read(replyToMessageProvider("team")).state().has_value());
    // The optimistic row is on screen while the server has not answered.
    EXPECT_TRUE(std::any_of(n.state().messages.begin(), n.state().messages.end(),
                            [](const ChatMessage& m) { return m.id.startsWith("temp_"); }));
}

TEST_F(ChatActionsTest, DeleteAsksFirstAndClosesTheEditOfThatMessage) {
    openSettled("team", QJsonArray{chatRow("m1", 1, true), chatRow("m2", 2)});
    h.backend.onJson("DELETE", "/message/m1", 200, QJsonObject{{"status", "ok"}});
    container->read(editingMessageProvider).set(msg("m1", true, MessageStatus::sent));
    // The same params serve both rounds, so the test also shows that a cancelled question does not
    // stop the handler from asking again.
    const ChatReportMessageBubble::Params params =
        actions->bubbleParamsFor(msg("m1", true, MessageStatus::sent), true, rowContext());

    // Cancelled: nothing goes out and the edit stays.
    params.onDelete();
    ASSERT_TRUE(answerConfirm(false));
    EXPECT_EQ(requests("/message/m1"), 0);
    EXPECT_TRUE(container->read(editingMessageProvider).state().has_value());

    params.onDelete();
    ASSERT_TRUE(answerConfirm(true));
    // The toast is what the test waits for, so the request count and the edit are read after the
    // delete has been answered.
    ASSERT_TRUE(until([&] { return toasts.texts().contains("Message deleted"); }));
    EXPECT_EQ(requests("/message/m1"), 1);
    EXPECT_FALSE(container->read(editingMessageProvider).state().has_value());
}

TEST_F(ChatActionsTest, DiscardingAFailedSendAsksNothingAndCallsNoServer) {
    // The outbox entry is written before the conversation opens, and the notifier then lists it as
    // a failed message.
    seedOutbox("team", "temp_9", "Lost", 3);
    MessageNotifier& n = openSettled("team", QJsonArray{chatRow("m1", 1, true)});
    ASSERT_TRUE(until([&] { return n.state().containsMessage("temp_9"); }));
    const std::optional<ChatMessage> failed = n.state().messageById("temp_9");
    ASSERT_TRUE(failed && failed->status == MessageStatus::failed);
    // Opening the conversation may already have made requests. Forgetting them makes the empty
    // list at the end speak for the discard alone.
    h.backend.clearRequests();

    actions->bubbleParamsFor(*failed, true, rowContext()).onDelete();
    // Checked without waiting: the row has to be gone by the time onDelete() returns.
    EXPECT_FALSE(n.state().containsMessage("temp_9"));
    // Gives a queued dialog or request its chance to turn up before the test claims that there is
    // none.
    drainEvents();
    EXPECT_EQ(navigator->findChild<CommonConfirmDialog*>(), nullptr);
    EXPECT_TRUE(h.backend.requests().isEmpty());
}

TEST_F(ChatActionsTest, ABuzzGoesStraightToAKnownPeerAndThroughThePickerOtherwise) {
    openSettled("team", QJsonArray{chatRow("m1", 1, true)});
    // Two addresses answer with the same two people. Since u1 is the viewer, u2 is the one left as
    // the peer of a direct chat.
    h.backend.on("GET", "/conversation/team/mentionable-users", [](const FakeHttpRequest&) {
        return FakeHttpReply::json(
            200, QJsonObject{{"data", QJsonArray{QJsonObject{{"id", "u1"}, {"name", "Aye"}},
                                                 QJsonObject{{"id", "u2"}, {"name", "Bo"}}}}});
    });
    h.backend.onJson("GET", "/conversation/team/members", 200,
                     QJsonObject{{"data", QJsonArray{QJsonObject{{"id", "u1"}, {"name", "Aye"}},
                                                     QJsonObject{{"id", "u2"}, {"name", "Bo"}}}}});
    h.backend.onJson("POST", "/message/m1/buzz", 200,
                     QJsonObject{{"data", QJsonObject{{"message_id", "m1"}}}});
    // The chat header keeps the members loaded.
    ProviderSubscription members =
        container->listen(conversationMembersProvider(ConversationMembersKey{"team", std::nullopt}),
                          [](const auto&) {});
    // The peer id has a value once the members have arrived. The buzz must not start earlier,
    // because this half of the test is about a peer who is already known.
    ASSERT_TRUE(
        until([&] { return container->read(directChatPeerIdProvider("team")).has_value(); }));

    ChatBubbleRowContext direct = rowContext();
    direct.isDirectChat = true;
    const ChatMessage own = msg("m1", true, MessageStatus::sent);
    actions->bubbleParamsFor(own, true, direct).onBuzz(QPoint(400, 300));
    ASSERT_TRUE(until([&] { return toasts.texts().contains("Buzz sent"); }));
    const QJsonObject body =
        QJsonDocument::fromJson(h.backend.requestsTo("/message/m1/buzz").first().body).object();
    // The recipient was filled in without a question: the request names u2, and no picker panel
    // exists.
    EXPECT_EQ(body.value("user_ids").toArray(), QJsonArray{"u2"});
    EXPECT_EQ(navigator->findChild<BuzzRecipientPanel*>(), nullptr);

    // A group conversation asks whom to buzz, next to the point.
    actions->bubbleParamsFor(own, true, rowContext()).onBuzz(QPoint(400, 300));
    BuzzRecipientPanel* panel = waitForShown<BuzzRecipientPanel>();
    ASSERT_NE(panel, nullptr);
    // The anchored width shows that the panel took its form beside a point. Its button stays off
    // because no recipient has been chosen yet.
    EXPECT_EQ(panel->width(), BuzzRecipientPanel::kAnchoredWidth);
    EXPECT_FALSE(panel->buzzButton()->isEnabled());
}
