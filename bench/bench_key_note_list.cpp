// The Key Note tab's cards of a minute with 300 members' notes (900 x 800 window, offscreen):
// "first screen": from the detail's members handed to the list to the window painted, with
// "built" the cards alive then (only those on screen are built); "scroll": 120 px a frame from
// the top to the bottom and back, each frame scrolled, laid out and painted, with
// "frame_max_ms", "frame_p99_ms" and "frames_over_16ms". Notes mix short and long texts,
// deltas, mentions and cut notes. Run with QT_QPA_PLATFORM=offscreen.
#include "features/auth/presentation/session_notifier.h"
#include "features/auth/presentation/session_providers.h"
#include "features/meeting_minute/presentation/widgets/member_key_note_card.h"
#include "features/meeting_minute/presentation/widgets/member_key_note_list.h"
#include "shared/theme/theme_controller.h"

#include "common_widget/positioned_list/positioned_list.h"
#include "framework/state/provider_container.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QScrollBar>
#include <QVBoxLayout>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

namespace {

// Times a list of key note cards, once from handing over the members to a painted window and once
// per frame while scrolling. Both benchmarks use the same generated members and place the list in
// a shown window with its own provider container and a fixed session. Posted events are delivered
// before the forced repaint, so pending layout work falls inside the measured time. The
// application object is created before the benchmarks run, since no widget can exist without it.
constexpr int kKeyNoteMembers = 300;

// Gives the list a fixed session without a login; its user id m-0 is also that of the first
// generated member.
class BenchKeyNoteSession final : public SessionNotifier {
protected:
    SessionState build(Ref&) override {
        SessionState session;
        session.token = QStringLiteral("bench");
        session.user = User{.id = QStringLiteral("m-0"), .name = QStringLiteral("Aye")};
        return session;
    }
};

// The kind of note follows i % 4, so 300 members give 75 of each kind, evenly mixed along the
// list. The ids m-0 to m-299 are distinct.
QList<MeetingMinuteMember> benchKeyNoteMembers() {
    QList<MeetingMinuteMember> members;
    const QString longText = QStringLiteral(
        "Walked through the quarter with the regional leads. Yangon is ahead of plan on new "
        "accounts but behind on renewals; Mandalay lost two distributors and needs help. ");
    for (int i = 0; i < kKeyNoteMembers; ++i) {
        MeetingMinuteMember member;
        member.id = QStringLiteral("m-%1").arg(i);
        member.name = QStringLiteral("Member %1 Aung").arg(i);
        switch (i % 4) {
        case 0:
            member.keyNote = QStringLiteral("Ship the invoice export before Friday.");
            break;
        case 1:
            // In a raw string \n stays a backslash and an n, which a JSON parser reads as a
            // newline; a real line break inside the quotes would be invalid JSON.
            member.keyNote = QStringLiteral(
                R"([{"insert":"Agreed with "},{"insert":{"mention":{"id":"m-2","name":"Member 2 Aung"}}},{"insert":" to pilot with two teams.\n"}])");
            break;
        case 2:
            // One copy has 163 characters, so it takes two (326) to fill a cut at 300.
            member.keyNote = longText.repeated(2).left(300);
            member.isTruncated = true;
            break;
        default:
            member.keyNote = longText;
            break;
        }
        members.append(member);
    }
    return members;
}

// Members are destroyed in reverse order: the window goes first and deletes its child list while
// the container handed to that list still exists.
struct KeyNoteWindow {
    ProviderContainer container{
        {sessionProvider.overrideWith([] { return std::make_unique<BenchKeyNoteSession>(); })}};
    QWidget window;
    MemberKeyNoteList* list = nullptr;

    KeyNoteWindow() {
        window.resize(900, 800);
        auto* layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        list = new MemberKeyNoteList(container, &window);
        layout->addWidget(list);
        window.show();
        QApplication::processEvents();
    }
};

void BM_KeyNoteFirstScreen(benchmark::State& state) {
    const QList<MeetingMinuteMember> members = benchKeyNoteMembers();
    int built = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto w = std::make_unique<KeyNoteWindow>();
        state.ResumeTiming();
        w->list->setMinute(QStringLiteral("bench-minute"), QStringLiteral("Planning"), members);
        QApplication::sendPostedEvents();
        w->window.repaint();
        state.PauseTiming();
        built = w->list->builtCardCount();
        // The teardown happens while the clock is paused, so it is not counted; the timer has to
        // run again before the iteration ends.
        w.reset();
        state.ResumeTiming();
    }
    state.counters["built"] = built;
    state.counters["members"] = kKeyNoteMembers;
}
BENCHMARK(BM_KeyNoteFirstScreen)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_KeyNoteScroll(benchmark::State& state) {
    KeyNoteWindow w;
    w.list->setMinute(QStringLiteral("bench-minute"), QStringLiteral("Planning"),
                      benchKeyNoteMembers());
    QApplication::sendPostedEvents();
    w.window.repaint();
    QScrollBar* bar = w.list->list()->findChild<QScrollBar*>();
    if (!bar) {
        state.SkipWithError("the list has no scroll bar");
        return;
    }
    std::vector<double> times;
    int direction = 1;
    int most = 0;
    QElapsedTimer clock;
    for (auto _ : state) {
        clock.start();
        // The bar clamps to its range, so the step onto an end may be shorter than 120: with a
        // maximum of 1000 it goes 960, 1000, 880. The direction turns on the frame after the end
        // was reached.
        if (bar->value() >= bar->maximum()) {
            direction = -1;
        } else if (bar->value() <= bar->minimum()) {
            direction = 1;
        }
        bar->setValue(bar->value() + direction * 120);
        QApplication::sendPostedEvents();
        w.window.repaint();
        times.push_back(double(clock.nsecsElapsed()) / 1e6);
        most = std::max(most, w.list->builtCardCount());
    }
    std::sort(times.begin(), times.end());
    state.counters["frame_max_ms"] = times.empty() ? 0 : times.back();
    // For 600 sorted frames the index is 594, leaving five slower frames above it; the integer
    // division keeps the index below the size.
    state.counters["frame_p99_ms"] = times.empty() ? 0 : times[times.size() * 99 / 100];
    state.counters["frames_over_16ms"] =
        double(std::count_if(times.begin(), times.end(), [](double ms) { return ms > 16; }));
    state.counters["max_built"] = most;
}
BENCHMARK(BM_KeyNoteScroll)->Unit(benchmark::kMillisecond)->Iterations(600);

} // namespace

int main(int argc, char** argv) {
    // The platform is chosen while QApplication is constructed, so this must come first; a value
    // set by the caller is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    ThemeController::instance().setThemeMode(AppThemeMode::light);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
