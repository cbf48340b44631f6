// Template documents and the summary stream. A 30 KB template-shaped summary (40 sections,
// 6 tables, group cards) parsed, walked and laid out at 900 px; the same summary streamed
// in as 1,000 chunks, each chunk reassembled, fence-stripped, parsed, laid out and painted
// offscreen (the slowest chunk is reported as "worst_chunk_ms"); 2,000 chunks reassembled in
// order, one after another.

#include "features/meeting_minute/presentation/controllers/summary_stream_controller.h"
#include "features/meeting_minute/presentation/widgets/template_document/template_document_layout.h"
#include "features/meeting_minute/presentation/widgets/template_document/template_walker.h"
#include "features/meeting_minute/presentation/widgets/template_document_view.h"
#include "framework/async/coro.h"
#include "framework/async/virtual_time_source.h"
#include "shared/theme/app_fonts.h"
#include "shared/theme/app_theme.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QJsonObject>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>

namespace {

// Each section has a heading, an opening paragraph and a detail part, then one of three endings
// chosen by its number. The text depends on nothing outside the function, so runs can be compared
// with each other.
QString templateBenchSummary() {
    QString text = QStringLiteral("###### MEETING MINUTES\n# Quarterly planning\n\n"
                                  "**Meeting Goal:** Agree on the plan &amp; owners.\n\n");
    int tables = 0;
    for (int s = 1; s <= 40; ++s) {
        // One arg() call replaces every %1 in the string, so section 5 reads "## 5. Section 5
        // (Notes)".
        text += QStringLiteral("## %1. Section %1 (Notes)\n\n").arg(s);
        text += QStringLiteral("Opening words of section %1: what was on the table, who spoke "
                               "to it and what the room thought of it before moving on to the "
                               "details below, and the numbers it was based on. Questions "
                               "raised were answered or noted for later.\n\n")
                    .arg(s);
        text += QStringLiteral("### A. Detail\n\nThe team went through item %1 and agreed on "
                               "the next steps for the coming weeks, with the owners named and "
                               "the dates set for each of them.\n\n- First point of the "
                               "section\n- Second point with **bold** text\n- Third point "
                               "that takes a little longer to say than the others\n\n"
                               "**Owner:** The product team, with help from support\n\n")
                    .arg(s);
        // The table test comes first, so section 21, which divides by both 7 and 3, gets a table
        // and not the option pair.
        if (s % 7 == 0 && tables < 6) {
            ++tables;
            text += QStringLiteral("| No. | Task | Owner | Risks |\n|---|---|---|---|\n");
            for (int r = 1; r <= 8; ++r) {
                text += QStringLiteral("| %1 | Task %1 | [Owner] | Low |\n").arg(r);
            }
            // The blank line ends the table; without it the next heading would follow straight on
            // the last row.
            text += QLatin1Char('\n');
        } else if (s % 3 == 0) {
            text += QStringLiteral("**Option A** Build it\n\n**Pros:** Fits\n\n**Cons:** Slow\n\n"
                                   "**Option B** Buy it\n\n**Pros:** Fast\n\n**Cons:** Fee\n\n");
        } else {
            text += QStringLiteral("Some closing words for the section that wrap over a line "
                                   "or two at the width of a desktop page.\n\n");
        }
    }
    text += QStringLiteral("---\n\n**Key Note By:**\nAnn Lee\nSecretary\n\n> Generated [ "
                           "\u2026 ] check it.\n");
    return text;
}

// Built on the first call and kept until the program ends, so the returned reference stays valid
// and the building can be done outside the timed loops.
const QString& templateBenchText() {
    static const QString text = templateBenchSummary();
    return text;
}

// Both the blocks and the layout are made anew and freed in every round. The kb counter is the
// UTF-8 size, not the number of QChars, so the ellipsis near the end counts as three bytes.
void BM_ParseWalkLayout30KB(benchmark::State& state) {
    const QString& text = templateBenchText();
    const AppThemeData theme = AppTheme::lightTheme();
    for (auto _ : state) {
        const std::vector<TemplateBlock> blocks = TemplateWalker::blocksOf(text);
        const TemplateDocumentLayout layout =
            TemplateDocumentLayout::build(blocks, theme, true, 900);
        benchmark::DoNotOptimize(layout.height());
    }
    state.counters["kb"] = double(text.toUtf8().size()) / 1024;
}

// Finishes without suspending and hands back a release callable that does nothing.
QCoro::Task<SummaryStreamController::Release> templateBenchSubscribe() {
    co_return [] {};
}
// The co_return is what makes this function a coroutine, as it has nothing to await.
QCoro::Task<void> templateBenchConnected() {
    co_return;
}

// A controller with fake socket callables; returns the delta handler.
std::unique_ptr<SummaryStreamController>
templateBenchController(VirtualTimeSource& time, std::function<void(const QString&)> onText,
                        ReverbEventHandler* delta) {
    SummaryStreamController::Params params;
    params.meetingMinuteId = QStringLiteral("m1");
    params.awaitConnection = [] { return templateBenchConnected(); };
    // delta is captured as a pointer, so the caller's handler variable must still exist when
    // subscribe runs. The handler is copied out because the map is a parameter and is gone once
    // this lambda returns.
    params.subscribe = [delta](QString, ReverbHandlerMap events) {
        for (const auto& [name, handler] : events) {
            if (name == QLatin1String("MeetingMinuteSummaryDelta")) {
                *delta = handler;
            }
        }
        return templateBenchSubscribe();
    };
    params.onTextChanged = std::move(onText);
    params.onComplete = [] {};
    params.onFailed = [] {};
    params.onRestarted = [] {};
    auto controller = std::make_unique<SummaryStreamController>(params, time);
    // The callers use *delta as soon as this function returns, so start() must have reached
    // subscribe by then. The two coroutines above complete at once and add no wait.
    TaskResult<bool> started(controller->start());
    return controller;
}

// The text is wrapped in a markdown fence so that stripping the fence is part of the work. The
// worst time is kept across all rounds, outside the loop.
void BM_StreamOneThousandChunksIntoTheView(benchmark::State& state) {
    const QString text =
        QStringLiteral("```markdown\n") + templateBenchText() + QStringLiteral("\n```");
    // Division rounded up, which gives at most 1,000 chunks and often a few less: 30,500
    // characters make chunks of 31 and so 984 of them. The chunks counter reports the real number.
    const qsizetype chunkSize = (text.size() + 999) / 1000;
    QStringList chunks;
    for (qsizetype i = 0; i < text.size(); i += chunkSize) {
        chunks.append(text.mid(i, chunkSize));
    }
    double worstMs = 0;
    for (auto _ : state) {
        // The controller is declared last and so destroyed first, while the time source, the view,
        // the frame and the handler that it or its callbacks refer to still exist.
        VirtualTimeSource time;
        TemplateDocumentView view;
        view.resize(900, 600);
        QImage frame(900, 600, QImage::Format_ARGB32_Premultiplied);
        ReverbEventHandler delta;
        auto controller = templateBenchController(
            time,
            [&](const QString& assembled) {
                // The view receives the whole text so far, not just the new chunk, and is painted
                // right here. The clock around delta() therefore includes the painting when the
                // callback runs within that call.
                view.setMarkdown(assembled);
                QPainter painter(&frame);
                view.render(&painter);
            },
            &delta);
        for (int seq = 1; seq <= chunks.size(); ++seq) {
            QElapsedTimer clock;
            clock.start();
            // Sequence numbers start at 1 while the list starts at 0, hence seq - 1.
            delta(QJsonObject{{"delta", chunks[seq - 1]}, {"seq", seq}});
            worstMs = std::max(worstMs, clock.nsecsElapsed() / 1e6);
        }
    }
    state.counters["chunks"] = double(chunks.size());
    state.counters["worst_chunk_ms"] = worstMs;
}

// No view takes part: the callback only notes the length of the text, which leaves the
// controller's own work. Each round has a new controller, so the numbering can start at 1 again.
void BM_ReassembleTwoThousandChunks(benchmark::State& state) {
    for (auto _ : state) {
        VirtualTimeSource time;
        ReverbEventHandler delta;
        qsizetype last = 0;
        auto controller = templateBenchController(
            time, [&](const QString& text) { last = text.size(); }, &delta);
        for (int seq = 1; seq <= 2000; ++seq) {
            delta(QJsonObject{{"delta", QStringLiteral("chunk %1 text ").arg(seq)}, {"seq", seq}});
        }
        benchmark::DoNotOptimize(last);
    }
}

// Five repetitions are run and only their aggregates, such as the mean and the median, are
// reported.
BENCHMARK(BM_ParseWalkLayout30KB)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
// One iteration is one whole document streamed in, so the time shown is for all chunks together.
BENCHMARK(BM_StreamOneThousandChunksIntoTheView)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ReassembleTwoThousandChunks)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char** argv) {
    // Must be set before QApplication is constructed, which is when the platform plugin is chosen.
    // It replaces any value from the environment.
    qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen"));
    QApplication app(argc, argv);
    // Qt's font database needs the application object, and the fonts have to be in place before
    // any benchmark measures text.
    AppFonts::registerBundled();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
