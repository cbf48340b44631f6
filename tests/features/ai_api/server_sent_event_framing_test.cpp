/*
 * Checks that a server-sent event body gives the same chunks however it is cut on the way. The
 * framer turns bytes into events, parseSseEvent turns an event into a chunk or nothing, and
 * describeChunk makes it a line to compare. Each body is fed whole, byte by byte and split at
 * every position, with a fresh framer each time. A last test looks at the framed events directly.
 */
#include "base_repositories/api/server_sent_event_framer.h"
#include "core/types/json_fields.h"
#include "features/ai_api/data/datasources/llm_answer_stream.h"
#include "qt_printers.h"

#include <gtest/gtest.h>

namespace {

// Prints more fields than the kind alone needs, so a value read into the wrong field shows up; for
// done, the last number counts the attachments.
QString describeChunk(const LlmStreamChunk& c) {
    const auto o = [](const std::optional<QString>& v) { return v.value_or(QStringLiteral("-")); };
    switch (c.kind) {
    case LlmStreamEventKind::meta:
        return QStringLiteral("meta %1/%2/%3")
            .arg(o(c.sessionId), o(c.sessionTitle), o(c.userMessageId));
    case LlmStreamEventKind::delta:
        return QStringLiteral("delta[%1]").arg(o(c.text));
    case LlmStreamEventKind::done:
        return QStringLiteral("done %1/%2/%3/%4/%5")
            .arg(o(c.sessionId), o(c.messageId), o(c.content),
                 c.createdAt ? c.createdAt->toUTC().toString(Qt::ISODate) : "-")
            .arg(c.attachments.size());
    case LlmStreamEventKind::error:
        return QStringLiteral("error[%1]").arg(o(c.errorMessage));
    }
    return {};
}

// Frames `pieces` in order as a reader of the stream would: chunks until `done`, and any
// failure as the last line.
QStringList frameInPieces(const QList<QByteArray>& pieces) {
    ServerSentEventFramer framer;
    QList<ServerSentEvent> events;
    QStringList seen;
    // Marks the first event not yet parsed. It lives outside drain, so each call goes on where the
    // last one stopped.
    qsizetype next = 0;
    const auto drain = [&]() {
        for (; next < events.size(); ++next) {
            // An event that gives no chunk, such as one without a name or with a bare word as
            // data, is skipped without ending the reading.
            if (const std::optional<LlmStreamChunk> chunk =
                    LlmAnswerStream::parseSseEvent(events[next])) {
                seen << describeChunk(*chunk);
                if (chunk->kind == LlmStreamEventKind::done) {
                    return true;
                }
            }
        }
        return false;
    };
    try {
        for (const QByteArray& piece : pieces) {
            framer.feed(piece, events);
            if (drain()) {
                return seen;
            }
        }
        // Completes a last event that has no empty line after it.
        framer.finish(events);
        // Draining comes first, so chunks framed before the bad bytes are listed ahead of the
        // failure. If done is among them, the failure is not reported.
        if (!drain() && framer.failed()) {
            seen << QStringLiteral("fails: utf-8");
        }
    } catch (const JsonShapeError&) {
        seen << QStringLiteral("fails: shape");
    }
    return seen;
}

} // namespace

TEST(ServerSentEventFramingTest, EveryWayOfCuttingTheBodyGivesTheSameChunks) {
    struct Case {
        const char* name;
        QByteArray body;
        QStringList expected;
    };
    // Each of these characters takes three bytes in UTF-8, so many of the cuts fall inside one.
    const QByteArray myanmar = QStringLiteral("မင်္ဂလာပါ").toUtf8();
    // A line of blanks is not an empty line, so that event stays open: the later "event: meta"
    // replaces the name delta, and the result is "meta -/-/-". In the malformed row \xC3 needs a
    // continuation byte but is followed by \x28; in the last row \xE1\x80 is a three-byte
    // character missing its end.
    const Case cases[] = {
        {"blank after the colon or not",
         "event: delta\ndata:{\"text\":\"a\"}\n\nevent:delta\ndata: {\"text\":\"b\"}\n\n",
         {"delta[a]", "delta[b]"}},
        {"second blank kept", "event: delta\ndata:  \"x\"\n\n", {}},
        {"object over two data lines",
         "event: meta\ndata: {\"session\":\ndata: {\"id\":\"s1\",\"title\":\"T\"}}\n\n",
         {"meta s1/T/-"}},
        {"leading empty data line leaves no trace",
         "event: delta\ndata:\ndata: {\"text\":\"c\"}\n\n",
         {"delta[c]"}},
        {"comments between events",
         ": keep-alive\nevent: delta\n: ping\ndata: {\"text\":\"d\"}\n\n",
         {"delta[d]"}},
        {"a bare word is skipped and reading goes on",
         "event: delta\ndata: hello\n\nevent: delta\ndata: {\"text\":\"e\"}\n\n",
         {"delta[e]"}},
        {"no event line", "data: {\"text\":\"f\"}\n\n", {}},
        {"event name without data", "event: meta\n\nevent: delta\ndata: {}\n\n", {"delta[]"}},
        {"field name in other case", "Event: delta\ndata: {\"text\":\"g\"}\n\n", {}},
        {"lone CR line ends",
         "event: delta\rdata: {\"text\":\"h\"}\r\revent: delta\rdata: {\"text\":\"i\"}\r\r",
         {"delta[h]", "delta[i]"}},
        {"CR LF line ends", "event: delta\r\ndata: {\"text\":\"j\"}\r\n\r\n", {"delta[j]"}},
        {"a line of blanks does not complete the event",
         "event: delta\ndata: {\"text\":\"k\"}\n   \nevent: meta\n\n",
         {"meta -/-/-"}},
        {"last event without its empty line", "event: delta\ndata: {\"text\":\"l\"}", {"delta[l]"}},
        {"events after done are not read",
         "event: done\ndata: {}\n\nevent: delta\ndata: {\"text\":\"m\"}\n\n",
         {"done -/-/-/-/0"}},
        {"done with its message",
         "event: done\ndata: {\"message\":{\"id\":\"m9\",\"session_id\":\"s1\",\"content\":\"Hi\","
         "\"created_at\":\"2025-01-02T03:04:05Z\",\"attachments\":[{\"id\":\"f\"},3]}}\n\n",
         {"done s1/m9/Hi/2025-01-02T03:04:05Z/1"}},
        {"error event does not end the stream",
         "event: error\ndata: {\"error\":\"quota\"}\n\nevent: error\ndata: "
         "{\"message\":null,\"detail\":\"d\"}\n\n"
         "event: error\ndata: {}\n\n",
         {"error[quota]", "error[d]", "error[-]"}},
        {"myanmar text",
         "event: delta\ndata: {\"text\":\"" + myanmar + "\"}\n\n",
         {"delta[" + QStringLiteral("မင်္ဂလာပါ") + "]"}},
        {"plain json body", "{\"message\":\"nope\"}", {}},
        {"error message of the wrong type",
         "event: delta\ndata: {\"text\":\"n\"}\n\nevent: error\ndata: {\"message\":42}\n\n",
         {"delta[n]", "fails: shape"}},
        {"malformed utf-8 mid-body",
         "event: delta\ndata: {\"text\":\"o\"}\n\nevent: delta\ndata: \xC3\x28\n\n",
         {"delta[o]", "fails: utf-8"}},
        {"body cut inside a character",
         "event: delta\ndata: {\"text\":\"p\"}\n\n\xE1\x80",
         {"delta[p]", "fails: utf-8"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(frameInPieces({c.body}).join(" | "), c.expected.join(" | ")) << c.name;
        QList<QByteArray> bytes;
        for (qsizetype i = 0; i < c.body.size(); ++i) {
            bytes << c.body.mid(i, 1);
        }
        EXPECT_EQ(frameInPieces(bytes).join(" | "), c.expected.join(" | "))
            << c.name << " byte by byte";
        for (qsizetype cut = 1; cut < c.body.size(); ++cut) {
            // Stops at the first bad cut, since one fault would otherwise be reported for a long
            // run of positions.
            ASSERT_EQ(frameInPieces({c.body.left(cut), c.body.mid(cut)}).join(" | "),
                      c.expected.join(" | "))
                << c.name << " cut at " << cut;
        }
    }
}

TEST(ServerSentEventFramingTest, DataLinesJoinWithLineFeedsAndABlankIsDroppedOnce) {
    ServerSentEventFramer framer;
    QList<ServerSentEvent> events;
    // The lines "a", "" and "b" join to "a\n\nb". Of the two blanks in the second event only the
    // first is dropped.
    framer.feed("event: x\ndata: a\ndata:\ndata: b\n\ndata:  two blanks\n\n", events);
    framer.finish(events);
    ASSERT_EQ(events.size(), 2);
    EXPECT_EQ(events[0], (ServerSentEvent{QString("x"), "a\n\nb"}));
    // The second event has no name line, and the name "x" of the first must not carry over to it.
    EXPECT_EQ(events[1], (ServerSentEvent{std::nullopt, " two blanks"}));
}
