/*
 * Drives the personal chat view as a user would and checks what it shows, with real notifiers and
 * a real repository running over a fake HTTP backend. A test opens the view in a navigator window,
 * sends a question or loads a session through the notifier the view shares, and then plays the
 * server by writing events to the held reply. State flows from the backend through the repository
 * and notifier into widgets, so checks wait for the state and then drain events before they look
 * at the view. Time is fake too: an answer types out as the test advances the clock.
 */
#include "ask_fixture.h"

#include "common_widget/rich_text/rich_text_controller.h"
#include "features/ai_api/data/datasources/ai_api_service.h"
#include "features/ai_api/presentation/ai_api_providers.h"
#include "features/ask/data/datasources/llm_local_data_source.h"
#include "features/ask/data/repositories/llm_repository_impl.h"
#include "features/ask/presentation/pages/ask_page_resources.h"
#include "features/ask/presentation/pages/llm_session_actions.h"
#include "features/ask/presentation/providers/llm_chat_providers.h"
#include "features/ask/presentation/providers/llm_message_notifier.h"
#include "features/ask/presentation/widgets/ask_chat_parts.h"
#include "features/ask/presentation/widgets/ask_message_bubble.h"
#include "features/ask/presentation/widgets/llm_chat_view.h"
#include "features/ask/presentation/widgets/streaming_text.h"
#include "features/conversation/presentation/offered/input_attachment_policy.h"
#include "features/conversation/presentation/offered/message_input_widget.h"
#include "features/conversation/presentation/offered/message_input_widget_mobile.h"
#include "features/conversation/presentation/widgets/composer/mention_text_field.h"
#include "framework/navigation/navigator.h"
#include "l10n/app_localizations_scope.h"
#include "recording_toasts.h"
#include "shared/theme/theme_controller.h"
#include "shared/toast/app_toast.h"

#include <QTest>
#include <QVBoxLayout>

using ask::LlmChatView;

// The personal chat view of provider "chatgpt" (configuration "cfg") over the fake backend.
class LlmChatViewTest : public AskTest {
protected:
    void SetUp() override {
        Navigator::setAnimationsEnabled(false);
        AppToast::setOverlayService(&toasts);
        AppToast::setTimeSource(&h.time);
        // Both override lambdas run when their provider is read, not here. That is why they may
        // capture repo and api while repo is still null; the first read has to come after this
        // method has filled it.
        extraOverrides.push_back(ask::llmRepositoryProvider.overrideWith(
            [this](Ref&) -> std::shared_ptr<ask::LlmRepository> { return repo; }));
        extraOverrides.push_back(aiApiServiceProvider.overrideWith(
            [this](Ref&) { return std::make_shared<AiApiService>(*api); }));
        // The base set-up sits between the two halves: the overrides are queued before it, and the
        // repository made after it needs db and api.
        AskTest::SetUp();
        repo = std::make_shared<ask::LlmRepositoryImpl>(
            std::make_shared<AiApiService>(*api),
            std::make_shared<ask::LlmLocalDataSource>(db->cachedLlmSessionsDao(),
                                                      db->cachedLlmMessagesDao()),
            h.time);
        // Reads config on each request rather than copying it now, so a test may replace the
        // configuration as long as it does so before the providers are first read.
        h.backend.on("GET", "/llm/configs", [this](const FakeHttpRequest&) {
            return FakeHttpReply::json(200, QJsonObject{{"data", QJsonArray{config}}});
        });
        // The reply to a question stays open as an event stream. The test keeps its responder and
        // decides when each piece of the answer, its end or a broken connection arrives.
        h.backend.onDeferred("POST", "/llm/ask",
                             [this](const FakeHttpRequest&, FakeHttpResponder* r) {
                                 responder = r;
                                 r->beginEventStream();
                             });
    }
    // The window goes first because its view holds references to the container. The toast service
    // and time source are set through static calls with pointers into this fixture, so they are
    // cleared before the fixture dies and the next test starts.
    void TearDown() override {
        navigator.reset();
        AskTest::TearDown();
        AppToast::setOverlayService(nullptr);
        AppToast::setTimeSource(nullptr);
    }
    // `placedLater`: the view is made without a parent and then laid out in the page.
    LlmChatView& open(bool placedLater = false) {
        // The window starts at 1280 wide, which gets the desktop composer; at 900 the mobile one
        // is used.
        navigator = std::make_unique<Navigator>();
        navigator->resize(1280, 800);
        auto* page = new QWidget;
        navigator->setHome(page);
        new AppLocalizationsScope(navigator.get());
        resources = new ask::AskPageResources(*container, page);
        // Reading the provider starts the configuration request. The view is made once "chatgpt"
        // resolves to "cfg", as without a configuration it would show the empty chat. EXPECT is
        // used here since ASSERT cannot return from a function that has a result.
        container->read(aiProvidersProvider);
        EXPECT_TRUE(until([&] {
            return ask::LlmSessionActions::resolveLlmConfigId(*container, "chatgpt") ==
                   QStringLiteral("cfg");
        }));
        // Adding the view to the layout gives it the page as parent, so the page owns it in both
        // branches and a test must not delete it.
        if (placedLater) {
            view = new LlmChatView(*container, *resources, "chatgpt", new RichTextController(page));
            (new QVBoxLayout(page))->addWidget(view);
        } else {
            view = new LlmChatView(*container, *resources, "chatgpt", new RichTextController(page),
                                   page);
            view->resize(1000, 760);
        }
        navigator->show();
        drainEvents();
        return *view;
    }
    // The same container serves the view, so what a test does through this notifier shows up in
    // the view.
    ask::LlmMessageNotifier& chat() {
        return container->read(ask::llmMessageListProvider("cfg")).notifier();
    }

    std::shared_ptr<ask::LlmRepositoryImpl> repo;
    RecordingToasts toasts;
    // The vision flag and the file limit end up in the attachment policy: once the session is
    // known, a test expects images to be allowed and at most 4 files.
    QJsonObject config{{"id", "cfg"},
                       {"provider", "chatgpt"},
                       {"api_key", "sk-test-12345"},
                       {"supports_vision", true},
                       {"max_files", 4}};
    std::unique_ptr<Navigator> navigator;
    ask::AskPageResources* resources = nullptr;
    LlmChatView* view = nullptr;
    // Becomes null when the backend destroys the responder, so waits test it before they ask
    // whether the reply has started.
    QPointer<FakeHttpResponder> responder;
};

// The history request for s1 fails the first time and succeeds the second, so the retry button can
// be told apart from a resend: loads goes to 2 while the count of questions stays put.
TEST_F(LlmChatViewTest, RetryAfterAFailedLoadReopensTheSessionAndAsksNothing) {
    LlmChatView& v = open();
    // Something was asked earlier in this chat, so a resend would have had a question.
    chat().sendMessage("Earlier question");
    ASSERT_TRUE(until([&] { return responder && responder->hasStarted(); }));
    // A "done" without text and without an earlier delta is enough to end sending, which leaves
    // the chat idle before the session is opened.
    responder->writeEvent(R"({"message":{"id":"a1","session_id":"s0"}})", "done");
    ASSERT_TRUE(until([&] { return !chat().state().isSending; }));
    // Taken as a baseline because the earlier question already counts as a request.
    const int asked = requests("/llm/ask");

    int loads = 0;
    h.backend.on("GET", "/llm/chat-histories/s1", [&loads](const FakeHttpRequest&) {
        // Counted first: the order in which call arguments are evaluated is unspecified.
        const bool first = ++loads == 1;
        return FakeHttpReply::json(
            first ? 500 : 200,
            first ? QJsonValue(QJsonObject{{"message", "Load failed"}})
                  : QJsonValue(QJsonObject{
                        {"messages",
                         QJsonArray{QJsonObject{{"id", "m1"},
                                                {"session_id", "s1"},
                                                {"role", "assistant"},
                                                {"content", "Loaded"},
                                                {"created_at", "2024-03-01T09:01:00.000Z"}}}}}));
    });
    // The task is kept, not awaited, since the test goes on from the banner the failed load brings
    // up.
    QCoro::Task<void> loading = chat().loadSession("s1", "Title");
    ASSERT_TRUE(until([&] { return v.errorBanner() != nullptr; }));
    QTest::mouseClick(v.errorBanner()->retryButton(), Qt::LeftButton);
    // Waiting for isLoading alone could pass before the retry has begun, as the failed load has
    // already ended; the count of 2 shows that the second request arrived.
    ASSERT_TRUE(until([&] { return loads == 2 && !chat().state().isLoading; }));
    drainEvents();
    EXPECT_EQ(requests("/llm/ask"), asked);
    EXPECT_EQ(chat().state().sessionId, QStringLiteral("s1"));
    EXPECT_FALSE(chat().state().error.has_value());
    EXPECT_EQ(v.errorBanner(), nullptr);
    EXPECT_EQ(askIds(chat().state().messages), QStringList{"m1"});
    EXPECT_EQ(v.body(), LlmChatView::Body::messages);
}

// Follows one new chat through three moments: before the question, while the answer is pending,
// and after the server has named the session. Attachments stay refused through the first two, as
// the chat has no session id yet.
TEST_F(LlmChatViewTest, ANewChatTakesAttachmentsOnlyOnceItsFirstAnswerNamedTheSession) {
    LlmChatView& v = open();
    EXPECT_EQ(v.attachmentPolicy(), InputAttachmentPolicy::nothingAllowed());
    chat().sendMessage("Hello");
    ASSERT_TRUE(until([&] { return responder && responder->hasStarted(); }));
    EXPECT_EQ(v.attachmentPolicy(), InputAttachmentPolicy::nothingAllowed());
    // The "meta" event brings the session id ahead of any answer text, so attachments open up
    // while the answer is still running.
    responder->writeEvent(R"({"session":{"id":"s9","title":"Hello"}})", "meta");
    ASSERT_TRUE(until([&] { return chat().state().sessionId == QStringLiteral("s9"); }));
    drainEvents();
    EXPECT_TRUE(v.attachmentPolicy().allowImages);
    EXPECT_TRUE(v.attachmentPolicy().allowFiles);
    EXPECT_EQ(v.attachmentPolicy().maxFiles, 4);
}

TEST_F(LlmChatViewTest, AProviderWithoutConfigurationShowsTheEmptyChat) {
    // Replaces the configuration before the provider list is read below, so the backend serves a
    // list with a "gemini" entry and none for "chatgpt".
    config = QJsonObject{{"id", "cfg"}, {"provider", "gemini"}, {"api_key", "k"}};
    navigator = std::make_unique<Navigator>();
    auto* page = new QWidget;
    navigator->setHome(page);
    resources = new ask::AskPageResources(*container, page);
    container->read(aiProvidersProvider);
    // Seeing "gemini" resolve proves that the list has arrived. Without this wait the empty chat
    // could merely mean that the configurations were still loading.
    ASSERT_TRUE(until([&] {
        return ask::LlmSessionActions::resolveLlmConfigId(*container, "gemini").has_value();
    }));
    // Made on the stack without a parent, so it is destroyed when the test body ends, ahead of
    // TearDown and of the container it refers to.
    LlmChatView v(*container, *resources, "chatgpt", nullptr);
    EXPECT_EQ(v.body(), LlmChatView::Body::emptyChat);
    EXPECT_EQ(v.composer(), nullptr);
}

TEST_F(LlmChatViewTest, ATypedOutAnswerGrowsInItsOwnBubbleAndIsBuiltOnceMoreWhenDone) {
    LlmChatView& v = open();
    chat().sendMessage("Tell me a story");
    ASSERT_TRUE(until([&] { return responder && responder->hasStarted(); }));
    // The text has 53 characters, too many for the four ticks below to use up, so each of them has
    // something left to add.
    responder->writeEvent(R"({"text":"Once upon a time there was a long answer to type out."})",
                          "delta");
    ASSERT_TRUE(until([&] { return chat().state().streamingMessageId.has_value(); }));
    drainEvents();
    const QString id = *chat().state().streamingMessageId;
    // Bubbles are found by an object name that carries the message id. The guarded pointer turns
    // null if the list deletes the bubble, which is how a rebuilt row would be noticed.
    const QPointer<ask::AskMessageBubble> bubble =
        v.findChild<ask::AskMessageBubble*>(QStringLiteral("askBubble:") + id);
    ASSERT_TRUE(bubble);
    auto* text = bubble->findChild<ask::StreamingText*>();
    ASSERT_NE(text, nullptr);
    const int built = v.messageList()->bubblesBuilt();
    QStringList shown;
    for (int tick = 0; tick < 4; ++tick) {
        // One reveal interval of fake time makes one tick; the drain then lets the new state reach
        // the label before its text is read.
        h.time.advance(ask::LlmMessageNotifier::revealIntervalMs);
        drainEvents();
        shown << text->view()->plainText();
    }
    // Each tick shows more of the answer in the same bubble; no row was built again.
    EXPECT_TRUE(bubble);
    EXPECT_EQ(v.messageList()->bubblesBuilt(), built);
    for (int i = 1; i < shown.size(); ++i) {
        EXPECT_GT(shown[i].size(), shown[i - 1].size()) << shown[i].toStdString();
    }
    EXPECT_EQ(bubble->inputs().message.content, chat().state().messages.last().content);

    // The finished answer settles in the same bubble under the server's id: Markdown without
    // the cursor, with its copy button; its text is not laid out again.
    responder->writeEvent(
        R"({"message":{"id":"a7","content":"Once upon a time there was a long answer to type out.","session_id":"s7"}})",
        "done");
    // The rest of the answer types out on ticks, so the condition itself moves the clock; waiting
    // without that would leave the answer unfinished.
    ASSERT_TRUE(until([&] {
        h.time.advance(ask::LlmMessageNotifier::revealIntervalMs);
        return !chat().state().isSending;
    }));
    drainEvents();
    // The message has changed from its local id to "a7", and the bubble's object name has
    // followed. Finding the old widget under the new name shows that the row was renamed in place.
    auto* finished = v.findChild<ask::AskMessageBubble*>(QStringLiteral("askBubble:a7"));
    ASSERT_NE(finished, nullptr);
    EXPECT_EQ(finished, bubble.data());
    EXPECT_EQ(v.messageList()->bubblesBuilt(), built);
    EXPECT_EQ(finished->contentKind(), ask::AskMessageBubble::ContentKind::markdown);
    EXPECT_NE(finished->copyButton(), nullptr);
    EXPECT_EQ(text->view()->plainText(), "Once upon a time there was a long answer to type out.");
}

// An answer whose connection closed before its end keeps what was shown, but never reads as
// completed: its footer has only the time, and the connection's text is shown.
TEST_F(LlmChatViewTest, AnAnswerCutShortDoesNotReadAsCompleted) {
    LlmChatView& v = open();
    chat().sendMessage("Tell me a story");
    ASSERT_TRUE(until([&] { return responder && responder->hasStarted(); }));
    responder->writeEvent(R"({"text":"Once upon"})", "delta");
    // Ticks until all nine characters are on screen, so nothing is pending when the connection
    // breaks and the kept text is known exactly.
    ASSERT_TRUE(until([&] {
        h.time.advance(ask::LlmMessageNotifier::revealIntervalMs);
        return chat().state().streamingMessageId &&
               chat().state().messages.last().content == "Once upon";
    }));
    drainEvents();
    // Copied now because the streaming id is cleared once the answer ends. With no "done" there is
    // no server id either, so the bubble keeps this local one.
    const QString id = *chat().state().streamingMessageId;
    responder->breakOff();
    ASSERT_TRUE(until([&] { return !chat().state().isSending; }));
    drainEvents();
    auto* cut = v.findChild<ask::AskMessageBubble*>(QStringLiteral("askBubble:") + id);
    ASSERT_NE(cut, nullptr);
    ASSERT_NE(cut->footer(), nullptr);
    EXPECT_FALSE(cut->footer()->text().contains("Completed"))
        << cut->footer()->text().toStdString();
    EXPECT_EQ(cut->contentKind(), ask::AskMessageBubble::ContentKind::markdown);
    EXPECT_EQ(cut->inputs().message.content, "Once upon");
    EXPECT_TRUE(toasts.texts().contains("Please check your internet connection."))
        << toasts.texts().join(" | ").toStdString();
}

// Opening a session from the greeting, then another session: the composer the greeting showed
// waits hidden while each loads and comes back under the messages as the same widget, with
// the opened session's attachments.
TEST_F(LlmChatViewTest, OpeningSessionsKeepsTheComposerHiddenWhileLoading) {
    LlmChatView& v = open();
    ASSERT_EQ(v.body(), LlmChatView::Body::greetingWithComposer);
    // Guarded so that the test can tell a composer that is hidden from one that was deleted and
    // made anew.
    const QPointer<QWidget> composer = v.composer();
    ASSERT_TRUE(composer);
    EXPECT_FALSE(v.attachmentPolicy().allowFiles);

    QPointer<FakeHttpResponder> held;
    // The first pass starts from the greeting and the second from a session already shown, so both
    // ways into the loading state are covered.
    for (const QString& session : {QStringLiteral("s1"), QStringLiteral("s2")}) {
        h.backend.onDeferred("GET", "/llm/chat-histories/" + session,
                             [&held](const FakeHttpRequest&, FakeHttpResponder* r) { held = r; });
        QCoro::Task<void> loading = chat().loadSession(session, "Title");
        ASSERT_TRUE(until([&] { return held != nullptr; })) << session.toStdString();
        drainEvents();
        EXPECT_EQ(v.body(), LlmChatView::Body::loading) << session.toStdString();
        // The view reports no composer while loading, although the widget itself still exists and
        // is hidden.
        EXPECT_EQ(v.composer(), nullptr);
        ASSERT_TRUE(composer) << "the composer went while " << session.toStdString() << " loaded";
        EXPECT_FALSE(composer->isVisible());

        held->send(FakeHttpReply::json(
            200, QJsonObject{{"messages", QJsonArray{QJsonObject{
                                              {"id", "m-" + session},
                                              {"session_id", session},
                                              {"role", "assistant"},
                                              {"content", "Loaded " + session},
                                              {"created_at", "2024-03-01T09:01:00.000Z"}}}}}));
        // Cleared so that the wait in the second pass can be met only by the request for "s2", not
        // by the responder left from "s1".
        held = nullptr;
        ASSERT_TRUE(until([&] { return !chat().state().isLoading; })) << session.toStdString();
        drainEvents();
        EXPECT_EQ(v.body(), LlmChatView::Body::messages) << session.toStdString();
        EXPECT_EQ(v.composer(), composer.data());
        EXPECT_EQ(composer->parentWidget(), &v);
        EXPECT_TRUE(composer->isVisible());
        EXPECT_TRUE(v.attachmentPolicy().allowFiles);
        // Under the messages, across the view's width.
        ASSERT_NE(v.messageList(), nullptr);
        // QRect::bottom() is the last row inside the rectangle (top + height - 1), so a composer
        // placed directly below the list passes.
        EXPECT_GE(composer->y(), v.messageList()->geometry().bottom());
        EXPECT_EQ(composer->width(), v.width());
    }
}

// A view made before it is placed in its window (as the page makes it) takes the form of
// the window it lands in, and follows the window across the desktop width: Enter sends from
// the desktop composer.
TEST_F(LlmChatViewTest, TheComposerFollowsTheWindowItIsShownIn) {
    open(true);
    auto* desktop = qobject_cast<MessageInputWidget*>(view->composer());
    ASSERT_NE(desktop, nullptr);
    desktop->field()->setFocus();
    QTest::keyClicks(desktop->field(), "Hello there");
    QTest::keyClick(desktop->field(), Qt::Key_Return);
    ASSERT_TRUE(until([&] { return requests("/llm/ask") == 1; }));
    EXPECT_EQ(h.backend.requestsTo("/llm/ask").first().jsonObject().value("prompt"), "Hello there");

    // Crossing the width swaps the composer for a widget of another class. The earlier desktop
    // pointer is therefore not used again, and the view is asked for its current composer after
    // each resize.
    navigator->resize(900, 760);
    drainEvents();
    EXPECT_NE(qobject_cast<MessageInputWidgetMobile*>(view->composer()), nullptr);
    navigator->resize(1280, 800);
    drainEvents();
    EXPECT_NE(qobject_cast<MessageInputWidget*>(view->composer()), nullptr);
}
