/*
 * Drives the meeting minute detail panel against a fake backend and checks what it shows as
 * selection, tab, viewer and data change. A test first describes its minutes, which fills both the
 * list page and the replies to detail requests. It then builds the provider container for one
 * viewer, and after that the panel on top of that container. Selection and current tab live in
 * providers, so tests change them there and read the effect back from the widgets. Detail replies
 * arrive asynchronously, so checks on loaded content spin until the expected widget or state
 * appears.
 */
#include "meeting_minute_list_fixture.h"
#include "recording_toasts.h"

#include "common_widget/buttons/common_popup_menu.h"
#include "common_widget/buttons/common_popup_menu_button.h"
#include "common_widget/elided_label.h"
#include "common_widget/positioned_list/positioned_list.h"
#include "common_widget/views/async_value_widget.h"
#include "features/auth/presentation/session_notifier.h"
#include "features/auth/presentation/session_providers.h"
#include "features/company/presentation/current_company_providers.h"
#include "features/meeting_minute/presentation/providers/draft_members_provider.h"
#include "features/meeting_minute/presentation/providers/summarize_all_notes_notifier.h"
#include "features/meeting_minute/presentation/widgets/meeting_minute_audio_player.h"
#include "features/meeting_minute/presentation/widgets/meeting_minute_detail_panel.h"
#include "features/meeting_minute/presentation/widgets/meeting_minute_draft_list_side_sheet.h"
#include "features/meeting_minute/presentation/widgets/meeting_text_translate_action.h"
#include "features/meeting_minute/presentation/widgets/member_key_note_card.h"
#include "features/meeting_minute/presentation/widgets/summary_view.h"
#include "features/meeting_minute/presentation/widgets/transcript_paragraphs.h"
#include "features/translate/domain/usecases/translate_text_use_case.h"
#include "features/translate/presentation/offered/text_translation_notifier.h"
#include "features/translate/presentation/offered/translate_toggle.h"
#include "features/translate/presentation/translate_providers.h"
#include "shared/toast/app_toast.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QClipboard>
#include <QLabel>

namespace {

namespace names = meeting_minute_detail_names;

// Describes one minute with defaults for everything but the id, so a test names just the fields it
// depends on. The flags are independent of the data: hasSummary does not follow from aiSummary,
// nor hasRecording from recordings, and a test has to set both sides.
struct MinuteSpec {
    QString id;
    bool hasSummary = false;
    QString aiSummary;
    QString transcript;
    bool hasRecording = false;
    QStringList recordings;
    int recordingTime = 0;
    QJsonArray members;
    QString creatorId;
};

// Builds the JSON for one minute, used both as a list row and as the detail reply. The dates are
// fixed here; addMinutes replaces meeting_at afterwards.
QJsonObject minuteJson(const MinuteSpec& spec) {
    QJsonObject json{{"id", spec.id},
                     {"title", "Minute " + spec.id},
                     {"meeting_at", "2026-03-02T09:00:00Z"},
                     {"updated_at", "2026-03-02T06:00:00Z"},
                     {"has_summary", spec.hasSummary},
                     {"ai_summary", spec.aiSummary},
                     {"transcript", spec.transcript},
                     {"has_recording", spec.hasRecording},
                     {"recording_time", spec.recordingTime},
                     {"members", spec.members}};
    // The array is sent even when it is empty. Sequence numbers start at 1, so two urls get
    // sequence 1 and 2.
    QJsonArray recordings;
    for (int i = 0; i < spec.recordings.size(); ++i) {
        recordings.append(QJsonObject{{"url", spec.recordings[i]}, {"sequence", i + 1}});
    }
    json.insert("recordings", recordings);
    // An empty creatorId leaves the creator key out altogether instead of sending an empty object,
    // which gives tests a minute that has no creator.
    if (!spec.creatorId.isEmpty()) {
        json.insert("creator", QJsonObject{{"id", spec.creatorId}, {"name", "Creator"}});
    }
    return json;
}

QJsonObject memberJson(const QString& id, const QString& note, const char* status) {
    QJsonObject member{{"id", id}, {"name", "Member " + id}, {"key_note", note}};
    // A null status omits the key, so the member arrives with no status at all, which is a
    // different case from "draft" or "submitted".
    if (status) {
        member.insert("status", status);
    }
    return member;
}

// Replaces the real session with a fixed one that has a token. The user is set just for a
// non-empty id, so an empty id models a session whose user is unknown.
class DetailTestSession final : public SessionNotifier {
public:
    explicit DetailTestSession(QString userId) : userId_(std::move(userId)) {}

protected:
    SessionState build(Ref&) override {
        SessionState session;
        session.token = QStringLiteral("detail-token");
        if (!userId_.isEmpty()) {
            session.user = User{.id = userId_, .name = QStringLiteral("Viewer")};
        }
        return session;
    }

private:
    QString userId_;
};

// Answers every text with "[my] " in front of it.
class PrefixTranslation final : public TranslateTextUseCase {
public:
    // The prefix goes once in front of the whole text, not in front of each paragraph. The second
    // argument is ignored and "my" is reported whatever it holds.
    QCoro::Task<Result<TextTranslation>> call(QString text, QString) const override {
        co_return Success<TextTranslation>{{QStringLiteral("my"), QStringLiteral("[my] ") + text}};
    }
};

// The selected minute's panel over the list, the detail requests and a real database file.
class DetailPanelTest : public MeetingMinuteListFixture {
protected:
    // The base fixture is set up first, then the toast hooks are pointed at this fixture's
    // recorder and clock, and the detail route is added to the fake backend.
    void SetUp() override {
        MeetingMinuteListFixture::SetUp();
        AppToast::setOverlayService(&toasts);
        AppToast::setTimeSource(&h.time);
        h.backend.on("GET", QStringLiteral("/meeting-minutes/{id}"),
                     [this](const FakeHttpRequest& request) {
                         // The lambda looks the id up when a request comes in, so a test can still
                         // add, replace or remove details after SetUp.
                         const QString id = request.param("id");
                         // The id pattern also matches a path ending in "check", which is a
                         // different endpoint, so it is answered with checkBody before the lookup
                         // in details.
                         if (id == QLatin1String("check")) {
                             return FakeHttpReply::json(200, checkBody);
                         }
                         // An id without an entry gets a 404, which is how a test makes a listed
                         // minute look deleted.
                         if (!details.contains(id)) {
                             return FakeHttpReply::json(404, QJsonObject{{"message", "Not found"}});
                         }
                         return FakeHttpReply::json(200, QJsonObject{{"data", details.value(id)}});
                     });
    }
    void TearDown() override {
        // The panel was built on the container and goes first, while the rest of the fixture is
        // still there.
        panel.reset();
        MeetingMinuteListFixture::TearDown();
        // The toast hooks are static and hold pointers into this fixture object, so they are
        // cleared before it is destroyed; otherwise the next test would start with dangling
        // pointers.
        AppToast::setOverlayService(nullptr);
        AppToast::setTimeSource(nullptr);
    }

    // Publishes the minutes as a single page and as detail replies under the same JSON. The page
    // is replaced on each call, while details are added to, so ids from an earlier call keep
    // answering until details is cleared. Call it before startAs, which loads the list.
    void addMinutes(const QList<MinuteSpec>& specs) {
        QJsonArray rows;
        int hour = 20;
        for (const MinuteSpec& spec : specs) {
            QJsonObject row = minuteJson(spec);
            // Overwrites the fixed time from minuteJson with one an hour earlier per row: 20:00,
            // 19:00, 18:00 and so on. The first spec is therefore the latest meeting. Hours keep
            // two digits for up to eleven specs, down to 10.
            row.insert("meeting_at", QStringLiteral("2026-03-02T%1:00:00Z").arg(hour--));
            rows.append(row);
            details.insert(spec.id, row);
        }
        pages[1] = QJsonObject{{"data", rows},
                               {"meta", QJsonObject{{"current_page", 1}, {"last_page", 1}}}};
    }

    // The list, the session and the company role in a container; waits for the list.
    void startAs(bool owner, const QString& userId, bool waitForLoad = true) {
        // The viewer is fixed when the container is built, through the session and owner
        // overrides, so testing another viewer takes a new container. The session factory captures
        // userId by value and does not depend on the argument still being alive when it runs.
        container = std::make_unique<ProviderContainer>(
            std::vector<ProviderOverride>{
                meetingMinuteRepositoryProvider.overrideWithValue(repository),
                meetingMinuteCompanyIdProvider.overrideWithValue(QString::fromLatin1(company)),
                sessionProvider.overrideWith(
                    [userId] { return std::make_unique<DetailTestSession>(userId); }),
                isCurrentCompanyOwnerProvider.overrideWithValue(owner),
                translateTextUseCaseProvider.overrideWithValue(
                    std::shared_ptr<TranslateTextUseCase>(std::make_shared<PrefixTranslation>())),
            },
            &h.time);
        subscriptions.push_back(container->listen(meetingMinuteListNotifierProvider, [] {}));
        subscriptions.push_back(container->listen(selectedMeetingMinuteProvider, [] {}));
        // Passing false returns without waiting for the list, which lets a test build the panel
        // while nothing is selected yet.
        if (waitForLoad) {
            waitLoaded();
        }
    }
    // Needs a container from startAs. A panel from an earlier call is replaced. The fixed size
    // matters to tests that depend on how much fits on screen.
    MeetingMinuteDetailPanel& openPanel() {
        panel = std::make_unique<MeetingMinuteDetailPanel>(*container);
        panel->resize(1200, 800);
        panel->show();
        return *panel;
    }
    // Sets the selection through its provider, without a click on a list row.
    void select(const QString& id) { container->read(meetingMinuteSelectedIdProvider).set(id); }
    MeetingMinuteDetailTab tab() { return container->read(meetingMinuteDetailTabProvider).state(); }
    void setTab(MeetingMinuteDetailTab next) {
        container->read(meetingMinuteDetailTabProvider).set(next);
    }
    // The tab view once the detail of the shown minute has arrived.
    QWidget* waitTabView() {
        // The view is looked up afresh on each pass, because there may be no loaded detail yet.
        // The result of the spin is dropped: if the view never appears this returns null, so
        // callers assert on it.
        QWidget* view = nullptr;
        spinUntil([&] {
            view = panel->loadedDetail() ? panel->loadedDetail()->tabView() : nullptr;
            return view != nullptr;
        });
        return view;
    }
    template <class T> T* find(const char* name) {
        return panel->findChild<T*>(QLatin1String(name));
    }
    QStringList menuLabels(const char* name) {
        // The lookup goes through the non-template base because a class template cannot carry
        // Q_OBJECT, which findChild relies on. The cast down is valid just for menus whose entries
        // are MeetingTextMenuAction. A missing menu casts to null and gives an empty list.
        auto* menu = static_cast<CommonPopupMenuButton<MeetingTextMenuAction>*>(
            find<CommonPopupMenuButtonBase>(name));
        QStringList labels;
        if (menu) {
            for (const auto& entry : menu->entries()) {
                labels << entry.label;
            }
        }
        return labels;
    }
    // Picks an entry by label, opening the menu and emitting the signal a choice would send, with
    // the entry's index as value. The assertions return from this helper alone, so after a failure
    // here the calling test carries on.
    void chooseMenuEntry(const char* name, const QString& label) {
        auto* menu = static_cast<CommonPopupMenuButton<MeetingTextMenuAction>*>(
            find<CommonPopupMenuButtonBase>(name));
        ASSERT_TRUE(menu);
        const int index = int(menuLabels(name).indexOf(label));
        ASSERT_GE(index, 0);
        menu->open();
        ASSERT_TRUE(menu->openMenu());
        emit menu->openMenu()->selected(QVariant(index));
    }

    // Detail replies by minute id, separate from the list page: removing an id here leaves its row
    // in the list.
    QMap<QString, QJsonObject> details;
    RecordingToasts toasts;
    std::unique_ptr<MeetingMinuteDetailPanel> panel;
};

// Moving to another minute resets the tab to Summary if that minute has one and to Key Note if
// not. The first build and a repeated selection of the same id leave the tab as it is.
TEST_F(DetailPanelTest, TheTabFollowsOnlyAChangeOfTheSelectedMinute) {
    addMinutes({{.id = "a", .hasSummary = true, .aiSummary = "## A"},
                {.id = "b", .hasSummary = true, .aiSummary = "## B"},
                {.id = "c"}});
    startAs(false, "u1");
    ASSERT_EQ(shownIds(), (QStringList{"a", "b", "c"}));
    openPanel();
    // Built while a minute with a summary is selected: the first build keeps Key Note.
    EXPECT_EQ(tab(), MeetingMinuteDetailTab::keyNote);
    ASSERT_TRUE(panel->loadedDetail());
    EXPECT_EQ(panel->loadedDetail()->titleLabel()->fullText(), QStringLiteral("Minute a"));
    EXPECT_TRUE(
        panel->loadedDetail()->dateLine()->text().startsWith(QStringLiteral("Full transcript · ")));

    struct Step {
        const char* select;
        // When empty, the step starts from whatever tab the previous step left, so the order of
        // the steps matters.
        std::optional<MeetingMinuteDetailTab> setBefore;
        MeetingMinuteDetailTab expected;
    };
    // Traced: a to b gives Summary; b again, after switching to Transcript, stays on Transcript; c
    // has no summary and gives Key Note; a replaces a manually set Transcript with Summary.
    const Step steps[] = {
        {"b", std::nullopt, MeetingMinuteDetailTab::summary},
        // The same id again keeps whatever tab is current.
        {"b", MeetingMinuteDetailTab::transcript, MeetingMinuteDetailTab::transcript},
        {"c", std::nullopt, MeetingMinuteDetailTab::keyNote},
        {"a", MeetingMinuteDetailTab::transcript, MeetingMinuteDetailTab::summary},
    };
    for (const Step& step : steps) {
        if (step.setBefore) {
            setTab(*step.setBefore);
        }
        select(QString::fromLatin1(step.select));
        EXPECT_EQ(tab(), step.expected) << "select " << step.select;
        EXPECT_EQ(panel->loadedDetail()->minuteId(), QString::fromLatin1(step.select));
        EXPECT_TRUE(panel->loadedDetail()->tabPill(step.expected)->isChecked());
    }
}

// Counterpart of the previous test: here the panel exists before there is a selection, so the
// arrival of the list counts as a change from nothing to "a" and opens Summary instead of keeping
// Key Note.
TEST_F(DetailPanelTest, APanelWaitingForTheListOpensTheFirstMinuteOnItsSummary) {
    addMinutes({{.id = "a", .hasSummary = true, .aiSummary = "## A"}});
    startAs(false, "u1", false);
    // Built before the list's first page can have arrived.
    openPanel();
    EXPECT_EQ(panel->loadedDetail(), nullptr) << "nothing without a selection";
    waitLoaded();
    EXPECT_EQ(tab(), MeetingMinuteDetailTab::summary);
    ASSERT_TRUE(panel->loadedDetail());
    QWidget* view = waitTabView();
    ASSERT_TRUE(view);
    EXPECT_EQ(view->objectName(), QLatin1String(names::summaryTab));
}

TEST_F(DetailPanelTest, TranscriptParagraphsSplitAtBlankLinesAndKeepSingleBreaks) {
    struct Case {
        QString text;
        QStringList paragraphs;
    };
    // A run of blank lines, including lines of spaces or tabs, is one separator, and each
    // paragraph is trimmed. A single line break stays inside its paragraph, as in "B\nC". Text
    // made of whitespace alone gives no paragraphs, not one empty paragraph.
    const Case cases[] = {
        {QStringLiteral("A\n\n  \nB\nC"), {QStringLiteral("A"), QStringLiteral("B\nC")}},
        {QStringLiteral("  A  \n\t\n\nB"), {QStringLiteral("A"), QStringLiteral("B")}},
        {QStringLiteral("\n \n\t\n"), {}},
        {QStringLiteral("one line"), {QStringLiteral("one line")}},
    };
    for (const Case& c : cases) {
        TranscriptParagraphs view(c.text, 14, 1.6);
        EXPECT_EQ(view.paragraphs(), c.paragraphs) << c.text.toStdString();
        EXPECT_EQ(view.style().gap, 12);
        EXPECT_EQ(view.style().pixelSize, 14);
    }
}

TEST_F(DetailPanelTest, ARecordingWithABlankTranscriptShowsThePlayerAloneWithoutTheGap) {
    // Minute r has a transcript that is not an empty string but yields no paragraphs, so it tells
    // a blank check from a plain empty check. Its length of 3903 seconds is 1 hour (3600), 5
    // minutes (300) and 3 seconds, shown as 01:05:03.
    addMinutes({{.id = "r",
                 .transcript = "\n \n\t\n",
                 .hasRecording = true,
                 .recordings = {"https://rec.example/1.m4a"},
                 .recordingTime = 3903},
                {.id = "t",
                 .transcript = "A\n\n  \nB\nC",
                 .hasRecording = true,
                 .recordings = {"https://rec.example/2.m4a"},
                 .recordingTime = 60}});
    startAs(false, "u1");
    openPanel();
    setTab(MeetingMinuteDetailTab::transcript);
    ASSERT_TRUE(waitTabView());
    auto* player = find<MeetingMinuteAudioPlayer>("meetingMinuteAudioPlayer");
    ASSERT_TRUE(player);
    EXPECT_EQ(player->lengthLabel()->text(), QStringLiteral("01:05:03"));
    EXPECT_FALSE(find<QWidget>(names::recordingGap));
    EXPECT_FALSE(find<QWidget>(names::transcriptBox));

    select("t");
    EXPECT_EQ(tab(), MeetingMinuteDetailTab::keyNote) << "another minute without a summary";
    // Selecting t moved the tab back to Key Note, so Transcript has to be set again before its box
    // can be built.
    setTab(MeetingMinuteDetailTab::transcript);
    ASSERT_TRUE(spinUntil([&] { return find<QWidget>(names::transcriptBox) != nullptr; }));
    EXPECT_TRUE(find<QWidget>(names::recordingGap));
    auto* paragraphs = find<TranscriptParagraphs>("transcriptParagraphs");
    ASSERT_TRUE(paragraphs);
    EXPECT_EQ(paragraphs->paragraphs(), (QStringList{"A", "B\nC"}));
}

// Runs the same minute past four viewers. Edit rights show in three places that must agree: the
// Edit entry of the transcript menu, that of the summary menu, and the generate button with the
// extra bottom padding of the key note tab.
TEST_F(DetailPanelTest, EditAndTheGenerateButtonOnlyForTheOwnerOrTheCreator) {
    struct Viewer {
        bool owner;
        const char* userId;
        bool mayEdit;
    };
    const Viewer viewers[] = {
        {true, "u9", true},   // the owner, on a minute without creator
        {false, "u1", true},  // the creator
        {false, "u2", false}, // another member
        {false, "", false},   // no user id
    };
    for (const Viewer& viewer : viewers) {
        SCOPED_TRACE(viewer.userId);
        // addMinutes only adds to details, so replies for the previous viewer are dropped first.
        details.clear();
        // The owner's minute is sent without a creator, so the right to edit can come from
        // ownership alone. The other viewers get creator u1, which matches just the second of
        // them.
        addMinutes({{.id = "m",
                     .hasSummary = true,
                     .aiSummary = "## Done",
                     .transcript = "We met.",
                     .members = QJsonArray{memberJson("u1", "Agreed.", "submitted")},
                     .creatorId = viewer.owner ? QString() : QStringLiteral("u1")}});
        startAs(viewer.owner, QString::fromLatin1(viewer.userId));
        openPanel();
        const QStringList expected = viewer.mayEdit ? QStringList{"Edit", "Translate", "Copy"}
                                                    : QStringList{"Translate", "Copy"};
        setTab(MeetingMinuteDetailTab::transcript);
        ASSERT_TRUE(spinUntil([&] { return find<QWidget>(names::transcriptMenu) != nullptr; }));
        EXPECT_EQ(menuLabels(names::transcriptMenu), expected);
        setTab(MeetingMinuteDetailTab::summary);
        ASSERT_TRUE(spinUntil([&] { return find<QWidget>(names::summaryMenu) != nullptr; }));
        EXPECT_EQ(menuLabels(names::summaryMenu), expected);
        setTab(MeetingMinuteDetailTab::keyNote);
        auto* keyNotes = qobject_cast<MeetingMinuteKeyNoteTab*>(waitTabView());
        ASSERT_TRUE(keyNotes);
        EXPECT_EQ(keyNotes->generateButton() != nullptr, viewer.mayEdit);
        EXPECT_EQ(keyNotes->bottomPadding(), viewer.mayEdit ? 76 : 5);

        // Takes everything down in reverse order of use: the panel, then the subscriptions, then
        // the container they both belong to. The next round builds a new container with other
        // overrides.
        panel.reset();
        subscriptions.clear();
        container->dispose();
        container.reset();
    }
}

TEST_F(DetailPanelTest, EmptyStatesAndTheGenerateButtonUnderABlankSummary) {
    // The viewer u1 created both minutes, so a missing generate button on n comes from the lack of
    // notes and not from missing rights. In k a single draft note is enough for the button to
    // appear.
    addMinutes({{.id = "n", .creatorId = "u1"},
                {.id = "k",
                 .members = QJsonArray{memberJson("u2", "  Noted.  ", "draft")},
                 .creatorId = "u1"}});
    startAs(false, "u1");
    openPanel();
    QWidget* view = waitTabView();
    ASSERT_TRUE(view);
    EXPECT_EQ(view->objectName(), QLatin1String(names::keyNoteEmpty));
    setTab(MeetingMinuteDetailTab::summary);
    view = waitTabView();
    EXPECT_EQ(view->objectName(), QLatin1String(names::summaryEmpty));
    // Nobody wrote a note: nothing to generate from.
    EXPECT_FALSE(view->findChild<QWidget*>(QStringLiteral("aiGenerateAllNoteButton")));

    select("k");
    // The id is checked together with the button, so the wait ends on the view of k and not on one
    // left from n.
    ASSERT_TRUE(spinUntil([&] {
        QWidget* shown = panel->loadedDetail()->tabView();
        return shown && panel->loadedDetail()->minuteId() == QLatin1String("k") &&
               shown->findChild<QWidget*>(QStringLiteral("aiGenerateAllNoteButton"));
    }));
    EXPECT_EQ(tab(), MeetingMinuteDetailTab::keyNote) << "k has no summary";
}

// Translation changes what is displayed, while Copy takes the stored text.
TEST_F(DetailPanelTest, CopyWhileTranslatedCopiesTheStoredTranscript) {
    const QString stored = QStringLiteral("We met.\n\nWe agreed.");
    addMinutes({{.id = "m", .transcript = stored}});
    startAs(false, "u2");
    openPanel();
    setTab(MeetingMinuteDetailTab::transcript);
    ASSERT_TRUE(spinUntil([&] { return find<TranscriptParagraphs>("transcriptParagraphs"); }));
    auto* toggle = find<QWidget>(names::transcriptBox)->findChild<TranslateToggle*>();
    ASSERT_TRUE(toggle);
    // The toggle exists before any translation but stays hidden; it shows once there is an
    // original to go back to.
    EXPECT_FALSE(toggle->isVisibleTo(panel.get()));

    // Runs the translation directly through the notifier, under the key the transcript view uses
    // for this minute, and the view picks up the result from there.
    TaskResult<bool> translating(container->read(textTranslationProvider)
                                     .translate(transcriptTranslationKey("m"), "my", stored));
    ASSERT_TRUE(spinUntil([&] { return translating.isDone(); }));
    ASSERT_TRUE(translating.get());
    auto* paragraphs = find<TranscriptParagraphs>("transcriptParagraphs");
    // The prefix stands in front of the whole text, so after the split just the first paragraph
    // carries it.
    EXPECT_EQ(paragraphs->paragraphs(), (QStringList{"[my] We met.", "We agreed."}));
    EXPECT_TRUE(toggle->isVisibleTo(panel.get()));
    EXPECT_EQ(toggle->text(), QStringLiteral("Show Original Text"));

    // Cleared so that the comparison below cannot pass on text left from earlier.
    QApplication::clipboard()->clear();
    chooseMenuEntry(names::transcriptMenu, QStringLiteral("Copy"));
    EXPECT_EQ(QApplication::clipboard()->text(), stored);
    EXPECT_EQ(toasts.texts(ToastKind::info), QStringList{QStringLiteral("Copied")});

    // The summary keeps its own key: it is not translated with the transcript.
    const TextTranslationState& translations = container->read(textTranslationProvider).state();
    EXPECT_FALSE(translations.entries.contains(summaryTranslationKey("m")));
}

TEST_F(DetailPanelTest, ADeletedMinuteToastsOnceAndLeavesTheList) {
    addMinutes({{.id = "a"}, {.id = "gone"}});
    // The row stays on the list page while the detail request now gets a 404, as when someone else
    // deletes a minute after the list was loaded.
    details.remove("gone");
    startAs(false, "u1");
    openPanel();
    select("gone");
    ASSERT_TRUE(spinUntil([&] { return !shownIds().contains("gone"); }));
    EXPECT_EQ(toasts.texts(ToastKind::error),
              QStringList{QStringLiteral("This meeting minute has been deleted.")});
    // With its row gone, the selection falls back to the remaining minute.
    ASSERT_TRUE(spinUntil(
        [&] { return panel->loadedDetail() && panel->loadedDetail()->minuteId() == "a"; }));
    // Lets pending work finish before counting again, so a second toast that arrives late is
    // caught as well.
    settle();
    EXPECT_EQ(toasts.texts(ToastKind::error).size(), 1);
}

TEST_F(DetailPanelTest, TheDraftsBadgeCountsMembersWhoHaveNotSubmitted) {
    QJsonArray twelve;
    // Members 0, 3, 6 and 9 have no status and the other eight are drafts; odd ones have a note
    // and even ones an empty one. All twelve count as not submitted, whatever their note. The
    // thirteenth member, "done", is submitted and must not be counted.
    for (int i = 0; i < 12; ++i) {
        twelve.append(memberJson(QString::number(i), i % 2 ? "Half done" : "",
                                 i % 3 == 0 ? nullptr : "draft"));
    }
    twelve.append(memberJson("done", "Finished.", "submitted"));
    addMinutes({{.id = "d", .members = twelve},
                {.id = "s", .members = QJsonArray{memberJson("x", "All.", "submitted")}}});
    startAs(false, "u1");
    openPanel();
    DraftsHeaderButton* badge = panel->loadedDetail()->draftsButton();
    ASSERT_TRUE(spinUntil([&] { return badge->count() == 12; }));
    EXPECT_EQ(badge->badgeText(), QStringLiteral("12"));
    const AsyncValue<QList<MeetingMinuteMember>>& drafts =
        container->read(draftMembersProvider("d"));
    ASSERT_TRUE(drafts.hasValue());
    EXPECT_EQ(drafts.value().first().id, QStringLiteral("0")) << "a member without status";
    EXPECT_FALSE(drafts.value().first().status.has_value());

    // The side sheet is built on the same container as the panel and must list the same twelve
    // members as the badge counts.
    MeetingMinuteDraftListSideSheet sheet(*container, QStringLiteral("d"));
    sheet.resize(480, 800);
    ASSERT_TRUE(spinUntil([&] { return sheet.memberRows().size() == 12; }));

    select("s");
    // A count of 0 alone could also mean that nothing has loaded yet, so the wait includes the tab
    // view, which appears with the detail. The button is fetched again instead of reusing the
    // pointer taken for the previous minute.
    ASSERT_TRUE(spinUntil([&] {
        return panel->loadedDetail()->minuteId() == "s" &&
               panel->loadedDetail()->draftsButton()->count() == 0 &&
               panel->loadedDetail()->tabView();
    }));
    EXPECT_TRUE(panel->loadedDetail()->draftsButton()->badgeText().isEmpty());
    MeetingMinuteDraftListSideSheet empty(*container, QStringLiteral("s"));
    ASSERT_TRUE(spinUntil(
        [&] { return empty.findChild<QWidget*>(QStringLiteral("draftsEmptyState")) != nullptr; }));
}

// Guards the lazy building of the key note list: a minute with many members must not create a card
// for each of them.
TEST_F(DetailPanelTest, TheKeyNoteTabBuildsCardsOnlyForWhatIsOnScreen) {
    QJsonArray members;
    for (int i = 0; i < 300; ++i) {
        members.append(memberJson(QStringLiteral("p%1").arg(i),
                                  QStringLiteral("Note %1 about the plan.").arg(i), "submitted"));
    }
    addMinutes({{.id = "big", .members = members}});
    startAs(false, "u1");
    openPanel();
    auto* keyNotes = qobject_cast<MeetingMinuteKeyNoteTab*>(waitTabView());
    ASSERT_TRUE(keyNotes);
    // The tab view can exist before its list has laid out any card. The result of this wait is not
    // checked; a list that stays empty fails on the count below.
    spinUntil([&] { return !keyNotes->findChildren<MemberKeyNoteCard*>().isEmpty(); });
    const int built = keyNotes->list()->builtWidgetCount();
    EXPECT_GT(built, 0);
    // The bound is deliberately loose: it leaves room for cards built beyond the visible area in
    // an 800 pixel high panel, yet fails clearly if all 300 are built.
    EXPECT_LT(built, 60) << "of 300 members";
    EXPECT_EQ(keyNotes->list()->itemPositions().first().index, 0);
}

} // namespace

// Checks what a screen reader gets from the tab pills. They must appear as page tabs with a
// selected state, not as checkable buttons, even though the widgets themselves use the checked
// state.
TEST_F(DetailPanelTest, TheTabsArePageTabsWithAPressAction) {
    addMinutes({{.id = "a", .hasSummary = true, .aiSummary = "## A"}});
    startAs(false, "u1");
    openPanel();
    ASSERT_TRUE(panel->loadedDetail());
    struct Case {
        MeetingMinuteDetailTab tab;
        const char* name;
    } const cases[] = {
        {MeetingMinuteDetailTab::keyNote, "Key Note"},
        {MeetingMinuteDetailTab::transcript, "Transcript"},
        {MeetingMinuteDetailTab::summary, "Summary"},
    };
    for (const Case& c : cases) {
        QAccessibleInterface* item =
            QAccessible::queryAccessibleInterface(panel->loadedDetail()->tabPill(c.tab));
        ASSERT_NE(item, nullptr) << c.name;
        EXPECT_EQ(item->role(), QAccessible::PageTab) << c.name;
        EXPECT_EQ(item->text(QAccessible::Name), QString::fromLatin1(c.name));
        // No tab was set yet, so Key Note is current and must be the one pill reported as
        // selected.
        EXPECT_EQ(bool(item->state().selected), tab() == c.tab) << c.name;
        EXPECT_FALSE(item->state().checkable) << c.name;
        ASSERT_EQ(item->actionInterface()->actionNames(),
                  QStringList{QAccessibleActionInterface::pressAction()});
    }
    QAccessibleInterface* transcript = QAccessible::queryAccessibleInterface(
        panel->loadedDetail()->tabPill(MeetingMinuteDetailTab::transcript));
    // Goes through the accessibility action instead of a mouse click or the provider, so it proves
    // that pressing by assistive technology really switches the tab.
    transcript->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(tab(), MeetingMinuteDetailTab::transcript);
    EXPECT_TRUE(transcript->state().selected);

    // The summary's three-dots menu says what it is.
    setTab(MeetingMinuteDetailTab::summary);
    ASSERT_TRUE(spinUntil([&] { return find<QWidget>(names::summaryMenu) != nullptr; }));
    QAccessibleInterface* menu =
        QAccessible::queryAccessibleInterface(find<QWidget>(names::summaryMenu));
    EXPECT_EQ(menu->text(QAccessible::Name), "More actions");
}
