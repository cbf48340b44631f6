/*
 * Takes pictures of the meeting-minute page, first in the app's window and then in a narrow window
 * of its own. The list never loads: each container is given a finished list state, served by a
 * notifier that returns it as it is, while the repository holds the seeded minutes for the detail.
 * Each case pushes the page, lets it settle, saves it and closes it, and disposes of its container
 * last. In the narrow window a single page is kept open while a row is tapped and the list is then
 * emptied. Failed steps are gathered into one result and do not end the run.
 */
#include "meeting_minute_page_shots.h"
#include "meeting_minute_shot_repository.h"

#include "shot_settle.h"

#include "core/session/app_keys.h"
#include "core/socket/check/socket_check_port.h"
#include "core/socket/check/socket_check_providers.h"
#include "features/auth/presentation/session_notifier.h"
#include "features/auth/presentation/session_providers.h"
#include "features/company/presentation/current_company_providers.h"
#include "features/meeting_minute/presentation/pages/meeting_minute_page.h"
#include "features/meeting_minute/presentation/providers/meeting_minute_list_notifier.h"
#include "features/meeting_minute/presentation/providers/meeting_minute_providers.h"
#include "features/meeting_minute/presentation/widgets/meeting_minute_list_panel.h"
#include "framework/navigation/navigator.h"
#include "framework/navigation/page_route.h"
#include "framework/state/provider_container.h"
#include "my_app.h"

#include <QCoreApplication>
#include <QEvent>

#include <memory>

namespace {

// The session, each minute's creator and its single member share this id, so the signed-in user
// has a part in each row.
const QString kPageShotUser = QStringLiteral("u-thandar");

// The three flags decide the matching content: transcript and summary text and the recording's
// address are filled in just when their flag is set, so a row's marks and its detail agree.
MeetingMinute pageShotMinute(int n, const QString& title, const QString& location, QTime time,
                             bool transcript, bool summary, bool recording, int seconds = 0) {
    MeetingMinute minute;
    // Pads the number to two digits, so 1 becomes 9501 and 8 becomes 9508. The number has to
    // differ per minute, because the detail is looked up by id.
    minute.id = QStringLiteral("95%1").arg(n, 2, 10, QLatin1Char('0'));
    minute.title = title;
    minute.location = location;
    minute.meetingAt = QDateTime(QDate(2026, 12, 14), time);
    minute.hasTranscript = transcript;
    minute.transcript = transcript ? QStringLiteral("We went through the open items.") : QString();
    minute.hasSummary = summary;
    minute.aiSummary = summary ? QStringLiteral("## Summary\n\nThe team agreed on the next "
                                                "steps for the invoice export.")
                               : QString();
    minute.hasRecording = recording;
    // Callers without a recording leave the default of 0 seconds; 3903 stands for 1:05:03.
    minute.recordingDuration = std::chrono::seconds{seconds};
    if (recording) {
        minute.recordingUrls = {QStringLiteral("https://rec.example/%1.m4a").arg(minute.id)};
    }
    minute.creator = MeetingMinuteUser{.id = kPageShotUser, .name = QStringLiteral("Thandar")};
    MeetingMinuteMember member;
    member.id = kPageShotUser;
    member.name = QStringLiteral("Thandar");
    member.keyNote = QStringLiteral("Ship the invoice export before Friday.");
    member.status = MeetingNoteStatus::submitted;
    minute.members = {member};
    return minute;
}

// The rows run in time order and cover each mix of transcript, summary and recording but one, a
// summary with a recording and no transcript. The second row has an overlong title and place to
// test how they are shortened, and it has to stay second: the desktop picture preselects index 1
// and the narrow one taps it. The fourth has no place and no marks.
QList<MeetingMinute> pageShotMinutes() {
    return {
        pageShotMinute(1, QStringLiteral("Weekly planning"), QStringLiteral("Room 3A"),
                       QTime(9, 30), true, true, true, 3903),
        pageShotMinute(2,
                       QStringLiteral("Quarterly budget review with finance, procurement and the "
                                      "regional leads about the delayed vendor parts and the "
                                      "revised invoice export"),
                       QStringLiteral("Head office, 12th floor, large meeting room"), QTime(10, 15),
                       true, false, true, 1520),
        pageShotMinute(3, QStringLiteral("ဈေးနှုန်းအသစ် ဆွေးနွေးပွဲ"), QStringLiteral("ရုံးခန်း ၂"),
                       QTime(11, 0), false, true, false),
        pageShotMinute(4, QStringLiteral("Design sync"), QString(), QTime(13, 0), false, false,
                       false),
        pageShotMinute(5, QStringLiteral("Customer call: onboarding"), QStringLiteral("Online"),
                       QTime(14, 30), true, false, false),
        pageShotMinute(6, QStringLiteral("Hiring panel"), QStringLiteral("Room 1B"), QTime(15, 45),
                       false, false, true, 2710),
        pageShotMinute(7, QStringLiteral("Release retro"), QStringLiteral("Room 3A"), QTime(16, 30),
                       true, true, false),
        pageShotMinute(8, QStringLiteral("Daily stand-up"), QStringLiteral("Online"), QTime(17, 45),
                       true, true, true, 612),
    };
}

// The list as each picture needs it; nothing is loaded (no further page, so scrolling asks
// for none).
class PageShotListNotifier final : public MeetingMinuteListNotifier {
public:
    // The state is kept until build hands it to the provider, so the first frame already shows it
    // and no loading phase comes before it.
    explicit PageShotListNotifier(MeetingMinuteListState initial) : initial_(std::move(initial)) {}
    // Swaps the state under a page that is already open, which the narrow window uses to empty its
    // list.
    void show(MeetingMinuteListState next) { setState(std::move(next)); }

protected:
    MeetingMinuteListState build(Ref&) override { return initial_; }

private:
    MeetingMinuteListState initial_;
};

class PageShotSession final : public SessionNotifier {
protected:
    SessionState build(Ref&) override {
        SessionState session;
        session.token = QStringLiteral("shot-token");
        session.user = User{.id = kPageShotUser, .name = QStringLiteral("Thandar")};
        return session;
    }
};

// Turns loading off explicitly, so a state without minutes is drawn as an empty day and not as a
// list still on its way.
MeetingMinuteListState pageShotState(QList<MeetingMinute> minutes) {
    MeetingMinuteListState state;
    state.minutes = std::move(minutes);
    state.isLoading = false;
    return state;
}

// The repository gets the eight seeded minutes whatever the list state is, so a row that is shown
// can be opened. The state is copied into the factory, which may run after the caller's own copy
// is gone.
std::unique_ptr<ProviderContainer> pageShotContainer(const MeetingMinuteListState& state) {
    return std::make_unique<ProviderContainer>(std::vector<ProviderOverride>{
        meetingMinuteRepositoryProvider.overrideWithValue(std::shared_ptr<MeetingMinuteRepository>(
            std::make_shared<ShotMeetingMinuteRepository>(pageShotMinutes()))),
        meetingMinuteListNotifierProvider.overrideWith(
            [state] { return std::make_unique<PageShotListNotifier>(state); }),
        meetingMinuteCompanyIdProvider.overrideWithValue(QStringLiteral("c1")),
        sessionProvider.overrideWith([] { return std::make_unique<PageShotSession>(); }),
        isCurrentCompanyOwnerProvider.overrideWithValue(false),
        // The list here is set by hand, so the check after the detail page asks nothing.
        meetingMinuteCheckPortProvider.overrideWithValue(std::shared_ptr<SocketCheckPort>(
            std::make_shared<UnavailableSocketCheckPort>(QStringLiteral("meeting minute shots")))),
    });
}

// Saves before combining with ok, so one failed look does not skip the others, and leaves the
// first look applied for the next case.
bool savePageLooks(QWidget& window, MyApp& app, const QString& name,
                   const std::function<bool(QWidget&, const QString&)>& save) {
    bool ok = true;
    for (const ShotLook& look : kShotLooks) {
        look.apply(app);
        settleFor(400);
        ok = save(window, name + look.suffix()) && ok;
    }
    kShotLooks[0].apply(app);
    return ok;
}

// Deferred deletes are delivered before returning, because the caller disposes of the container
// next and the pages hold a reference to it.
void closePages(Navigator* navigator) {
    navigator->popUntilFirst();
    settleFor(300);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    settleFor(100);
}

// Without an id the page opens with nothing preselected. The returned pointer is valid until the
// page is popped and deleted.
meeting_minute::MeetingMinutePage* pushPage(Navigator* navigator, ProviderContainer& container,
                                            std::optional<QString> initialId = std::nullopt) {
    auto* page = new meeting_minute::MeetingMinutePage(container, std::move(initialId));
    navigator->push(new PageRoute(page, QStringLiteral("meeting-minutes")));
    settleFor(400);
    return page;
}

} // namespace

bool saveMeetingMinutePageShots(QWidget& window, MyApp& app,
                                const std::function<bool(QWidget&, const QString&)>& save) {
    // Checked before any container is built, so an unmounted app returns false with nothing to
    // undo.
    Navigator* navigator = navigatorKey.currentState();
    if (!navigator) {
        return false;
    }
    bool ok = true;
    const QList<MeetingMinute> minutes = pageShotMinutes();

    // The list beside the detail of the preselected second minute.
    {
        auto container = pageShotContainer(pageShotState(minutes));
        pushPage(navigator, *container, minutes[1].id);
        // This wait covers the list alone; the pause after it gives the detail beside the list
        // time to load and paint.
        ok = settleUntil([&] { return window.findChild<MeetingMinuteLoadedList*>() != nullptr; },
                         3000) &&
             ok;
        settleFor(600);
        ok = savePageLooks(window, app, QStringLiteral("meeting_minute_page_desktop"), save) && ok;
        closePages(navigator);
        container->dispose();
    }

    // The footer while the next page loads, then after it failed.
    for (const bool failed : {false, true}) {
        // Few enough rows that the footer shows without scrolling.
        MeetingMinuteListState state = pageShotState(minutes.mid(0, 5));
        // The footer belongs to a list that has more to load, so this is set for both passes.
        // Either the error or the loading flag is added, never both, as each asks for a different
        // footer.
        state.hasMore = true;
        if (failed) {
            state.loadMoreError = QStringLiteral("Failed to load meeting minutes");
        } else {
            state.isLoadingMore = true;
        }
        // Each pass needs a new container, since the notifier takes its state when it is built.
        auto container = pageShotContainer(state);
        pushPage(navigator, *container);
        ok = savePageLooks(window, app,
                           failed ? QStringLiteral("meeting_minute_page_load_more_failed")
                                  : QStringLiteral("meeting_minute_page_load_more_loading"),
                           save) &&
             ok;
        closePages(navigator);
        container->dispose();
    }

    // A loaded day without minutes; a first load that failed; no connection.
    struct BodyShot {
        const char* name;
        // Without a value the case is a loaded day with no minutes; with one, the empty list is
        // shown as a first load that failed with this text.
        std::optional<QString> error;
    };
    const BodyShot bodies[] = {
        {"meeting_minute_page_empty", std::nullopt},
        {"meeting_minute_page_error", QStringLiteral("Failed to load meeting minutes")},
        {"meeting_minute_page_disconnected",
         QStringLiteral("Please check your internet connection.")},
    };
    for (const BodyShot& body : bodies) {
        // The list is empty in all three cases, so the error field alone decides which body is
        // drawn.
        MeetingMinuteListState state = pageShotState({});
        state.error = body.error;
        auto container = pageShotContainer(state);
        pushPage(navigator, *container);
        ok = savePageLooks(window, app, QString::fromLatin1(body.name), save) && ok;
        closePages(navigator);
        container->dispose();
    }

    // Below desktop size, in a narrow window of its own: the list alone under the app bar,
    // the detail page a tap pushes, and the empty day.
    {
        // Declared before the container, so it is destroyed after it. That is why the pages are
        // popped and deleted by hand at the end of this block and not left to the window's
        // destructor.
        Navigator narrow;
        narrow.resize(430, 860);
        // A blank first page that does not use the container. It makes the meeting page a pushed
        // one that can be popped, and it is what stays in the window after the container is
        // disposed of.
        auto* home = new QWidget;
        home->setAutoFillBackground(true);
        narrow.setHome(home);
        narrow.show();
        settleFor(200);
        auto container = pageShotContainer(pageShotState(minutes));
        auto* page = pushPage(&narrow, *container);
        // A missing list panel marks the run as failed, but the pictures are still taken.
        ok = page->listPanel() != nullptr && ok;
        bool looksOk = true;
        for (const ShotLook& look : kShotLooks) {
            look.apply(app);
            settleFor(400);
            looksOk = save(narrow, QStringLiteral("meeting_minute_page_mobile") + look.suffix()) &&
                      looksOk;
        }
        ok = looksOk && ok;
        // The single pictures that follow have light_en in their names, so the first look has to
        // be back before them.
        kShotLooks[0].apply(app);
        settleFor(300);
        if (auto* list = narrow.findChild<MeetingMinuteLoadedList*>()) {
            // Rows count from zero, so this opens the second minute, 9502, the one with the
            // overlong title.
            list->tapRow(1);
            // Three levels are the blank home, the meeting page and the detail page the tap
            // pushes. A tap that pushes nothing leaves the depth at 2 and the wait runs out as a
            // failure.
            ok = settleUntil([&] { return narrow.depth() == 3; }, 3000) && ok;
            settleFor(600);
            ok = save(narrow, QStringLiteral("meeting_minute_page_mobile_detail_light_en")) && ok;
            // Back to the list, since the empty picture below is of the meeting page and not of
            // the detail on top of it.
            narrow.pop();
            settleFor(400);
        } else {
            ok = false;
        }
        // The cast holds because pageShotContainer overrides this provider with that type.
        // Changing the state of the open page avoids building another container for one picture.
        static_cast<PageShotListNotifier&>(container->read(meetingMinuteListNotifierProvider))
            .show(pageShotState({}));
        settleFor(300);
        ok = save(narrow, QStringLiteral("meeting_minute_page_mobile_empty_light_en")) && ok;
        // Leaves just the blank home, then the popped page's deferred delete is delivered so that
        // nothing reads the container when it is disposed of.
        narrow.popUntilFirst();
        settleFor(300);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        container->dispose();
    }
    return ok;
}
