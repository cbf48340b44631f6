// A long personal AI answer: 10,000 "delta" events of about 60 bytes of JSON each (Myanmar
// text among them), read in 1,460-byte pieces as they come off the network. Framing and
// decoding together should stay under 15 ms on one core; framing alone at 300 MB/s or more.

#include "base_repositories/api/server_sent_event_framer.h"
#include "features/ai_api/data/datasources/llm_answer_stream.h"

#include <QByteArray>
#include <QList>

#include <benchmark/benchmark.h>

namespace {

constexpr int kAnswerEvents = 10000;
constexpr qsizetype kNetworkPiece = 1460;

QByteArray answerBody() {
    QByteArray body;
    const QByteArray myanmar = QStringLiteral("မြန်မာ").toUtf8();
    for (int i = 0; i < kAnswerEvents; ++i) {
        // Every third event carries Myanmar text, whose letters take three bytes each in UTF-8, so
        // a network piece can end inside a character as well as inside a line.
        const QByteArray text = i % 3 == 0
                                    ? myanmar + " " + QByteArray::number(i)
                                    : QByteArray("piece of the answer ") + QByteArray::number(i);
        body += "event: delta\ndata: {\"text\":\"" + text + "\",\"seq\":" + QByteArray::number(i) +
                "}\n\n";
    }
    return body;
}

// Built on the first call and shared after that. Both benchmarks fetch it before their loops, so
// building it is not timed.
const QByteArray& sharedAnswerBody() {
    static const QByteArray body = answerBody();
    return body;
}

void BM_FrameAnswerStream(benchmark::State& state) {
    const QByteArray& body = sharedAnswerBody();
    for (auto _ : state) {
        ServerSentEventFramer framer;
        QList<ServerSentEvent> events;
        // The last piece is shorter: qMin cuts it to what is left, since sliced() must stay within
        // the body.
        for (qsizetype at = 0; at < body.size(); at += kNetworkPiece) {
            framer.feed(QByteArrayView(body).sliced(at, qMin(kNetworkPiece, body.size() - at)),
                        events);
            events.resize(0);
        }
        framer.finish(events);
        benchmark::DoNotOptimize(events);
    }
    // Gives the bytes per second to hold against the framing goal.
    state.SetBytesProcessed(state.iterations() * body.size());
}
BENCHMARK(BM_FrameAnswerStream)->Unit(benchmark::kMillisecond);

void BM_FrameAndDecodeAnswerStream(benchmark::State& state) {
    const QByteArray& body = sharedAnswerBody();
    for (auto _ : state) {
        ServerSentEventFramer framer;
        QList<ServerSentEvent> events;
        qsizetype chunks = 0;
        for (qsizetype at = 0; at < body.size(); at += kNetworkPiece) {
            framer.feed(QByteArrayView(body).sliced(at, qMin(kNetworkPiece, body.size() - at)),
                        events);
            for (const ServerSentEvent& event : events) {
                // Adds 1 for a decoded event and 0 for one that gave no value.
                chunks += LlmAnswerStream::parseSseEvent(event).has_value();
            }
            events.resize(0);
        }
        // Events that only finish() would hand over are not decoded, so the count below is reached
        // only if feeding alone yields all 10,000. Each event in the body ends with its own blank
        // line.
        framer.finish(events);
        if (chunks != kAnswerEvents) {
            state.SkipWithError("not every event decoded");
        }
    }
    state.SetBytesProcessed(state.iterations() * body.size());
}
BENCHMARK(BM_FrameAndDecodeAnswerStream)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
