// The assistant's message rendering. A 2 KB Markdown answer (heading, list, table, one code
// block) parsed (goal under 0.5 ms) and built into a bubble with its parse cached, laid out
// at 900 px (goal under 1 ms); a 20 KB answer streamed in as 500 chunks and every cursor
// blink, each re-rendered and painted (goal: every one within a 16 ms frame, the slowest is
// reported as "worst_ms").

#include "features/ask/presentation/widgets/ask_markdown_view.h"
#include "features/ask/presentation/widgets/ask_message_bubble.h"
#include "features/ask/presentation/widgets/streaming_text.h"
#include "framework/async/virtual_time_source.h"
#include "framework/state/provider_container.h"
#include "shared/theme/app_fonts.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <algorithm>

namespace {

// Times three stages of showing an assistant's answer: parsing its Markdown, building a bubble
// from an already parsed answer, and redrawing a text that grows chunk by chunk. All three feed on
// the same generated answer, which the streaming case repeats until it is long enough. Painting
// goes into an offscreen image and the cursor blinks on virtual time, so neither a display nor
// real waiting is involved.
QString askBenchAnswer() {
    QString text = QStringLiteral("## Stock check\n\nThe **Yangon** store is ready for the "
                                  "count. What to do, in order:\n\n");
    for (int i = 1; i <= 8; ++i) {
        text +=
            QStringLiteral("- Step %1: count the shelves of aisle %1 and note the gaps\n").arg(i);
    }
    text += QStringLiteral("\n| Item | Count | Owner |\n|---|---:|---|\n");
    for (int i = 1; i <= 10; ++i) {
        // The first arg fills both %1 places and the second fills %2, so row 3 reads Item 3, 36,
        // Team 3.
        text += QStringLiteral("| Item %1 | %2 | Team %1 |\n").arg(i).arg(i * 12);
    }
    text += QStringLiteral("\n```python\ndef total(rows):\n    return sum(r.count for r in "
                           "rows)\n\nprint(total(stock))\n```\n\nCounts close at five; ask "
                           "me again when the numbers change.\n");
    // Pads the last paragraph with a 44-character sentence, so the result has between 2,048 and
    // 2,091 characters.
    while (text.size() < 2048) {
        text += QStringLiteral("More words to bring the answer to its size. ");
    }
    return text;
}

void BM_AskMarkdownParse(benchmark::State& state) {
    const QString text = askBenchAnswer();
    for (auto _ : state) {
        std::vector<MarkdownNode> nodes = MarkdownTree::parse(text);
        benchmark::DoNotOptimize(nodes);
    }
}
BENCHMARK(BM_AskMarkdownParse)->Unit(benchmark::kMicrosecond);

void BM_AskBubbleBuildCached(benchmark::State& state) {
    ProviderContainer container;
    ask::ChatMessage message;
    message.id = QStringLiteral("a1");
    message.content = askBenchAnswer();
    message.timestamp = QDateTime::currentDateTime();
    QWidget host;
    host.resize(900, 800);
    // Fills the parse cache before the counter is read, so the reported "parses" covers the loop
    // alone and stays 0 as long as the bubbles find the cached tree.
    ask::askParsedMarkdown(message.content);
    const int parsesBefore = ask::askMarkdownParseCount();
    for (auto _ : state) {
        ask::AskMessageBubble bubble(container, {.message = message, .userName = "Ann"}, &host);
        bubble.resize(900, bubble.heightForWidth(900));
        benchmark::DoNotOptimize(bubble.sizeHint());
    }
    state.counters["parses"] = ask::askMarkdownParseCount() - parsesBefore;
}
BENCHMARK(BM_AskBubbleBuildCached)->Unit(benchmark::kMicrosecond);

// Renders and paints the streaming text once; milliseconds taken.
double askStreamFrame(ask::StreamingText& text, QImage& frame, const std::function<void()>& step) {
    QElapsedTimer timer;
    timer.start();
    step();
    // Layout belongs to the frame's cost: the height for the new text is worked out before
    // painting. Anything below the image's 2,000 pixels is clipped.
    text.resize(860, text.heightForWidth(860));
    QPainter painter(&frame);
    text.render(&painter);
    return double(timer.nsecsElapsed()) / 1e6;
}

void BM_AskStreamingChunks(benchmark::State& state) {
    QString whole;
    while (whole.size() < 20480) {
        whole += askBenchAnswer();
    }
    const int chunks = 500;
    // Rounding up makes 500 pieces cover the whole text: 20,480 / 500 gives 40, plus 1 is 41, and
    // 500 × 41 = 20,500. left() cuts off the excess.
    const int piece = int(whole.size() / chunks) + 1;
    VirtualTimeSource time;
    QImage frame(860, 2000, QImage::Format_ARGB32_Premultiplied);
    double worst = 0;
    for (auto _ : state) {
        QWidget host;
        // The host owns the text and deletes it at the end of the pass, while the time source
        // outlives both.
        auto* text = new ask::StreamingText(QString(), {}, &host, &time);
        host.show();
        for (int i = 1; i <= chunks; ++i) {
            const QString part = whole.left(qsizetype(i) * piece);
            // Each step hands over the whole text so far, not just the new piece.
            worst = std::max(worst, askStreamFrame(*text, frame, [&] { text->setText(part); }));
        }
        for (int blink = 0; blink < 10; ++blink) {
            worst = std::max(worst, askStreamFrame(*text, frame, [&] {
                                 time.advance(ask::StreamingText::blinkMs);
                             }));
        }
    }
    state.counters["worst_ms"] = worst;
}
BENCHMARK(BM_AskStreamingChunks)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv) {
    // Qt picks its platform plugin while QApplication is constructed, so this must come first.
    qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen"));
    QApplication app(argc, argv);
    AppFonts::registerBundled();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
