#include "meeting_minute_detail_shots.h"
#include "meeting_minute_shot_repository.h"

#include "shot_settle.h"

#include "common_widget/buttons/common_popup_menu.h"
#include "core/session/app_keys.h"
#include "features/auth/presentation/session_notifier.h"
#include "features/auth/presentation/session_providers.h"
#include "features/company/presentation/current_company_providers.h"
#include "features/meeting_minute/data/audio/meeting_minute_audio_gateway.h"
#include "features/meeting_minute/presentation/providers/meeting_minute_audio_player_notifier.h"
#include "features/meeting_minute/presentation/providers/meeting_minute_list_notifier.h"
#include "features/meeting_minute/presentation/providers/meeting_minute_providers.h"
#include "features/meeting_minute/presentation/providers/summarize_all_notes_notifier.h"
#include "features/meeting_minute/presentation/widgets/meeting_minute_audio_player.h"
#include "features/meeting_minute/presentation/widgets/meeting_minute_detail_panel.h"
#include "features/meeting_minute/presentation/widgets/meeting_minute_draft_list_side_sheet.h"
#include "features/meeting_minute/presentation/widgets/meeting_text_translate_action.h"
#include "features/meeting_minute/presentation/widgets/member_key_note_card.h"
#include "features/meeting_minute/presentation/widgets/summarize_all_notes_side_sheet.h"
#include "features/translate/domain/usecases/translate_text_use_case.h"
#include "features/translate/presentation/offered/text_translation_notifier.h"
#include "features/translate/presentation/translate_providers.h"
#include "framework/async/coro.h"
#include "framework/navigation/navigator.h"
#include "framework/navigation/page_route.h"
#include "framework/state/provider_container.h"
#include "my_app.h"

#include <QCoreApplication>
#include <QEvent>
#include <QVBoxLayout>

#include <memory>

namespace {

// Used for the signed-in user, the minute's creator and its first member alike. The search for the
// user's own card compares against it, so these have to stay the same.
const QString kShotUser = QStringLiteral("u-thandar");

// The truncated flag is stored as given and not worked out from the note, so the caller has to
// pass text that really is cut when it sets the flag.
MeetingMinuteMember shotMember(const QString& id, const QString& name, const QString& note,
                               bool truncated, std::optional<MeetingNoteStatus> status) {
    MeetingMinuteMember member;
    member.id = id;
    member.name = name;
    member.keyNote = note;
    member.isTruncated = truncated;
    member.status = status;
    return member;
}

MeetingMinute seededMinute() {
    MeetingMinute minute;
    minute.id = QStringLiteral("9001");
    minute.title = QStringLiteral("Weekly planning");
    // A fixed date keeps the pictures the same from run to run.
    minute.meetingAt = QDateTime(QDate(2026, 12, 14), QTime(9, 30));
    minute.hasRecording = true;
    // 3903 seconds is 1:05:03, or three segments of 1301 seconds, one for each address below. The
    // position and duration reported to the player later rely on this split.
    minute.recordingDuration = std::chrono::seconds{3903};
    minute.recordingUrls = {QStringLiteral("https://rec.example/9001-1.m4a"),
                            QStringLiteral("https://rec.example/9001-2.m4a"),
                            QStringLiteral("https://rec.example/9001-3.m4a")};
    minute.transcript = QStringLiteral(
        "Good morning everyone, thanks for joining the weekly planning call. We have three items "
        "today and about thirty minutes.\n\n"
        "First item: the invoice export. Thandar confirmed the new format is ready for review "
        "and asked finance to test it with last month's numbers before Friday.\n\n"
        "Second item: the delayed parts from the vendor. Min Khant will ask for a revised date "
        "and copy finance on the mail, so the budget line can move if needed.\n\n"
        "Action items: invoice export review by Thursday, vendor follow-up today.");
    minute.hasTranscript = true;
    minute.aiSummary = QStringLiteral(
        "## Summary\n\nThe team reviewed the invoice export and the delayed vendor parts.\n\n"
        "## Decisions\n\n- Finance tests the new invoice format before Friday\n- The budget "
        "line moves if the vendor slips again\n\n## Action items\n\n| Owner | Task | Due |\n"
        "|---|---|---|\n| Thandar | Invoice export review | Thursday |\n| Min Khant | Vendor "
        "follow-up | Today |");
    minute.hasSummary = true;
    minute.creator = MeetingMinuteUser{.id = kShotUser, .name = QStringLiteral("Thandar")};
    // Longer than the 150 characters that the second member keeps of it, so left(150) really cuts
    // the text and the truncated flag set beside it is true.
    const QString longNote = QStringLiteral(
        "Follow up with the vendor on the delayed parts; ask for a revised date and a discount "
        "for the wait, and copy finance on the mail so the budget line can be moved. Check the "
        "second supplier's quote as a fallback and bring both to the next review. ");
    // The five members cover the card's cases: a whole submitted note, a cut one, a draft, no note
    // at all, and a note without a status.
    minute.members = {
        shotMember(kShotUser, QStringLiteral("Thandar"),
                   QStringLiteral("Ship the invoice export before Friday; finance tests it with "
                                  "last month's numbers."),
                   false, MeetingNoteStatus::submitted),
        shotMember(QStringLiteral("u-min"), QStringLiteral("Min Khant"), longNote.left(150), true,
                   MeetingNoteStatus::submitted),
        shotMember(QStringLiteral("u-aye"), QStringLiteral("Aye Chan"),
                   QStringLiteral("ဈေးနှုန်းအသစ်ကို ဘဏ္ဍာရေးနှင့် အတည်ပြုရန်။"), false,
                   MeetingNoteStatus::draft),
        shotMember(QStringLiteral("u-kyaw"), QStringLiteral("Kyaw Zin"), QString(), false,
                   std::nullopt),
        shotMember(QStringLiteral("u-su"), QStringLiteral("Su Myat"),
                   QStringLiteral("Agreed to pilot with two teams."), false, std::nullopt),
    };
    return minute;
}

// Serves the seeded minutes by id and the whole cut note; a summarize request is taken and
// nothing else is sent.
class ShotDetailRepository final : public ShotMeetingMinuteRepository {
public:
    explicit ShotDetailRepository(QList<MeetingMinute> minutes)
        : ShotMeetingMinuteRepository(std::move(minutes)) {}

    // Reports success without changing the minute, so a request made from the panel brings no new
    // summary.
    QCoro::Task<Result<>> summarize(QString, std::optional<QString>) override {
        co_return Success<>{};
    }
    // Gives the same short text for any minute and member, and not the full form of the cut note
    // seeded above.
    QCoro::Task<Result<QString>> getMemberNote(QString, QString) override {
        co_return Success<QString>{QStringLiteral("whole note")};
    }
};

// A segment player the shots drive: it starts at once and reports what it is told.
class ShotSegmentGateway final : public MeetingMinuteAudioGateway {
public:
    // Returning at once means the player believes the segment has started. It sends no signals of
    // its own; the shots emit them. When failStart is set, the exception is kept in the task and
    // thrown again where the task is awaited.
    QCoro::Task<void> playUrl(QString) override {
        if (failStart) {
            throw std::runtime_error("no audio in the shots");
        }
        co_return;
    }
    QCoro::Task<void> pause() override { co_return; }
    QCoro::Task<void> resume() override { co_return; }
    QCoro::Task<void> dispose() override { co_return; }
    // Read at each start, so setting it leaves a segment that is already playing alone and affects
    // the next one.
    bool failStart = false;
};

// Signs the shot user in without a login, which is what makes one of the member cards the user's
// own.
class ShotSession final : public SessionNotifier {
protected:
    SessionState build(Ref&) override {
        SessionState session;
        session.token = QStringLiteral("shot-token");
        session.user = User{.id = kShotUser, .name = QStringLiteral("Thandar")};
        return session;
    }
};

// The transcript's Myanmar translation, line for line.
class ShotTranslation final : public TranslateTextUseCase {
public:
    // The requested language is ignored and the answer is marked as Myanmar. Three blank-line
    // separators in the seeded transcript give 3 + 1 = 4 paragraphs, joined the same way, so the
    // translation has the shape of its source. A text without separators gives one paragraph.
    QCoro::Task<Result<TextTranslation>> call(QString text, QString) const override {
        QStringList lines;
        for (qsizetype i = 0; i < text.count(QStringLiteral("\n\n")) + 1; ++i) {
            lines << QStringLiteral("မင်္ဂလာနံနက်ခင်းပါ၊ အပတ်စဉ် စီမံကိန်းဆွေးနွေးပွဲသို့ "
                                    "တက်ရောက်သည့်အတွက် ကျေးဇူးတင်ပါသည်။");
        }
        co_return Success<TextTranslation>{
            {QStringLiteral("my"), lines.join(QStringLiteral("\n\n"))}};
    }
};

// The sheet's state set as each picture needs it; nothing is asked of the server.
class ShotSummarizeAllNotifier final : public SummarizeAllNotesNotifier {
public:
    using SummarizeAllNotesNotifier::SummarizeAllNotesNotifier;
    // Opens the notifier's state to the shots, which replace it while the sheet is on screen.
    void show(SummarizeAllNotesState next) { setState(std::move(next)); }

protected:
    // The first summarize-all picture is taken without a call to show, so this default state is
    // what the sheet starts from.
    SummarizeAllNotesState build(Ref&) override { return SummarizeAllNotesState{}; }
};

// Keeps the gateway beside the container because the shots need the very object the player listens
// to in order to emit signals on it.
struct ShotScene {
    std::unique_ptr<ProviderContainer> container;
    std::shared_ptr<ShotSegmentGateway> gateway;
};

// The minute goes in twice, as the selected one and as the repository's single entry, so both
// agree on its content. The user is made a non-owner, leaving the roles of creator and member. The
// gateway factory returns one shared gateway however often it is called, so a signal sent through
// the scene reaches the player that was built from it.
ShotScene makeScene(const MeetingMinute& minute) {
    ShotScene scene;
    auto gateway = std::make_shared<ShotSegmentGateway>();
    scene.gateway = gateway;
    scene.container = std::make_unique<ProviderContainer>(std::vector<ProviderOverride>{
        meetingMinuteRepositoryProvider.overrideWithValue(std::shared_ptr<MeetingMinuteRepository>(
            std::make_shared<ShotDetailRepository>(QList<MeetingMinute>{minute}))),
        selectedMeetingMinuteProvider.overrideWithValue(std::optional<MeetingMinute>(minute)),
        sessionProvider.overrideWith([] { return std::make_unique<ShotSession>(); }),
        isCurrentCompanyOwnerProvider.overrideWithValue(false),
        translateTextUseCaseProvider.overrideWithValue(
            std::shared_ptr<TranslateTextUseCase>(std::make_shared<ShotTranslation>())),
        meetingMinuteAudioGatewayFactoryProvider.overrideWithValue(
            MeetingMinuteAudioGatewayFactory([gateway] { return gateway; })),
        summarizeAllNotesNotifierProvider.overrideWith(
            [](const QString& id) { return std::make_unique<ShotSummarizeAllNotifier>(id); }),
    });
    return scene;
}

// Takes one picture per look, with the look's suffix added to the name, and pauses after each
// change so that the restyled widgets are painted. It ends on the first look, which the pictures
// with a spelled-out light_en name depend on.
bool saveLooks(QWidget& window, MyApp& app, const QString& name,
               const std::function<bool(QWidget&, const QString&)>& save,
               const std::function<QWidget*()>& popup = {}) {
    bool ok = true;
    for (const ShotLook& look : kShotLooks) {
        look.apply(app);
        settleFor(400);
        QWidget* open = popup ? popup() : nullptr;
        ok = (open ? saveWithPopup(window, open, name + look.suffix(), save)
                   : save(window, name + look.suffix())) &&
             ok;
    }
    kShotLooks[0].apply(app);
    return ok;
}

// Removes the sheets and pages above the navigator's first page. The deferred deletes are
// delivered here on purpose: the panels hold a reference to the scene's container, so they have to
// be gone before the caller disposes of it. Pointers to a panel or card are not valid after this.
void closeAll(Navigator* navigator) {
    navigator->popUntilFirst();
    settleFor(300);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    settleFor(100);
}

// The panel is a child of the page and goes away with it, so the returned pointer holds until the
// pages are closed.
MeetingMinuteDetailPanel* pushPanel(Navigator* navigator, ProviderContainer& container) {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("meetingMinuteDetailShotPage"));
    // A plain child widget does not paint a background of its own, and the pages below would show
    // through in the pictures.
    page->setAutoFillBackground(true);
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    auto* panel = new MeetingMinuteDetailPanel(container, page);
    column->addWidget(panel);
    navigator->push(new PageRoute(page));
    return panel;
}

// The tab is provider state and not the panel's, so it can be set before the detail has loaded,
// and a new container starts again on the default tab.
void setTab(ProviderContainer& container, MeetingMinuteDetailTab tab) {
    container.read(meetingMinuteDetailTabProvider).set(tab);
}

} // namespace

bool saveMeetingMinuteDetailShots(QWidget& window, MyApp& app,
                                  const std::function<bool(QWidget&, const QString&)>& save) {
    // Without a mounted navigator there is nowhere to push a page, so the run fails before any
    // picture is taken.
    Navigator* navigator = navigatorKey.currentState();
    if (!navigator) {
        return false;
    }
    bool ok = true;
    const MeetingMinute minute = seededMinute();
    {
        ShotScene scene = makeScene(minute);
        ProviderContainer& c = *scene.container;
        MeetingMinuteDetailPanel* panel = pushPanel(navigator, c);
        // Looks the detail up afresh on each poll, since loadedDetail is null until the minute has
        // loaded.
        const auto tabView = [panel] {
            return panel->loadedDetail() ? panel->loadedDetail()->tabView() : nullptr;
        };
        ok = settleUntil([&] { return tabView() != nullptr; }, 3000) && ok;

        // Key notes: cut and whole notes; then the user's own card menu open.
        ok = saveLooks(window, app, QStringLiteral("meeting_minute_detail_key_notes"), save) && ok;
        // Found by member id and not by position, so the order of the cards does not matter. If no
        // card matches, the branch below records a failure and the run goes on.
        MemberKeyNoteCard* own = nullptr;
        for (MemberKeyNoteCard* card : window.findChildren<MemberKeyNoteCard*>()) {
            if (card->member().id == kShotUser) {
                own = card;
            }
        }
        // The menu closes when the look changes, so it is taken in one look.
        if (own && own->actionsMenu()) {
            own->actionsMenu()->open();
            settleFor(300);
            // Asked for after the pause and not taken from open(), so a menu that did not appear
            // or has closed again is null and fails this picture.
            CommonPopupMenu* menu = own->actionsMenu()->openMenu();
            ok = menu &&
                 saveWithPopup(window, menu,
                               QStringLiteral("meeting_minute_detail_own_card_menu_light_en"),
                               save) &&
                 ok;
            // Asked for again because the menu may have closed and been deleted while the picture
            // was taken; the earlier pointer could be stale.
            if (CommonPopupMenu* open = own->actionsMenu()->openMenu()) {
                open->close();
            }
            settleFor(200);
        } else {
            ok = false;
        }

        // Transcript: translated with its toggle, the player playing.
        setTab(c, MeetingMinuteDetailTab::transcript);
        // Stored under a key made from the minute's id. The wait that follows checks that the task
        // has finished, not what it returned.
        TaskResult<bool> translating(c.read(textTranslationProvider)
                                         .translate(transcriptTranslationKey(minute.id),
                                                    QStringLiteral("my"), minute.transcript));
        ok = settleUntil([&] { return translating.isDone(); }, 3000) && ok;
        c.read(meetingMinuteAudioPlayerProvider(minute.id)).toggle(minute.recordingUrls);
        // The gateway stays silent by itself, so its progress is reported by hand once toggle has
        // started the first segment. 1301000 is the 1301 seconds of one segment in milliseconds,
        // 21:41, and 754000 puts the position at 12:34 within it.
        emit scene.gateway->playingChanged(true);
        emit scene.gateway->durationChanged(1301000);
        emit scene.gateway->positionChanged(754000);
        ok = saveLooks(window, app, QStringLiteral("meeting_minute_detail_transcript_playing"),
                       save) &&
             ok;

        // The player failed: the next segment cannot start.
        scene.gateway->failStart = true;
        // Tells the player that the first of the three segments has ended, so it asks for the
        // second and playUrl throws. The flag has to be set before this signal, or the second
        // segment would start normally.
        emit scene.gateway->completed();
        ok = saveLooks(window, app, QStringLiteral("meeting_minute_detail_player_failed"), save) &&
             ok;

        // Summary: a template-shaped one, once the failure's toast has gone.
        settleFor(5000);
        setTab(c, MeetingMinuteDetailTab::summary);
        ok = saveLooks(window, app, QStringLiteral("meeting_minute_detail_summary"), save) && ok;

        // The drafts sheet from the header's badge.
        TaskResult<void> drafts(showMeetingMinuteDraftListSheet(navigator, c, minute.id));
        // The sheet's task does not finish while the sheet is open, so the sheet is recognized by
        // its widget type in the window instead.
        ok = settleUntil([&] { return window.findChild<MeetingMinuteDraftListSideSheet*>(); },
                         3000) &&
             ok;
        ok = saveLooks(window, app, QStringLiteral("meeting_minute_detail_drafts_sheet"), save) &&
             ok;
        // The drafts sheet has to go before the next one opens, or it would remain underneath.
        navigator->pop();
        settleFor(300);

        // Summarize all: summarizing, the result while it streams, failed.
        TaskResult<bool> all(showSummarizeAllNotesSheet(navigator, c, minute.members, minute.id));
        ok = settleUntil([&] { return window.findChild<SummarizeAllNotesSideSheet*>(); }, 3000) &&
             ok;
        // The cast holds because makeScene overrides this provider with that very type. The id has
        // to be the one given to the sheet, as the provider keeps one notifier per minute.
        auto& notifier = static_cast<ShotSummarizeAllNotifier&>(
            c.read(summarizeAllNotesNotifierProvider(minute.id)));
        ok = saveLooks(window, app, QStringLiteral("meeting_minute_summarize_all_summarizing"),
                       save) &&
             ok;
        SummarizeAllNotesState ready;
        ready.phase = SummarizePhase::ready;
        ready.summary = minute.aiSummary;
        ready.isStreaming = true;
        notifier.show(ready);
        ok = saveLooks(window, app, QStringLiteral("meeting_minute_summarize_all_result"), save) &&
             ok;
        // Built from scratch and not from the ready state, so no summary text or streaming flag
        // carries over into the failed picture.
        SummarizeAllNotesState failed;
        failed.phase = SummarizePhase::failed;
        notifier.show(failed);
        ok = saveLooks(window, app, QStringLiteral("meeting_minute_summarize_all_failed"), save) &&
             ok;
        // Pops both the sheet and the panel beneath it. Disposing of the container first would
        // leave live widgets reading from it.
        closeAll(navigator);
        c.dispose();
    }
    {
        // Both empty states: no key notes, no summary (the creator may generate once notes
        // exist, so the second minute has one).
        MeetingMinute bare = minute;
        bare.id = QStringLiteral("9002");
        bare.aiSummary.clear();
        bare.hasSummary = false;
        // Clears the notes but keeps each status, so this picture also has members marked as
        // submitted or draft with nothing written.
        for (MeetingMinuteMember& member : bare.members) {
            member.keyNote.clear();
            member.isTruncated = false;
        }
        // A new scene is built instead of changing the old one, because the repository and the
        // selected minute are fixed when a container is made.
        ShotScene scene = makeScene(bare);
        ProviderContainer& c = *scene.container;
        MeetingMinuteDetailPanel* panel = pushPanel(navigator, c);
        ok = settleUntil([&] { return panel->loadedDetail() && panel->loadedDetail()->tabView(); },
                         3000) &&
             ok;
        ok =
            saveLooks(window, app, QStringLiteral("meeting_minute_detail_key_notes_empty"), save) &&
            ok;
        closeAll(navigator);
        c.dispose();

        MeetingMinute noSummary = minute;
        // Copied from the full minute and not from the bare one, so the members keep their key
        // notes and just the summary is missing.
        noSummary.id = QStringLiteral("9003");
        noSummary.aiSummary.clear();
        noSummary.hasSummary = false;
        ShotScene second = makeScene(noSummary);
        ProviderContainer& s = *second.container;
        MeetingMinuteDetailPanel* summaryPanel = pushPanel(navigator, s);
        // Set ahead of the wait, so the summary tab is already chosen when the detail appears. The
        // wait itself checks that a tab view exists, not which tab it shows.
        setTab(s, MeetingMinuteDetailTab::summary);
        ok = settleUntil(
                 [&] {
                     return summaryPanel->loadedDetail() && summaryPanel->loadedDetail()->tabView();
                 },
                 3000) &&
             ok;
        ok = saveLooks(window, app, QStringLiteral("meeting_minute_detail_summary_empty"), save) &&
             ok;
        closeAll(navigator);
        s.dispose();
    }
    return ok;
}
