/*
 * Reads answer streams from a fake HTTP backend and checks the chunks that arrive, the request
 * that was sent and the ways a stream can end. StreamHarness routes the ask request to a handler
 * chosen by the test, and StreamReader pulls chunks one by one and turns each into a short line.
 * The request leaves only with the first read, so a test sets its handler before reading. Silence
 * is measured on a clock that the test moves by hand, while short real waits let bytes cross the
 * connection.
 */
#include "api_harness.h"
#include "qt_printers.h"

#include "core/network/exception_handler.h"
#include "core/network/in_memory_token_store.h"
#include "core/network/session_links.h"
#include "features/ai_api/data/datasources/ai_api_service.h"
#include "features/ai_api/data/datasources/llm_answer_stream.h"

#include <QPointer>

#include <gtest/gtest.h>

namespace {

// Prints just the one field that matters for each kind, with "-" when it is absent.
QString chunkLine(const LlmStreamChunk& c) {
    switch (c.kind) {
    case LlmStreamEventKind::meta:
        return "meta " + c.sessionId.value_or("-");
    case LlmStreamEventKind::delta:
        return "delta " + c.text.value_or("-");
    case LlmStreamEventKind::done:
        return "done " + c.messageId.value_or("-");
    case LlmStreamEventKind::error:
        return "error " + c.errorMessage.value_or("-");
    }
    return {};
}

// A stream read against the fake backend, one chunk at a time.
struct StreamReader {
    explicit StreamReader(std::shared_ptr<LlmAnswerStream> s) : stream(std::move(s)) {}

    // The next chunk's line, "end" when the stream ended, "pending" while nothing came.
    QString next(int waitMs = 5000) {
        // Starts one read, then runs the event loop until it finishes or the wait is over.
        TaskResult<std::optional<LlmStreamChunk>> pull(stream->next());
        spinUntil([&] { return pull.isDone(); }, waitMs);
        if (!pull.isDone()) {
            // The unfinished read is kept, not dropped, so a test can watch this same read
            // complete after it has moved the clock or released the stream.
            pending.emplace(std::move(pull));
            return QStringLiteral("pending");
        }
        return describe(pull);
    }
    // Call this only on a finished read; next() and the tests check isDone() first. A result
    // without a chunk means the stream has ended.
    static QString describe(TaskResult<std::optional<LlmStreamChunk>>& pull) {
        const std::optional<LlmStreamChunk> chunk = pull.get();
        return chunk ? chunkLine(*chunk) : QStringLiteral("end");
    }
    QStringList rest() {
        QStringList lines;
        for (QString line = next(); line != "end" && line != "pending"; line = next()) {
            lines << line;
        }
        return lines;
    }

    // The tests pass the returned pointer straight in, so resetting this member is how they let go
    // of the stream.
    std::shared_ptr<LlmAnswerStream> stream;
    std::optional<TaskResult<std::optional<LlmStreamChunk>>> pending;
};

struct StreamHarness {
    StreamHarness() {
        // The handler captures this, so the harness must stay where it was built. It looks up
        // onRequest when a request arrives, which lets a test set it after construction.
        h.backend.onDeferred("POST", QStringLiteral("/llm/ask"),
                             [this](const FakeHttpRequest&, FakeHttpResponder* r) {
                                 responder = r;
                                 if (onRequest) {
                                     onRequest(r);
                                 }
                             });
    }

    // Must come before service, which is built from it: members are initialised in the order of
    // declaration.
    ApiHarness h;
    AiApiService service{*h.service};
    // A QPointer becomes null when the responder object is deleted, so tests that use it late can
    // check it first.
    QPointer<FakeHttpResponder> responder;
    std::function<void(FakeHttpResponder*)> onRequest;
};

} // namespace

TEST(LlmAnswerStreamTest, NothingIsSentUntilReadAndTheBodyLeavesOutEmptyValues) {
    struct Case {
        std::optional<QString> model;
        std::optional<QString> session;
        std::optional<QStringList> uploads;
        const char* body;
    };
    // An empty model or session is left out just like an absent one, while upload_ids is written
    // as [] for both an absent and an empty list. The blanks around the prompt are kept.
    const Case cases[] = {
        {"gpt-4o", "s1", QStringList{"u1", "u2"},
         R"({"llm_config_id":"c1","model":"gpt-4o","prompt":" Hi ","session_id":"s1","upload_ids":["u1","u2"]})"},
        {"", "", std::nullopt, R"({"llm_config_id":"c1","prompt":" Hi ","upload_ids":[]})"},
        {std::nullopt, std::nullopt, QStringList{},
         R"({"llm_config_id":"c1","prompt":" Hi ","upload_ids":[]})"},
    };
    for (const Case& c : cases) {
        StreamHarness s;
        s.onRequest = [](FakeHttpResponder* r) {
            r->beginEventStream();
            r->writeEvent(R"({"session":{"id":"s1"}})", "meta");
            r->writeEvent(R"({"message":{"id":"a1"}})", "done");
            r->end();
        };
        StreamReader reader(s.service.askLlmStream("c1", c.model, " Hi ", c.session, c.uploads));
        // The condition never holds, so this simply runs the event loop for 20 ms, time enough for
        // a request sent too early to show up.
        spinUntil([] { return false; }, 20);
        EXPECT_TRUE(s.h.backend.requests().isEmpty()) << c.body;
        EXPECT_EQ(reader.rest(), (QStringList{"meta s1", "done a1"})) << c.body;
        ASSERT_EQ(s.h.backend.requests().size(), 1);
        const FakeHttpRequest sent = s.h.backend.requests().first();
        EXPECT_EQ(sent.header("Accept"), "text/event-stream");
        EXPECT_EQ(sent.body, QByteArray(c.body));
    }
}

// Each failing row must keep the chunks that came before the fault and add exactly one error line
// after them.
TEST(LlmAnswerStreamTest, FailuresBecomeOneFinalErrorChunk) {
    struct Case {
        const char* name;
        std::function<void(FakeHttpResponder*)> respond;
        QStringList expected;
    };
    const QString offline = QString::fromLatin1(ExceptionHandler::checkInternet);
    const Case cases[] = {
        {"refused with a message",
         [](FakeHttpResponder* r) {
             // The expected line is the fixed text for status 422; the server's own message does
             // not reach the reader.
             r->send(FakeHttpReply::json(422, QJsonObject{{"message", "Model not allowed"}}));
         },
         {QString("error ") + ExceptionHandler::unprocessable}},
        {"a 200 without a body",
         [](FakeHttpResponder* r) { r->send(FakeHttpReply::bytes(200, "", "text/event-stream")); },
         {"error Empty response stream"}},
        {"cut after two deltas",
         [](FakeHttpResponder* r) {
             // A declared length makes the short body certain to be seen as a fault.
             r->beginWithLength(200, 4096, {{"Content-Type", "text/event-stream"}});
             r->writeEvent(R"({"text":"Hel"})", "delta");
             r->writeEvent(R"({"text":"lo"})", "delta");
             r->breakOff();
         },
         {"delta Hel", "delta lo", "error " + offline}},
        {"a chunked body closed between two pieces",
         [](FakeHttpResponder* r) {
             // Qt reads this as a complete body: only the missing end event tells.
             r->beginEventStream();
             r->writeEvent(R"({"text":"Hel"})", "delta");
             r->writeEvent(R"({"text":"lo"})", "delta");
             r->breakOff();
         },
         {"delta Hel", "delta lo", "error " + offline}},
        {"a body that ends without the end event",
         [](FakeHttpResponder* r) {
             r->beginEventStream();
             r->writeEvent(R"({"session":{"id":"s1"}})", "meta");
             r->end();
         },
         {"meta s1", "error " + offline}},
        {"the server's error event is an end",
         [](FakeHttpResponder* r) {
             r->beginEventStream();
             // Nothing but the server's own error may be reported here, although the body closes
             // without a done event.
             r->writeEvent(R"({"message":"busy"})", "error");
             r->end();
         },
         {"error busy"}},
        {"malformed utf-8",
         [](FakeHttpResponder* r) {
             r->beginEventStream();
             r->writeEvent(R"({"text":"a"})", "delta");
             // The byte 0xFF cannot occur in valid UTF-8. The delta sent before it must still be
             // delivered.
             r->write("event: delta\ndata: \xff\n\n");
             r->end();
         },
         {"delta a", QString("error ") + ExceptionHandler::somethingWentWrong}},
        {"done ends reading with events queued behind it",
         [](FakeHttpResponder* r) {
             r->beginEventStream();
             // Both events go out in one write and the body is never closed, so the stream has to
             // end by itself at done and leave the queued delta unread.
             r->write("event: done\ndata: {\"message\":{\"id\":\"m1\"}}\n\nevent: delta\ndata: "
                      "{\"text\":\"late\"}\n\n");
         },
         {"done m1"}},
    };
    for (const Case& c : cases) {
        StreamHarness s;
        s.onRequest = c.respond;
        StreamReader reader(s.service.askLlmStream("c1", {}, "Q", {}, {}));
        EXPECT_EQ(reader.rest(), c.expected) << c.name;
        // rest() stops at "end" and at "pending" alike, so this extra read shows that the stream
        // has really ended.
        EXPECT_EQ(reader.next(), "end") << c.name;
    }
}

TEST(LlmAnswerStreamTest, ThirtySecondsOfSilenceEndTheStreamWhileCommentsKeepItAlive) {
    StreamHarness s;
    s.onRequest = [](FakeHttpResponder* r) {
        r->beginEventStream();
        r->writeEvent(R"({"text":"a"})", "delta");
    };
    StreamReader reader(s.service.askLlmStream("c1", {}, "Q", {}, {}));
    EXPECT_EQ(reader.next(), "delta a");
    EXPECT_EQ(reader.next(200), "pending");
    // The clock may only be moved once the timer exists, as time advanced earlier would not count
    // towards it.
    ASSERT_TRUE(waitForOnlyTimerDueIn(s.h.time, 30000));
    s.h.time.advance(29000);
    // A comment line yields no chunk but restarts the silence limit. After 29 s, the comment and
    // another 29 s, the read is still open at 58 s; one more second makes 30 s since the comment
    // and ends it.
    s.responder->write(": keep-alive\n");
    // Gives the comment real time to arrive before the clock moves on.
    spinUntil([] { return false; }, 50);
    s.h.time.advance(29000);
    spinUntil([] { return false; }, 20);
    EXPECT_FALSE(reader.pending->isDone());
    s.h.time.advance(1000);
    ASSERT_TRUE(spinUntil([&] { return reader.pending->isDone(); }));
    EXPECT_EQ(StreamReader::describe(*reader.pending),
              QString("error ") + ExceptionHandler::checkInternet);
    EXPECT_EQ(reader.next(), "end");
}

TEST(LlmAnswerStreamTest, DroppingTheStreamAbortsTheRequestAndDeliversNothingMore) {
    StreamHarness s;
    bool clientGone = false;
    s.onRequest = [&clientGone](FakeHttpResponder* r) {
        QObject::connect(r, &FakeHttpResponder::clientGone, [&clientGone] { clientGone = true; });
        r->beginEventStream();
        r->writeEvent(R"({"text":"one"})", "delta");
        r->writeEvent(R"({"text":"two"})", "delta");
    };
    StreamReader reader(s.service.askLlmStream("c1", {}, "Q", {}, {}));
    EXPECT_EQ(reader.next(), "delta one");
    EXPECT_EQ(reader.next(), "delta two");
    EXPECT_EQ(reader.next(200), "pending");
    // Releases the stream while a read is waiting. That read must finish as "end", neither hanging
    // nor turning into an error.
    reader.stream.reset();
    ASSERT_TRUE(spinUntil([&] { return reader.pending->isDone(); }));
    EXPECT_EQ(StreamReader::describe(*reader.pending), "end");
    ASSERT_TRUE(spinUntil([&] { return clientGone; }));
    if (s.responder) {
        s.responder->writeEvent(R"({"text":"three"})", "delta");
    }
    // Holds both when the responder is already deleted and when it still exists but is closed.
    EXPECT_FALSE(s.responder && s.responder->isOpen());
}

TEST(LlmAnswerStreamTest, ARefused401RunsOneForcedLogout) {
    StreamHarness s;
    auto links = std::make_shared<SessionLinks>(SessionLinks::standIns());
    links->tokenStore =
        std::make_shared<InMemoryTokenStore>(QString::fromLatin1(ApiHarness::token));
    links->sessionContainer = [&s] { return &s.h.container; };
    int logouts = 0;
    // Stands in for the real logout: it counts its calls and clears the token store that the links
    // share with it.
    links->forcedLogout = [&logouts,
                           tokens = links->tokenStore](ProviderContainer&) -> QCoro::Task<void> {
        ++logouts;
        std::static_pointer_cast<InMemoryTokenStore>(tokens)->clear();
        co_return;
    };
    SessionLinks::install(*links);
    s.onRequest = [](FakeHttpResponder* r) {
        r->send(FakeHttpReply::json(401, QJsonObject{{"message", "Unauthenticated."}}));
    };
    StreamReader reader(s.service.askLlmStream("c1", {}, "Q", {}, {}));
    EXPECT_EQ(reader.rest(), (QStringList{QString("error ") + ExceptionHandler::sessionExpired}));
    spinUntil([&] { return logouts > 0; });
    // Keeps the event loop running after the first logout, so that a second one would be counted
    // too.
    spinUntil([] { return false; }, 50);
    EXPECT_EQ(logouts, 1);
    SessionLinks::install(SessionLinks::standIns());
}
