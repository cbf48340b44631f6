/*
 * Plays the server's side of an ask request by hand and checks what the message list, the typing
 * indicator and the log hold at each stage. A test sends a question, waits until the held
 * responder has begun its event stream, writes delta, progress, done or error events into it, and
 * then waits for settled(). Some tests also push events through the chat channel, a second
 * connection with no fixed order relative to the stream. The responder is shared by all requests
 * of a test, so it has to be cleared before each further question. Timeouts are tested by
 * advancing the virtual clock.
 */
#include "ask_fixture.h"

#include "features/attachment/domain/entities/uploaded_file.h"
#include "features/conversation/data/db/cached_messages_dao.h"

#include <QJsonDocument>

using ask::ChatMessage;
using ask::MessageNotifier;

namespace {

// The channel the notifier must subscribe to for these pushes to arrive; tests wait until the
// backend reports a subscription under this very name.
const QString kAskingChannel = QStringLiteral("presence-chat.ask-u1");

// Compact output holds no line breaks, so the whole object fits on one data line of an event
// stream.
QByteArray askEventJson(const QJsonObject& object) {
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

} // namespace

// Keeps the answer stream open and silent until a test writes to it, so each test decides which
// events arrive, in what order and how the stream ends.
class AskAskingTest : public AskTest {
public:
    void SetUp() override {
        AskTest::SetUp();
        // The one row served here, m1, is part of every count below: a list with a question has 2
        // messages, and one with a settled answer has 3.
        servePages({QJsonArray{askRow("m1", 1)}});
        // Runs for each ask request and overwrites the responder, so after a second question the
        // earlier stream can be reached only through a pointer the test saved.
        h.backend.onDeferred("POST", "/message/ask",
                             [this](const FakeHttpRequest&, FakeHttpResponder* r) {
                                 responder = r;
                                 // The stream begins without an event. hasStarted() therefore
                                 // tells a test that the request has arrived while the client
                                 // still has nothing to show.
                                 r->beginEventStream();
                             });
    }
    // Asks and waits until the server holds the question.
    MessageNotifier& askQuestion(const QString& text = QStringLiteral("What is due today?")) {
        MessageNotifier& n = openSettled();
        // Without this, the wait below could be met by the responder of an earlier question, as
        // when the ending cases run one after another.
        responder.clear();
        n.sendMessage(std::nullopt, text, MessageType::text);
        // EXPECT and not ASSERT, because a fatal assertion returns without a value and this
        // function has to return a reference.
        EXPECT_TRUE(until([&] { return responder && responder->hasStarted(); }));
        // An answer settled on the device comes after its question.
        h.time.advance(10);
        return n;
    }
    void event(const QByteArray& name, const QJsonObject& data) {
        // A fatal failure here leaves only this helper; the calling test goes on, but nothing is
        // written through a null responder.
        ASSERT_TRUE(responder);
        responder->writeEvent(askEventJson(data), name);
    }
    void delta(const QString& text) { event("delta", QJsonObject{{"text", text}}); }
    // Looks at the last message, which is the question as long as no answer has settled: pieces
    // being received are not yet in the list. The first piece is what turns the status to sent, so
    // this also shows that a piece has arrived.
    bool untilQuestionSent() {
        return until([this] {
            const ask::MessageState& s = container->read(ask::messageListProvider(slug)).state();
            return s.messages.last().status == MessageStatus::sent;
        });
    }
    // A done event that carries the server's row. The settled answer then takes this row's id
    // instead of one beginning with ai_stream_.
    QJsonObject doneWith(const QString& id, const QString& text) {
        return QJsonObject{{"message", askRow(id, 5, text)}};
    }
    // Finds the question by its temporary id, so it throws once the server's copy has taken its
    // place. With two such questions it returns the earlier one, which is why the retry test takes
    // the failed question from the end of the list.
    static const ChatMessage& question(const MessageNotifier& n) {
        for (const ChatMessage& m : n.state().messages) {
            if (m.id.startsWith("temp_user_")) {
                return m;
            }
        }
        throw std::runtime_error("no optimistic question");
    }
    // The thinking indicator's step; none while no indicator shows (an answer that ended).
    static std::optional<int> indicatorStep(const MessageNotifier& n) {
        const QList<ask::TypingIndicator>& shown = n.state().typingIndicators;
        // The list is checked first because first() needs a non-empty list. An indicator that
        // carries no step gives none as well.
        return shown.isEmpty() ? std::nullopt : shown.first().step;
    }
    // True after success, failure and stop alike, so a test has to check the question's status
    // separately to know how the asking ended.
    static bool settled(const MessageNotifier& n) {
        return !n.state().isSending && n.state().typingIndicators.isEmpty();
    }

    // Becomes null when the responder is destroyed, so tests can treat a null pointer like a
    // closed connection.
    QPointer<FakeHttpResponder> responder;
};

TEST_F(AskAskingTest, TheQuestionShowsAtOnceAndGoesOutOnce) {
    MessageNotifier& n = openSettled();
    // The preview is what the bubble shows, while the upload id is what goes to the server; the
    // request body checked below names only the id.
    QList<UploadedFile> previews{UploadedFile{.id = "up1", .filePath = "/tmp/a.png"}};
    n.sendMessage(QStringList{"note"}, "Find my notes", MessageType::text, previews,
                  QStringList{"up1"});
    // A second question while the first is answered is ignored.
    n.sendMessage(std::nullopt, "Another", MessageType::text);
    // m1 and the first question. Had the second one been accepted there would be 3. No request has
    // to arrive first, as the optimistic row is added within the call.
    ASSERT_EQ(n.state().messages.size(), 2);
    const ChatMessage& q = question(n);
    EXPECT_EQ(q.content, "Find my notes");
    EXPECT_EQ(q.senderId, "current_user");
    EXPECT_EQ(q.status, MessageStatus::sending);
    EXPECT_TRUE(q.isMe);
    EXPECT_EQ(q.attachments.size(), 1);
    EXPECT_TRUE(n.state().isSending);
    ASSERT_EQ(n.state().typingIndicators.size(), 1);
    EXPECT_TRUE(n.state().typingIndicators.first().id.startsWith("thinking_"));

    ASSERT_TRUE(until([&] { return responder && responder->hasStarted(); }));
    // Gives a second request, if there were one, time to arrive before the count is taken.
    drainEvents();
    ASSERT_EQ(requests("/message/ask"), 1);
    const FakeHttpRequest sent = h.backend.requestsTo("/message/ask").first();
    // The whole object is compared, so an additional key in the body would fail the test too.
    EXPECT_EQ(sent.jsonObject(), (QJsonObject{{"slug", slug},
                                              {"type", "text"},
                                              {"message", "Find my notes"},
                                              {"upload_ids", QJsonArray{"up1"}},
                                              {"ask_types", QJsonArray{"note"}}}));
    EXPECT_EQ(sent.header("Accept"), "text/event-stream");
    // Done without a message or pieces adds no answer but ends the asking; until then the next
    // question would be ignored.
    event("done", QJsonObject());
    ASSERT_TRUE(until([&] { return settled(n); }));

    // Empty lists are left out of the body.
    responder.clear();
    n.sendMessage(QStringList(), "Plain", MessageType::text, std::nullopt, QStringList());
    ASSERT_TRUE(until([&] { return responder && responder->hasStarted(); }));
    EXPECT_EQ(h.backend.requestsTo("/message/ask").last().jsonObject(),
              (QJsonObject{{"slug", slug}, {"type", "text"}, {"message", "Plain"}}));
}

// Each case plays one script into a new question and then compares the answer, the question's
// status and the error. Together they show that an answer with text is kept however the stream
// ends, and that a question fails only if the stream breaks before any text.
TEST_F(AskAskingTest, HowAnAnswerEnds) {
    struct Case {
        const char* name;
        // Gets the fixture as an argument, so the lambdas in the table need no capture.
        std::function<void(AskAskingTest&)> script;
        // The answer shown after the question: its id prefix and text; empty for none.
        QString answerId;
        QString answerText;
        MessageStatus questionStatus;
        // The error the state carried at some moment of the case; none means that no error may
        // have shown at all.
        std::optional<QString> streamError;
        // An answer cut short is kept and marked failed.
        bool cutShort = false;
    };
    const Case cases[] = {
        {"done shorter than the pieces keeps the pieces",
         [](AskAskingTest& t) {
             // The pieces join to "Mingalaba, the answer is long", which is longer than the
             // "Mingalaba" in done. The longer text stays, yet the answer still takes the id a1.
             t.delta("Mingalaba, ");
             t.delta("the answer is long");
             t.event("done", t.doneWith("a1", "Mingalaba"));
         },
         "a1", "Mingalaba, the answer is long", MessageStatus::sent, std::nullopt},
        {"done longer than the pieces",
         [](AskAskingTest& t) {
             // The opposite case: done brings more than the piece "Part", so its text replaces
             // what was streamed.
             t.delta("Part");
             t.event("done", t.doneWith("a1", "Part and the rest"));
         },
         "a1", "Part and the rest", MessageStatus::sent, std::nullopt},
        {"done without a message settles the pieces",
         [](AskAskingTest& t) {
             // With no row from the server, the joined pieces become an answer with an id made on
             // the device.
             t.delta("local ");
             t.delta("answer");
             t.event("done", QJsonObject());
         },
         "ai_stream_", "local answer", MessageStatus::sent, std::nullopt},
        {"done without a message or pieces only ends the asking",
         [](AskAskingTest& t) { t.event("done", QJsonObject()); },
         {},
         {},
         MessageStatus::sent,
         std::nullopt},
        {"an error after pieces keeps them",
         [](AskAskingTest& t) {
             // The first piece has already marked the question sent, so the later error marks the
             // answer failed and leaves the question as it is.
             t.delta("half an ");
             t.event("error", QJsonObject{{"message", "quota_exceeded"}});
             t.responder->end();
         },
         "ai_stream_", "half an ", MessageStatus::sent, QStringLiteral("quota_exceeded"), true},
        {"an error before any piece fails the question",
         [](AskAskingTest& t) {
             t.event("error", QJsonObject{{"message", "quota_exceeded"}});
             // Progress after the end changes nothing; reading goes on until the server ends.
             t.event("progress", QJsonObject{{"message", "searching_note"}, {"step", 1}});
             t.responder->end();
         },
         {},
         {},
         MessageStatus::failed,
         QStringLiteral("quota_exceeded")},
        {"the stream ends without done or text",
         [](AskAskingTest& t) {
             // A meta event is not text. The question therefore fails with the connection message,
             // just as if nothing had come.
             t.event("meta", QJsonObject{{"question_message_id", "q1"}});
             t.responder->end();
         },
         {},
         {},
         MessageStatus::failed,
         QString::fromLatin1("Please check your internet connection.")},
        {"a piece of the wrong type fails the stream",
         [](AskAskingTest& t) {
             // A number where text is expected. The script does not end the stream, so the client
             // has to end the asking by itself.
             t.event("delta", QJsonObject{{"text", 5}});
         },
         {},
         {},
         MessageStatus::failed,
         QString::fromLatin1("Something went wrong. Please try again.")},
        {"the connection drops after pieces",
         [](AskAskingTest& t) {
             t.delta("cut ");
             // The piece is in before the connection goes.
             ASSERT_TRUE(t.untilQuestionSent());
             t.responder->abort();
         },
         "ai_stream_", "cut ", MessageStatus::sent,
         QString::fromLatin1("Please check your internet connection."), true},
        {"the connection closes between two pieces",
         [](AskAskingTest& t) {
             t.delta("cut ");
             t.delta("short");
             ASSERT_TRUE(t.untilQuestionSent());
             t.responder->breakOff();
         },
         "ai_stream_", "cut short", MessageStatus::sent,
         QString::fromLatin1("Please check your internet connection."), true},
        {"the body ends after pieces without done",
         [](AskAskingTest& t) {
             t.delta("no end");
             ASSERT_TRUE(t.untilQuestionSent());
             // An orderly end of the body without done counts as a lost connection once pieces
             // have come, and the answer is marked as cut short.
             t.responder->end();
         },
         "ai_stream_", "no end", MessageStatus::sent,
         QString::fromLatin1("Please check your internet connection."), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh notifier over an empty window: answers of earlier cases stay out.
        await(db->cachedMessagesDao().deleteBySlug(slug));
        // The cached rows are deleted before this, so the new notifier cannot load them. The
        // notifier has to be fetched again afterwards; a reference from the previous case belongs
        // to the discarded one.
        container->invalidate(ask::messageListProvider);
        MessageNotifier& n = askQuestion();
        // Collected by listening and not read at the end, because a later state may no longer
        // carry the error.
        std::optional<QString> seenStreamError;
        auto sub =
            container->listen(ask::messageListProvider(slug), [&](const ask::MessageState& s) {
                if (s.streamError) {
                    seenStreamError = s.streamError;
                }
            });
        c.script(*this);
        ASSERT_TRUE(until([&] { return settled(n); }));
        // Lets late effects happen before the checks, such as the progress event that one script
        // writes after its error.
        drainEvents();
        const ask::MessageList& messages = n.state().messages;
        EXPECT_EQ(question(n).status, c.questionStatus);
        if (c.answerId.isEmpty()) {
            EXPECT_EQ(messages.size(), 2);
        } else {
            ASSERT_EQ(messages.size(), 3);
            EXPECT_TRUE(messages.last().id.startsWith(c.answerId))
                << messages.last().id.toStdString();
            EXPECT_EQ(messages.last().content, c.answerText);
            // Compares two truths, so it fails both when a cut answer is not marked and when a
            // complete one is.
            EXPECT_EQ(messages.last().status == MessageStatus::failed, c.cutShort);
            if (messages.last().isModel()) {
                // The stored row has to agree with the screen: where the pieces won over a shorter
                // done, it must hold the pieces' text as well.
                EXPECT_EQ(messages.last().sourceJson->value("message").toString(), c.answerText);
            }
        }
        EXPECT_EQ(seenStreamError, c.streamError);
    }
}

TEST_F(AskAskingTest, PiecesDoNotChangeTheStateOneByOne) {
    MessageNotifier& n = askQuestion();
    int changes = 0;
    auto sub = container->listen(ask::messageListProvider(slug),
                                 [&](const ask::MessageState&) { ++changes; });
    // All 200 pieces and the progress event travel on one stream in order, so once step 2 shows,
    // each piece has been read and the count of changes is final.
    for (int i = 0; i < 200; ++i) {
        delta(QStringLiteral("piece %1 ").arg(i));
    }
    event("progress", QJsonObject{{"message", "generating_response"}, {"step", 2}, {"total", 3}});
    ASSERT_TRUE(until([&] { return indicatorStep(n) == 2; }));
    // The first piece marks the question sent; the progress is the second change.
    EXPECT_EQ(changes, 2);
    ASSERT_EQ(n.state().typingIndicators.size(), 1);
    EXPECT_EQ(n.state().typingIndicators.first().message, "generating_response");
    EXPECT_EQ(question(n).status, MessageStatus::sent);
    event("done", QJsonObject());
    ASSERT_TRUE(until([&] { return settled(n); }));
    // The first and last pieces are checked to show that pieces held back from the state are still
    // joined in order when the answer settles.
    EXPECT_TRUE(n.state().messages.last().content.startsWith("piece 0 piece 1 "));
    EXPECT_TRUE(n.state().messages.last().content.endsWith("piece 199 "));
}

TEST_F(AskAskingTest, TheWatchdogWaitsThirtySecondsAfterEveryChunk) {
    MessageNotifier& n = askQuestion();
    // Time moves only once a chunk has arrived: before that the client may not have the
    // reply's start yet, and its own request clock would be what is tested.
    for (int i = 1; i <= 3; ++i) {
        event("progress", QJsonObject{{"step", i}, {"message", "searching_memory"}});
        ASSERT_TRUE(until([&] { return indicatorStep(n) == i; })) << i;
        // Three chunks, each followed by 20 seconds, make 60 seconds in all. The asking survives
        // only because every chunk starts the 30 seconds anew.
        h.time.advance(20000);
        drainEvents();
        EXPECT_TRUE(n.state().isSending) << i;
    }
    // 20 + 9 = 29 seconds since the last chunk, still within the limit; the next second reaches 30
    // and ends the asking.
    h.time.advance(9000);
    drainEvents();
    EXPECT_TRUE(n.state().isSending);
    h.time.advance(1000);
    ASSERT_TRUE(until([&] { return settled(n); }));
    // Only progress came and no text, so there is no answer to keep and the question itself fails.
    EXPECT_EQ(question(n).status, MessageStatus::failed);
    // The request is gone.
    EXPECT_TRUE(until([&] { return !responder || !responder->isOpen(); }));
}

TEST_F(AskAskingTest, StopRetryAndLateChunksOfAnAbandonedAnswer) {
    MessageNotifier& n = askQuestion();
    // A second pointer to the first stream, since the fixture's own pointer is cleared and used
    // again for the next question.
    QPointer<FakeHttpResponder> first = responder;
    // Retrying while an answer runs does nothing.
    n.retryMessage(std::nullopt, question(n));
    EXPECT_EQ(n.state().messages.size(), 2);

    // Stop with nothing received: no answer, the question stays sending.
    n.stopAsking();
    // Checked without waiting: stopping must end the asking within the call and not only when the
    // connection closes.
    EXPECT_TRUE(settled(n));
    EXPECT_EQ(n.state().messages.size(), 2);
    EXPECT_EQ(question(n).status, MessageStatus::sending);
    // The server side may or may not have noticed the stop by now. If it is still open, both late
    // events are written, and neither a piece nor a full answer may show.
    if (first && first->isOpen()) {
        first->writeEvent(askEventJson(QJsonObject{{"text", "late"}}), "delta");
        first->writeEvent(askEventJson(QJsonObject{{"message", askRow("a9", 9, "late")}}), "done");
    }
    drainEvents();
    EXPECT_EQ(n.state().messages.size(), 2);
    EXPECT_TRUE(until([&] { return !first || !first->isOpen(); }));

    // A failed question is asked again with its text only, under a new id.
    h.time.advance(5);
    responder.clear();
    n.sendMessage(std::nullopt, "Second question", MessageType::text);
    ASSERT_TRUE(until([&] { return responder && responder->hasStarted(); }));
    event("error", QJsonObject{{"message", "busy"}});
    responder->end();
    ASSERT_TRUE(until([&] { return settled(n); }));
    // A copy and not a reference, because retrying removes this message from the list.
    const ChatMessage failed = n.state().messages.last();
    ASSERT_EQ(failed.status, MessageStatus::failed);
    h.time.advance(5);
    responder.clear();
    n.retryMessage(std::nullopt, failed);
    ASSERT_TRUE(until([&] { return responder && responder->hasStarted(); }));
    // The retry takes the failed question out and adds a new one at the end, so the user does not
    // see the same question twice.
    EXPECT_FALSE(n.state().messageById(failed.id));
    EXPECT_EQ(n.state().messages.last().content, "Second question");
    EXPECT_NE(n.state().messages.last().id, failed.id);
    EXPECT_EQ(n.state().messages.last().status, MessageStatus::sending);
    EXPECT_EQ(h.backend.requestsTo("/message/ask").last().jsonObject().value("message"),
              "Second question");
}

// After a restart the session, not a fresh sign-in, names the user: the server's copy of
// the question must still replace the optimistic one where it stands.
TEST_F(AskAskingTest, TheUsersOwnCopyReplacesTheQuestionInPlace) {
    ASSERT_TRUE(h.connect());
    MessageNotifier& n = openSettled();
    ASSERT_TRUE(await(n.subscribeToChannel(h.service)));
    // Pushing before the subscription stands would reach no one, and the wait for q7 below would
    // then fail.
    ASSERT_TRUE(until([&] { return h.backend.isSubscribed(kAskingChannel); }));
    QList<UploadedFile> previews{UploadedFile{.id = "up1", .filePath = "/tmp/a.png"}};
    n.sendMessage(std::nullopt, "Question with a file", MessageType::text, previews,
                  QStringList{"up1"});
    ASSERT_TRUE(until([&] { return responder && responder->hasStarted(); }));
    // The optimistic question's index, taken while it is the last message. The server's copy must
    // appear at this same index.
    const qsizetype at = n.state().messages.size() - 1;

    QJsonObject echo = askRow("q7", 0, "Question with a file", true);
    // The copy must be recognised as the user's question even when the row names no type.
    echo.remove("type");
    // This row is wrapped in "data", while the answer's row further down is pushed bare; both
    // forms have to be understood.
    h.backend.pushEvent(kAskingChannel, "NewMessage", QJsonObject{{"data", echo}});
    ASSERT_TRUE(until([&] { return n.state().messageById("q7"); }));
    // An unchanged length shows that the copy replaced the optimistic row and was not added beside
    // it.
    EXPECT_EQ(n.state().messages.size(), at + 1);
    EXPECT_EQ(n.state().messages[at].id, "q7");
    EXPECT_TRUE(n.state().messages[at].isMe);
    EXPECT_EQ(n.state().messages[at].attachments.size(), 1);
    // The thinking row stays while the answer runs.
    EXPECT_EQ(n.state().typingIndicators.size(), 1);

    // The answer's broadcast copy is cut; done brings its whole body.
    QJsonObject cut = askRow("a7", 6, "Short");
    h.backend.pushEvent(kAskingChannel, "NewMessage", cut);
    ASSERT_TRUE(until([&] { return n.state().messageById("a7"); }));
    delta("Short and complete");
    // The same id as the broadcast row, so the longer text has to update a7 where it stands. The
    // final id list would show a second row.
    event("done", QJsonObject{{"message", askRow("a7", 6, "Short and complete")}});
    ASSERT_TRUE(until([&] { return settled(n); }));
    EXPECT_EQ(n.state().messageById("a7")->content, "Short and complete");
    EXPECT_EQ(askIds(n.state().messages), (QStringList{"m1", "q7", "a7"}));
}

TEST_F(AskAskingTest, WhatTheUserWroteNeverReachesTheLog) {
    // Set up before the connection is made, so that lines logged while connecting and subscribing
    // are checked too.
    DevLogCapture log;
    ASSERT_TRUE(h.connect());
    MessageNotifier& n = openSettled();
    ASSERT_TRUE(await(n.subscribeToChannel(h.service)));
    ASSERT_TRUE(until([&] { return h.backend.isSubscribed(kAskingChannel); }));
    const QString email = QStringLiteral("thida.win@example.com");
    const QString phone = QStringLiteral("+95 9 420 123 456");
    // The same text is sent through each route below: the request, the fetched row, the channel
    // events and the progress message. A log line that prints any of them whole would be caught.
    const QString text = "Email " + email + " or call " + phone;
    n.sendMessage(std::nullopt, text, MessageType::text);
    ASSERT_TRUE(until([&] { return responder && responder->hasStarted(); }));
    // Registered before the events are pushed, because NewAskQuestion gives only the id of the
    // question and the row may be fetched by it.
    h.backend.onJson("GET", "/message/q8", 200, askRow("q8", 0, text, true));
    h.backend.pushEvent(kAskingChannel, "NewMessage", askRow("q8", 0, text, true));
    h.backend.pushEvent(kAskingChannel, "NewAskQuestion",
                        QJsonObject{{"question_message_id", "q8"}, {"note", text}});
    h.backend.pushEvent(kAskingChannel, "NewAskAnswer", QJsonObject{{"note", text}});
    h.backend.pushEvent(kAskingChannel, "AiThinkingProgress",
                        QJsonObject{{"message", text}, {"step", 1}});
    // Has no id, so handling it logs a known line. It is pushed last on the channel, and that line
    // therefore shows that the events before it have been handled.
    h.backend.pushEvent(kAskingChannel, "MessageDeleted", QJsonObject{{"note", text}});
    // The socket and the answer stream are two connections: a progress event handled after
    // "done" would show the thinking row again.
    ASSERT_TRUE(until([&] {
        return std::any_of(log.lines.begin(), log.lines.end(), [](const QString& line) {
            return line.contains(QStringLiteral("MessageDeleted event missing id"));
        });
    }));
    delta("Reply to " + email);
    event("done", QJsonObject());
    ASSERT_TRUE(until([&] { return settled(n) && n.state().messageById("q8"); }));
    drainEvents();
    // With no lines captured, the loop below would pass without checking anything.
    ASSERT_FALSE(log.lines.isEmpty());
    for (const QString& line : log.lines) {
        EXPECT_FALSE(line.contains(email)) << line.toStdString();
        EXPECT_FALSE(line.contains(phone)) << line.toStdString();
    }
    // The length of the question may be logged, its words may not. This also shows that the
    // capture really covered the sending.
    EXPECT_TRUE(log.lines.contains(
        QStringLiteral("MessageRepository: Streaming message: %1 chars").arg(text.size())));
}

TEST_F(AskAskingTest, AConversationWithoutASlugCannotAsk) {
    // A null slug stands for a chat that is not set up. The question is refused within the call:
    // an error is set, and neither a message nor a sending state is left behind.
    MessageNotifier& n = open(QString());
    n.sendMessage(std::nullopt, "Hello", MessageType::text);
    EXPECT_EQ(n.state().error, "Chat not initialized. Please wait...");
    EXPECT_FALSE(n.state().isSending);
    EXPECT_TRUE(n.state().messages.isEmpty());
}
