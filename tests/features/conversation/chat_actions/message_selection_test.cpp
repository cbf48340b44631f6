/*
 * Exercises picking several chat messages, from the notifier that holds the picked ids up to the
 * bar and the copy and delete actions. The first test drives the notifier alone in a bare
 * container; the others use a fixture in which notifier, actions object and bar meet in the "team"
 * entry of one container. A typical test loads a list, changes the selection through the notifier,
 * acts through the bar or the actions object, then reads the clipboard, the toasts or the recorded
 * requests. Two derived fixtures each change one condition: the permission policy, or the
 * backend's answer to a translation.
 */
#include "chat_actions_fixture.h"

#include "common_widget/app_loading_indicator.h"
#include "features/conversation/presentation/chat/providers/chat_page_providers.h"
#include "features/conversation/presentation/chat/providers/message_selection_notifier.h"
#include "features/conversation/presentation/chat/widgets/chat_selection_actions.h"
#include "features/conversation/presentation/chat/widgets/message_selection_action_bar.h"
#include "features/conversation/presentation/providers/confidentiality_providers.h"
#include "features/translate/presentation/offered/text_translation_notifier.h"
#include "features/translate/presentation/translate_providers.h"

#include <QApplication>
#include <QClipboard>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

#include <gtest/gtest.h>

TEST(MessageSelectionNotifier, FollowsItsStateRules) {
    ProviderContainer container;
    MessageSelectionNotifier& s = container.read(messageSelectionProvider("team"));
    ProviderSubscription keep = container.listen(messageSelectionProvider("team"), [](auto&) {});
    int changes = 0;
    ProviderSubscription count =
        container.listen(messageSelectionProvider("team"), [&](auto&) { ++changes; });

    s.clear();       // already empty: nobody is told
    s.setBusy(true); // not active: ignored
    // Zero also shows that subscribing does not itself call the listener.
    EXPECT_EQ(changes, 0);

    s.start("m1");
    s.toggle("m2");
    s.toggle("m3");
    EXPECT_EQ(s.state().ids, (QList<QString>{"m1", "m2", "m3"}));
    // With the flag set, taking m2 out leaves m1 and m3; taking m1 out later leaves m3, so the
    // selection stays active until that last id goes.
    s.setBusy(true);
    s.toggle("m2");
    EXPECT_TRUE(s.state().isBusy) << "a toggle keeps the busy flag";
    s.setBusy(false);
    s.toggle("m1");
    EXPECT_TRUE(s.state().isActive);
    s.toggle("m3"); // the last one ends the selection
    // Comparing with a default-made state, not just isActive, also catches leftover ids or a
    // leftover busy flag.
    EXPECT_EQ(s.state(), MessageSelectionState{});

    s.start("m4");
    s.start("m5"); // a new start replaces the selection
    EXPECT_EQ(s.state().ids, QList<QString>{"m5"});
}

// Adds the selection actions and their bar to the chat actions fixture. Tests change the state
// directly through state() and check that the actions and the bar follow it.
class ChatSelectionTest : public ChatActionsTest {
protected:
    void SetUp() override {
        ChatActionsTest::SetUp();
        // This dereferences container, so the base set-up has to run first.
        selection = std::make_unique<ChatSelectionActions>(*container, host);
        keepSelection = container->listen(messageSelectionProvider("team"), [](auto&) {});
    }
    void TearDown() override {
        // Clearing the QPointer only forgets the bar and does not delete it. The actions object
        // was built on *container, so it goes before the base tear-down.
        bar.clear();
        selection.reset();
        ChatActionsTest::TearDown();
    }

    // Returns the notifier, not its value, which is why tests write state().state() to read ids,
    // isActive and isBusy.
    MessageSelectionNotifier& state() { return container->read(messageSelectionProvider("team")); }
    // Opens "team" with m1 (own), m2 (another member's), m3 (own, no readable text), m4 (own).
    void openFour() {
        QJsonObject empty = chatRow("m3", 3, true);
        // Blanks rather than no characters, so m3 counts as unreadable only if whitespace is
        // ignored.
        empty.insert("message", "  ");
        openSettled("team", QJsonArray{chatRow("m1", 1, true), chatRow("m2", 2), empty,
                                       chatRow("m4", 4, true)});
    }
    MessageSelectionActionBar* showBar() {
        // The cast is unchecked at run time: it holds only while buildSelectionBar makes a
        // MessageSelectionActionBar.
        bar = static_cast<MessageSelectionActionBar*>(selection->buildSelectionBar(host.page));
        return bar;
    }

    std::unique_ptr<ChatSelectionActions> selection;
    ProviderSubscription keepSelection;
    // Does not own the bar; it turns null if the widget is destroyed first.
    QPointer<MessageSelectionActionBar> bar;
};

TEST_F(ChatSelectionTest, StartingASelectionClosesTheEdit) {
    container->read(editingMessageProvider).set(message("m1", true, MessageStatus::sent));
    // This is the start of the actions object, not the notifier's: it has to end the open edit of
    // m1 and also put m2 into the shared state.
    selection->start("m2");
    EXPECT_FALSE(container->read(editingMessageProvider).state().has_value());
    EXPECT_EQ(state().state().ids, QList<QString>{"m2"});
}

TEST_F(ChatSelectionTest, CopyJoinsTheReadableTextsInListOrderAndEndsTheSelection) {
    openFour();
    // A known text makes it visible if a copy writes to the clipboard when it should not.
    QApplication::clipboard()->setText("before");
    // Only the empty text: nothing is copied and the selection stays.
    state().start("m3");
    selection->copySelectedMessages();
    EXPECT_EQ(QApplication::clipboard()->text(), "before");
    EXPECT_TRUE(state().state().isActive);

    state().toggle("m4");
    state().toggle("m1");
    state().toggle("gone"); // no longer in the list: not copied
    // Picked in the order m3, m4, m1, gone. The result follows the list instead, so m1 comes
    // before m4, and the blank m3 leaves no empty line between them.
    selection->copySelectedMessages();
    EXPECT_EQ(QApplication::clipboard()->text(), "Text m1\nText m4");
    EXPECT_FALSE(state().state().isActive);
    // Exactly one toast in the whole test, so the earlier attempt with m3 alone showed none.
    EXPECT_EQ(toasts.texts(), QStringList{"Message copied"});
}

TEST_F(ChatSelectionTest, TheBarCountsOffersAndFollowsTheSelection) {
    openFour();
    state().start("m2");
    // The bar is built once; the later checks read the same object, so its label and buttons must
    // update themselves when the state changes.
    MessageSelectionActionBar* shown = showBar();
    EXPECT_EQ(shown->countLabel()->text(), "1 selected");
    EXPECT_FALSE(shown->deleteButton()->isEnabled()) << "nothing of the viewer's is selected";
    EXPECT_TRUE(shown->copyButton()->isEnabled());
    EXPECT_TRUE(shown->forwardButton()->isEnabled());

    state().toggle("m3");
    state().toggle("temp_x"); // not selectable: not counted
    EXPECT_EQ(shown->countLabel()->text(), "2 selected");
    // One own message, m3, is enough to enable deletion, although m2 belongs to somebody else.
    EXPECT_TRUE(shown->deleteButton()->isEnabled());

    shown->closeButton()->click();
    EXPECT_FALSE(state().state().isActive);
}

TEST_F(ChatSelectionTest, DeleteKeepsOnlyOwnMessagesAndTheSelectionAfterAPartialFailure) {
    openFour();
    // The edit is open on m4, which is picked for deletion but missing from the backend's answer.
    // The edit must be gone at the end all the same.
    container->read(editingMessageProvider).set(message("m4", true, MessageStatus::sent));
    // Holding the request keeps the deletion unfinished, which gives the test time to look at the
    // busy state.
    hold("POST", "/message/delete-bulk");
    state().start("m1");
    state().toggle("m2");
    state().toggle("m4");
    MessageSelectionActionBar* shown = showBar();

    shown->deleteButton()->click();
    ASSERT_TRUE(answerConfirm(true));
    ASSERT_TRUE(until([&] { return heldCount() == 1; }));
    const QJsonObject body =
        QJsonDocument::fromJson(h.backend.requestsTo("/message/delete-bulk").first().body).object();
    // m2 is another member's message, so it is left out of the request even though it was
    // selected.
    EXPECT_EQ(body.value("message_ids").toArray(), (QJsonArray{"m1", "m4"}));

    // While it runs the bar cannot be closed and shows progress in place of its actions.
    EXPECT_TRUE(state().state().isBusy);
    EXPECT_FALSE(shown->closeButton()->isEnabled());
    EXPECT_FALSE(shown->busyIndicator()->isHidden());
    EXPECT_TRUE(shown->deleteButton()->isHidden());
    // In Qt, click() does nothing on a disabled button, so the selection must survive this.
    shown->closeButton()->click();
    EXPECT_TRUE(state().state().isActive);

    // The status is 200, yet only m1 is listed. Success is judged by comparing deleted_ids with
    // the ids sent, not by the status alone.
    release(0, 200, QJsonObject{{"deleted_ids", QJsonArray{"m1"}}});
    ASSERT_TRUE(until([&] { return !state().state().isBusy; }));
    EXPECT_TRUE(state().state().isActive) << "m4 was not deleted: the user may try again";
    EXPECT_FALSE(container->read(editingMessageProvider).state().has_value());
    EXPECT_FALSE(toasts.texts().contains("Message deleted"));
}

TEST_F(ChatSelectionTest, AFullDeleteEndsTheSelection) {
    openFour();
    h.backend.onJson("POST", "/message/delete-bulk", 200,
                     QJsonObject{{"deleted_ids", QJsonArray{"m1"}}});
    state().start("m1");
    // Called directly, without a bar. The coroutine waits at the confirmation, so its task is kept
    // in a variable while the next line answers.
    QCoro::Task<void> deleting = selection->deleteSelectedMessages();
    ASSERT_TRUE(answerConfirm(true));
    // The wait ends on the toast and the next check does not wait again, so the selection must
    // have ended by then.
    ASSERT_TRUE(until([&] { return toasts.texts().contains("Message deleted"); }));
    EXPECT_FALSE(state().state().isActive);
}

class ConfidentialSelectionTest : public ChatSelectionTest {
protected:
    void SetUp() override {
        // Added before the base set-up so that the override is in place when that runs. A
        // default-made policy permits neither copying nor forwarding, as the test below shows.
        extraOverrides.push_back(conversationPermissionPolicyProvider.overrideWith(
            [](Ref&, const QString&) { return ConversationPermissionPolicy{}; }));
        ChatSelectionTest::SetUp();
    }
};

TEST_F(ConfidentialSelectionTest, TheBarOffersNeitherCopyNorForward) {
    openFour();
    state().start("m1");
    MessageSelectionActionBar* shown = showBar();
    // Deleting an own message does not depend on the permissions that block the other two actions.
    EXPECT_TRUE(shown->deleteButton()->isEnabled());
    EXPECT_FALSE(shown->copyButton()->isEnabled());
    EXPECT_FALSE(shown->forwardButton()->isEnabled());
}

// The backend answers a translation with the text in capitals.
class TranslatedSelectionTest : public ChatSelectionTest {
protected:
    void SetUp() override {
        ChatSelectionTest::SetUp();
        // Capitals keep translation and source apart: "Text m1" comes back as "TEXT M1". The
        // locale is echoed from the request.
        h.backend.on("POST", "/message/translate", [](const FakeHttpRequest& request) {
            const QJsonObject asked = request.jsonObject();
            return FakeHttpReply::json(
                200, QJsonObject{{"message", asked.value("message").toString().toUpper()},
                                 {"locale", asked.value("locale")}});
        });
    }
};

TEST_F(TranslatedSelectionTest, CopyTakesTheTranslationTheBubbleShows) {
    openFour();
    TextTranslationNotifier& translations = container->read(textTranslationProvider);
    const ChatMessage m1 = *container->read(messageListProvider("team")).state().messageById("m1");
    // Uses the callback handed to the bubble, so the translation starts the way it does from the
    // page.
    actions->bubbleParamsFor(m1, true, rowContext()).onTranslate();
    ASSERT_TRUE(until([&] { return translations.state().entries.contains("m1"); }));
    EXPECT_EQ(h.backend.requestsTo("/message/translate").first().jsonObject(),
              (QJsonObject{{"message", "Text m1"}, {"locale", "en"}}))
        << "the first translation is English";

    state().start("m4");
    state().toggle("m1");
    // Only m1 has a translation; m4 falls back to its own text. m1 still comes first, although m4
    // was picked first.
    selection->copySelectedMessages();
    EXPECT_EQ(QApplication::clipboard()->text(), "TEXT M1\nText m4");

    // Back to the source text: that is what shows, so that is what is copied.
    translations.toggleOriginal("m1");
    // The copy above ended the selection, so a new one is needed.
    state().start("m1");
    selection->copySelectedMessages();
    EXPECT_EQ(QApplication::clipboard()->text(), "Text m1");
}
