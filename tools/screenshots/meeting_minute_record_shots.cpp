/*
 * Drives the meeting-minute recording sheets through fixed states and hands each picture to the
 * caller's save callback. A private ProviderContainer replaces the record notifier with one whose
 * state can be assigned from here, and the sheets are opened on that container. The usual path is
 * to open a sheet, wait for its widget, set a state where one is needed, and then go through the
 * looks in kShotLooks. A failed wait or save is remembered in one flag while the later pictures
 * are still taken. The sheets read the container, so they are closed and deleted before it is
 * disposed.
 */
#include "meeting_minute_record_shots.h"

#include "shot_settle.h"

#include "common_widget/composer/live_recording_waveform.h"
#include "core/session/app_keys.h"
#include "features/meeting_minute/presentation/providers/record_meeting_minute_notifier.h"
#include "features/meeting_minute/presentation/widgets/edit_transcription_side_sheet.h"
#include "features/meeting_minute/presentation/widgets/meeting_minute_text_edit_side_sheet.h"
#include "features/meeting_minute/presentation/widgets/record_meeting_minute_side_sheet.h"
#include "features/meeting_minute/presentation/widgets/summarize_with_ai_side_sheet.h"
#include "framework/async/coro.h"
#include "framework/async/real_time_source.h"
#include "framework/navigation/navigator.h"
#include "framework/state/provider_container.h"
#include "my_app.h"
#include "shared/theme/app_colors_x.h"
#include "shared/theme/app_semantic_colors.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <optional>

namespace {

// The flow's state set as each picture needs it; nothing is sent.
class ShotRecordNotifier final : public RecordMeetingMinuteNotifier {
public:
    using RecordMeetingMinuteNotifier::RecordMeetingMinuteNotifier;
    // Forwards to setState so that the function below can put the flow in a chosen step without
    // running the work that leads there. The state is replaced whole, so callers start from a copy
    // of an earlier one.
    void show(RecordMeetingMinuteState next) { setState(std::move(next)); }
};

// Holds a Myanmar paragraph among the English ones, so it must be read with fromUtf8 and the file
// kept in UTF-8.
const char kShotTranscript[] =
    "Good morning everyone, thanks for joining the weekly planning call. We have three items "
    "today and about thirty minutes.\n\n"
    "First item: the invoice export. Thandar confirmed the new format is ready for review and "
    "asked finance to test it with last month's numbers before Friday.\n\n"
    "Second item: the delayed parts from the vendor. Min Khant will ask for a revised date and "
    "copy finance on the mail, so the budget line can move if needed.\n\n"
    "ဒုတိယအချက်အတွက် ကုန်ပစ္စည်းများ နောက်ကျမှုကို ရောင်းချသူထံ မေးမြန်းမည်။\n\n"
    "Action items: invoice export review by Thursday, vendor follow-up today, next review in "
    "two weeks.";

// Written as Markdown with headings and lists, which gives the preview picture something to
// format.
const char kShotSummary[] =
    "## Summary\n\nThe team reviewed the invoice export and the delayed vendor parts.\n\n"
    "## Decisions\n\n- Finance tests the new invoice format before Friday\n- The budget line "
    "moves if the vendor slips again\n\n## Action items\n\n- Thandar: invoice export review by "
    "Thursday\n- Min Khant: vendor follow-up today";

// Provider key for the whole flow. The listener, the read and the sheets must be given equal keys,
// or they would reach different notifiers. The 1830 seconds are 30 minutes 30 seconds.
RecordMeetingMinuteSheetKey shotKey() {
    return RecordMeetingMinuteSheetKey{.audioPath = QString(),
                                       .draftId = QStringLiteral("shot-draft"),
                                       .eventId = QStringLiteral("shot-event"),
                                       .initialTranscript = QString::fromUtf8(kShotTranscript),
                                       .meetingMinuteId = QStringLiteral("9001"),
                                       .recordingSeconds = 1830};
}

// Saves the current screen once for each look, under the name plus the look's suffix, and leaves
// the first look applied so the next screen starts from it.
bool saveLooks(QWidget& window, MyApp& app, const QString& name,
               const std::function<bool(QWidget&, const QString&)>& save) {
    bool ok = true;
    for (const ShotLook& look : kShotLooks) {
        look.apply(app);
        settleFor(350);
        // The save call stands left of && so that it runs even after an earlier failure; with the
        // operands swapped, one failed picture would skip the rest.
        ok = save(window, name + look.suffix()) && ok;
    }
    kShotLooks[0].apply(app);
    return ok;
}

// Takes off everything above the first route, however many sheets are stacked, then gives them
// time to leave before the next one opens.
void closeSheets(Navigator* navigator) {
    navigator->popUntilFirst();
    settleFor(300);
}

} // namespace

bool saveMeetingMinuteRecordShots(QWidget& window, MyApp& app,
                                  const std::function<bool(QWidget&, const QString&)>& save) {
    Navigator* navigator = navigatorKey.currentState();
    if (!navigator) {
        return false;
    }
    bool ok = true;
    ProviderContainer flow(std::vector<ProviderOverride>{
        recordMeetingMinuteNotifierProvider.overrideWith(
            [](const RecordMeetingMinuteSheetKey& key) {
                return std::make_unique<ShotRecordNotifier>(key);
            }),
    });
    const RecordMeetingMinuteSheetKey key = shotKey();
    // Keeps a listener on the provider until the function ends, so the notifier is in use even
    // while no sheet is open. The reference taken next relies on the notifier staying alive.
    auto keep = flow.listen(recordMeetingMinuteNotifierProvider(key), [] {});
    // The cast is unchecked; it holds because the override above builds a ShotRecordNotifier for
    // each key.
    auto& notifier =
        static_cast<ShotRecordNotifier&>(flow.read(recordMeetingMinuteNotifierProvider(key)));
    // Taken before any change, as the base from which the later states are copied.
    const RecordMeetingMinuteState initial = notifier.state();

    // The record sheet, step 1 and step 2.
    TaskResult<void> record(showRecordMeetingMinuteSheet(navigator, flow, key));
    // Gives up after the 3000 limit. A sheet that does not appear makes the result false, but the
    // pictures are still attempted.
    ok = settleUntil([&] { return window.findChild<RecordMeetingMinuteSideSheet*>(); }, 3000) && ok;
    ok = saveLooks(window, app, QStringLiteral("meeting_minute_record_step1"), save) && ok;
    RecordMeetingMinuteState step2 = initial;
    step2.step = RecordMeetingMinuteStep::summarize;
    notifier.show(step2);
    ok = saveLooks(window, app, QStringLiteral("meeting_minute_record_step2"), save) && ok;

    // The summary sheet over it: waiting, failed, the result.
    TaskResult<bool> summary(showSummarizeWithAiSheet(key, navigator, flow));
    RecordMeetingMinuteState waiting = step2;
    waiting.isSummarizing = true;
    notifier.show(waiting);
    ok = settleUntil([&] { return window.findChild<SummarizeWithAiSideSheet*>(); }, 3000) && ok;
    ok = saveLooks(window, app, QStringLiteral("meeting_minute_summary_loading"), save) && ok;
    // Copied from step2 and not from the waiting state, so isSummarizing does not stay set beside
    // the failure. The result state is built the same way and carries no failure flag.
    RecordMeetingMinuteState failed = step2;
    failed.summarizeFailed = true;
    notifier.show(failed);
    ok = saveLooks(window, app, QStringLiteral("meeting_minute_summary_error"), save) && ok;
    RecordMeetingMinuteState result = step2;
    result.summary = QString::fromUtf8(kShotSummary);
    notifier.show(result);
    ok = saveLooks(window, app, QStringLiteral("meeting_minute_summary_result"), save) && ok;
    // Closes the summary sheet and the record sheet beneath it in one go.
    closeSheets(navigator);

    // The edit sheets, each with a change typed.
    TaskResult<std::optional<QString>> transcription(
        showEditTranscriptionSheet(navigator, flow, QString::fromUtf8(kShotTranscript)));
    ok = settleUntil([&] { return window.findChild<EditTranscriptionSideSheet*>(); }, 3000) && ok;
    ok = saveLooks(window, app, QStringLiteral("meeting_minute_edit_transcription"), save) && ok;
    closeSheets(navigator);

    TaskResult<void> transcript(showEditTranscriptSheet(
        navigator, flow, QString::fromUtf8(kShotTranscript), QStringLiteral("9001"), 1830));
    ok = settleUntil([&] { return window.findChild<EditTranscriptSideSheet*>(); }, 3000) && ok;
    // Looked up again because the wait above may have timed out, in which case there is no field
    // to type into.
    if (auto* sheet = window.findChild<EditTranscriptSideSheet*>()) {
        // appendPlainText already starts a new paragraph, so the leading newline adds an empty
        // line before the sentence.
        sheet->field()->appendPlainText(QStringLiteral("\nNext review: 2 weeks."));
    }
    ok = saveLooks(window, app, QStringLiteral("meeting_minute_edit_transcript"), save) && ok;
    closeSheets(navigator);

    TaskResult<void> summaryEdit(showEditSummarySheet(
        navigator, flow, QString::fromUtf8(kShotSummary), QStringLiteral("9001")));
    ok = settleUntil([&] { return window.findChild<EditSummarySideSheet*>(); }, 3000) && ok;
    ok = saveLooks(window, app, QStringLiteral("meeting_minute_edit_summary"), save) && ok;
    // Switched only after the editing picture is saved, so the same open sheet serves both
    // pictures.
    if (auto* sheet = window.findChild<EditSummarySideSheet*>()) {
        sheet->modeButton(true)->click();
    }
    ok = saveLooks(window, app, QStringLiteral("meeting_minute_edit_summary_preview"), save) && ok;
    closeSheets(navigator);

    // The waveform as the composer's recording bar shows it.
    for (const ShotLook& look : kShotLooks) {
        // Applied before the frame is built, because the page colour is read from the theme just
        // once, when the palette is filled.
        look.apply(app);
        QWidget frame;
        frame.resize(420, 60);
        frame.setAutoFillBackground(true);
        QPalette palette = frame.palette();
        palette.setColor(QPalette::Window, appColors(&frame).pageBg);
        frame.setPalette(palette);
        auto* layout = new QVBoxLayout(&frame);
        // Of the 420 by 60 frame, these margins leave 388 by 30 for the waveform.
        layout->setContentsMargins(16, 15, 16, 15);
        // The frame becomes the waveform's parent, so both the layout and the waveform go when the
        // frame leaves scope at the end of each pass.
        layout->addWidget(new LiveRecordingWaveform(30, 3, 3, RealTimeSource::instance(), &frame));
        frame.show();
        settleFor(400);
        ok = save(frame, QStringLiteral("meeting_minute_waveform") + look.suffix()) && ok;
    }
    kShotLooks[0].apply(app);

    // Delivers the pending deleteLater calls for all objects now, so that closed sheets are gone
    // before the container they read is disposed.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    settleFor(200);
    flow.dispose();
    return ok;
}
