// The meeting minute detail on long content. Reported: a 150 KB transcript split into
// paragraphs, laid out and painted once at 700 × 800 (goal: under 20 ms), one frame of
// scrolling it by 40 px (goal: 60 fps, under 16 ms); the Key Note tab of a minute with 300
// members' notes built and painted once (goal: one 16 ms frame; "cards" counts those built,
// only the visible ones) and one frame of scrolling it by a wheel step (goal: under 16 ms).

#include "common_widget/buttons/common_popup_menu.h"
#include "common_widget/positioned_list/positioned_list.h"
#include "features/auth/presentation/session_notifier.h"
#include "features/auth/presentation/session_providers.h"
#include "features/meeting_minute/presentation/widgets/meeting_minute_detail_panel.h"
#include "features/meeting_minute/presentation/widgets/member_key_note_card.h"
#include "features/meeting_minute/presentation/widgets/transcript_paragraphs.h"
#include "framework/async/virtual_time_source.h"
#include "framework/state/provider_container.h"

#include <QApplication>
#include <QImage>
#include <QScrollBar>
#include <QWheelEvent>

#include <benchmark/benchmark.h>

namespace {

// The length is checked before each append, so the last paragraph is never cut and the text ends a
// little over 153,600 characters. Each item closes with two line breaks, which leaves an empty
// line between paragraphs, and the speaker number runs from 1 to 7 and starts again.
QString longTranscript() {
    QString text;
    int i = 0;
    while (text.size() < 150 * 1024) {
        text +=
            QStringLiteral("Speaker %1: item %2 of the plan was discussed at length; the owner, "
                           "the date, the budget line and the open points were noted, and "
                           "the team agreed to review it again next week.\n\n")
                .arg(i % 7 + 1)
                .arg(i);
        ++i;
    }
    return text;
}

// Built on the first call and kept for the rest of the process, so both transcript benchmarks read
// the same text and the returned reference stays valid.
const QString& detailBenchTranscript() {
    static const QString text = longTranscript();
    return text;
}

// Gives the key note tab a signed-in session with no login or storage behind it. Its user id "p0"
// is also the id of the first member made by threeHundredNotes, so the signed-in user is one of
// the minute's members.
class BenchSession final : public SessionNotifier {
protected:
    SessionState build(Ref&) override {
        SessionState session;
        session.token = QStringLiteral("bench");
        session.user = User{.id = QStringLiteral("p0"), .name = QStringLiteral("Bench")};
        return session;
    }
};

// Member ids run from "p0" to "p299" without repeats, and every member has a submitted, non-empty
// note.
MeetingMinute threeHundredNotes() {
    MeetingMinute minute;
    minute.id = QStringLiteral("bench");
    minute.title = QStringLiteral("All hands");
    for (int i = 0; i < 300; ++i) {
        MeetingMinuteMember member;
        member.id = QStringLiteral("p%1").arg(i);
        member.name = QStringLiteral("Member %1").arg(i);
        member.keyNote = QStringLiteral("Note %1: follow up with the vendor on the delayed parts "
                                        "and copy finance on the mail.")
                             .arg(i);
        // True for 0, 5, 10 and so on up to 295, which makes 60 of the 300 notes truncated.
        member.isTruncated = i % 5 == 0;
        member.status = MeetingNoteStatus::submitted;
        minute.members.push_back(member);
    }
    return minute;
}

void BM_SplitAndLayOut150KbTranscript(benchmark::State& state) {
    int painted = 0;
    int paragraphs = 0;
    for (auto _ : state) {
        // A new view in each pass keeps any earlier split or layout from being reused, so the time
        // covers building, layout, painting and destruction.
        TranscriptParagraphs view(detailBenchTranscript(), 14, 1.6);
        view.resize(700, 800);
        QImage frame(view.viewport()->size(), QImage::Format_ARGB32_Premultiplied);
        view.viewport()->render(&frame);
        // The counts are copied out here because the view is gone at the end of the pass, while
        // the counters are set after the loop.
        painted = view.lastPaintedCount();
        paragraphs = int(view.paragraphs().size());
        benchmark::DoNotOptimize(painted);
    }
    state.counters["paragraphs"] = paragraphs;
    state.counters["painted"] = painted;
    state.counters["bytes"] = double(detailBenchTranscript().toUtf8().size());
}

void BM_Scroll150KbTranscriptOneFrame(benchmark::State& state) {
    TranscriptParagraphs view(detailBenchTranscript(), 14, 1.6);
    view.resize(700, 800);
    QImage frame(view.viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    view.viewport()->render(&frame);
    // Taken after the first frame, so the passes needed for the initial layout are left out of
    // "relayouts". That counter is a total over all timed frames: 0 means that scrolling never
    // laid the text out again.
    const int passes = view.layoutPasses();
    QScrollBar* bar = view.verticalScrollBar();
    for (auto _ : state) {
        // Goes back to the top when a full step would pass the end. With a maximum of 10,000, a
        // value of 9,960 still moves to 10,000, while 9,980 would give 10,020 and becomes 0. The
        // jump to the top is timed like any other frame.
        bar->setValue(bar->value() + 40 > bar->maximum() ? 0 : bar->value() + 40);
        view.viewport()->render(&frame);
    }
    state.counters["painted"] = view.lastPaintedCount();
    state.counters["relayouts"] = view.layoutPasses() - passes;
}

void BM_KeyNoteTabFirstFrame300Members(benchmark::State& state) {
    // Declared before the container, which is given its address, so it is destroyed after it.
    VirtualTimeSource time;
    ProviderContainer container(
        {sessionProvider.overrideWith([] { return std::make_unique<BenchSession>(); })}, &time);
    const MeetingMinute minute = threeHundredNotes();
    int cards = 0;
    for (auto _ : state) {
        // The tab is built and destroyed inside the pass, so both are in the measured time; the
        // container and the minute are shared by all passes.
        MeetingMinuteKeyNoteTab tab(container, minute, true, true);
        tab.resize(900, 800);
        QImage frame(tab.size(), QImage::Format_ARGB32_Premultiplied);
        tab.render(&frame);
        // The search goes through all descendants, so this counts the cards that exist after the
        // frame, whether or not they were painted.
        cards = int(tab.findChildren<MemberKeyNoteCard*>().size());
        benchmark::DoNotOptimize(cards);
    }
    state.counters["members"] = 300;
    state.counters["cards"] = cards;
    container.dispose();
}

void BM_ScrollKeyNoteTabOneFrame(benchmark::State& state) {
    VirtualTimeSource time;
    ProviderContainer container(
        {sessionProvider.overrideWith([] { return std::make_unique<BenchSession>(); })}, &time);
    const MeetingMinute minute = threeHundredNotes();
    {
        // The inner block destroys the tab before the container it was given is disposed.
        MeetingMinuteKeyNoteTab tab(container, minute, true, true);
        tab.resize(900, 800);
        tab.show();
        QImage frame(tab.size(), QImage::Format_ARGB32_Premultiplied);
        tab.render(&frame);
        int step = 0;
        for (auto _ : state) {
            // Steps 0 to 199 scroll down, 200 to 399 scroll up, and 400 starts down again. One
            // wheel notch is 120 in Qt's angle units, and a negative value moves towards the end
            // of the list.
            const int delta = (step++ / 200) % 2 == 0 ? -120 : 120;
            QWheelEvent wheel(QPointF(450, 400), QPointF(450, 400), QPoint(), QPoint(0, delta),
                              Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
            // Delivered directly, so the list has handled the wheel event before the next line
            // paints.
            QCoreApplication::sendEvent(tab.list(), &wheel);
            tab.render(&frame);
        }
        // Read while the tab is alive, since the list belongs to it.
        state.counters["built"] = tab.list()->builtWidgetCount();
    }
    container.dispose();
}

} // namespace

BENCHMARK(BM_SplitAndLayOut150KbTranscript)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Scroll150KbTranscriptOneFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KeyNoteTabFirstFrame300Members)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScrollKeyNoteTabOneFrame)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    // Qt reads this variable when the application object is constructed, so it has to be set
    // first. A value given from outside is replaced.
    qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen"));
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
