// The record sheet on a two-hour transcript: 2,000 paragraphs, about 150 KB. Reported: the
// sheet built with its state and painted once at 1400 × 900 (goal: one 16 ms frame), and one
// frame of scrolling the paragraph list by 40 px (goal: 60 fps, under 16 ms); the paragraphs are
// laid out once and only those in view are painted ("painted" counts them).

#include "features/meeting_minute/presentation/providers/record_meeting_minute_notifier.h"
#include "features/meeting_minute/presentation/widgets/record_meeting_minute_side_sheet.h"
#include "features/meeting_minute/presentation/widgets/transcript_paragraph_view.h"
#include "framework/async/virtual_time_source.h"
#include "framework/state/provider_container.h"
#include "framework/state/provider_subscription.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QScrollBar>

#include <benchmark/benchmark.h>

namespace {

// Builds 2,000 paragraphs, each closed by a blank line. The speaker is i % 7 + 1, so it runs from
// 1 to 7: i = 6 gives Speaker 7 and i = 7 gives Speaker 1.
QString twoHourTranscript() {
    QString text;
    for (int i = 1; i <= 2000; ++i) {
        text += QStringLiteral("Speaker %1: item %2 of the plan agreed; owner, date and open "
                               "points noted.\n\n")
                    .arg(i % 7 + 1)
                    .arg(i);
    }
    return text;
}

// The text is built on the first call and kept until the program ends, so both benchmarks share
// one copy and the returned reference stays valid. Each benchmark calls this before its loop,
// which keeps the building out of the timing.
const QString& recordBenchTranscript() {
    static const QString text = twoHourTranscript();
    return text;
}

void paintOnce(QWidget& widget) {
    QImage frame(widget.size(), QImage::Format_ARGB32_Premultiplied);
    widget.render(&frame);
}

void BM_OpenRecordSheetOnTwoHourTranscript(benchmark::State& state) {
    // Declared before the containers that take its address, so it outlives them.
    VirtualTimeSource time;
    const RecordMeetingMinuteSheetKey key{.audioPath = QString(),
                                          .draftId = QStringLiteral("d"),
                                          .eventId = QStringLiteral("e"),
                                          .initialTranscript = recordBenchTranscript(),
                                          .meetingMinuteId = QStringLiteral("m"),
                                          .recordingSeconds = 7200};
    int painted = 0;
    for (auto _ : state) {
        // A new container and sheet per iteration, so no state carries over from the last opening.
        // The sheet is declared second and so destroyed first, while its container still exists.
        ProviderContainer container(&time);
        RecordMeetingMinuteSideSheet sheet(container, key);
        // Evaluated left to right in integers: 1400 * 4 / 10 is 560. Writing 4 / 10 first would
        // give 0.
        sheet.resize(1400 * 4 / 10, 900);
        paintOnce(sheet);
        painted = sheet.paragraphs()->lastPaintedCount();
        benchmark::DoNotOptimize(painted);
    }
    state.counters["paragraphs"] = 2000;
    state.counters["painted"] = painted;
    state.counters["bytes"] = double(recordBenchTranscript().toUtf8().size());
}

void BM_ScrollTwoHourTranscriptOneFrame(benchmark::State& state) {
    TranscriptParagraphView view;
    view.resize(520, 700);
    view.setTranscript(recordBenchTranscript());
    QImage frame(view.viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    // Painted once before the loop, so the first layout is not timed and is already counted in the
    // baseline below.
    view.viewport()->render(&frame);
    const int passes = view.layoutPasses();
    QScrollBar* bar = view.verticalScrollBar();
    for (auto _ : state) {
        // Jumps back to the top when a full step would pass the end: with a maximum of 100 the
        // values go 40, 80, 0. Stopping at the end instead would time frames that do not scroll.
        bar->setValue(bar->value() + 40 > bar->maximum() ? 0 : bar->value() + 40);
        view.viewport()->render(&frame);
    }
    state.counters["painted"] = view.lastPaintedCount();
    // The difference from the baseline: 0 means that scrolling caused no new layout.
    state.counters["relayouts"] = view.layoutPasses() - passes;
}

} // namespace

BENCHMARK(BM_OpenRecordSheetOnTwoHourTranscript)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScrollTwoHourTranscriptOneFrame)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    // Has to come before the QApplication, which picks its platform plugin while it is
    // constructed.
    qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen"));
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
