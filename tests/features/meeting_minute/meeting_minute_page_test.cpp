/*
 * Checks the meeting-minute list page, from the choice of body and the text of a card up to the
 * whole page on a navigator. The page tests shape the fake backend through state such as pages,
 * heldPages and unreadablePage, build a provider container, and push the page at a width that
 * gives the desktop or mobile layout. The order is startPage, openNavigator, open: the page needs
 * both the container and the home widget. Replies have to be in place before the request that
 * should meet them. Most checks compare provider state with what the widgets show, after
 * settleWidgets has let them catch up.
 */
#include "meeting_minute_list_fixture.h"
#include "unreadable_replies.h"

#include "common_widget/app_loading_indicator.h"
#include "common_widget/scaffold/common_app_bar.h"
#include "common_widget/views/disconnected_view.h"
#include "features/auth/presentation/session_notifier.h"
#include "features/auth/presentation/session_providers.h"
#include "features/company/presentation/current_company_providers.h"
#include "features/meeting_minute/presentation/pages/meeting_minute_detail_page.h"
#include "features/meeting_minute/presentation/pages/meeting_minute_page.h"
#include "features/meeting_minute/presentation/pages/open_meeting_minute_list.h"
#include "features/meeting_minute/presentation/providers/meeting_minute_calendar_notifier.h"
#include "features/meeting_minute/presentation/widgets/meeting_minute_card.h"
#include "features/meeting_minute/presentation/widgets/meeting_minute_detail_panel.h"
#include "features/meeting_minute/presentation/widgets/meeting_minute_empty_state.h"
#include "features/meeting_minute/presentation/widgets/meeting_minute_filter_action.h"
#include "features/meeting_minute/presentation/widgets/meeting_minute_list_header.h"
#include "features/meeting_minute/presentation/widgets/meeting_minute_list_model.h"
#include "features/meeting_minute/presentation/widgets/meeting_minute_list_panel.h"
#include "framework/navigation/navigator.h"
#include "l10n/app_localizations.h"
#include "shared/theme/app_colors_x.h"
#include "shared/theme/app_semantic_colors.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/theme_controller.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QImage>
#include <QLabel>
#include <QScrollBar>
#include <QTest>

#include <algorithm>
#include <chrono>

using MinutePage = meeting_minute::MeetingMinutePage;

namespace {

// The hour counts down from 20 as index grows, so index 0 meets at 20:00Z and index 9 at 11:00Z,
// which makes a page run from the latest meeting to the earliest. Callers stay below index 10, so
// the hour has two digits.
QJsonObject pageMinuteRow(const QString& id, int index, const QJsonObject& extra = {}) {
    QJsonObject row{{"id", id},
                    {"title", QStringLiteral("Minute %1").arg(id)},
                    {"location", QStringLiteral("Room %1").arg(index)},
                    {"meeting_at", QStringLiteral("2026-03-02T%1:00:00Z").arg(20 - index % 20)},
                    {"updated_at", "2026-03-02T06:00:00Z"}};
    // The extras go in last, so a key that is already set above is replaced, not kept.
    for (auto it = extra.begin(); it != extra.end(); ++it) {
        row.insert(it.key(), it.value());
    }
    return row;
}

// `count` minutes "m0", "m1", … as page `page` of `lastPage`.
QJsonObject pageOfMinutes(int count, int page, int lastPage, const QString& prefix = "m") {
    QJsonArray rows;
    for (int i = 0; i < count; ++i) {
        rows.append(pageMinuteRow(prefix + QString::number(i), i));
    }
    // A last_page above current_page is what tells the list that more can be loaded. A count of 0
    // still gives a data array, just an empty one, together with its meta.
    return {{"data", rows}, {"meta", QJsonObject{{"current_page", page}, {"last_page", lastPage}}}};
}

// Starts the container signed in: build returns a ready session with a token and a user, so the
// page has a viewer without a login step.
class PageTestSession final : public SessionNotifier {
protected:
    SessionState build(Ref&) override {
        SessionState session;
        session.token = QStringLiteral("page-token");
        session.user = User{.id = QStringLiteral("u1"), .name = QStringLiteral("Viewer")};
        return session;
    }
};

// The day's page over the fake backend and a real database file, pushed on a navigator of a
// chosen width through openMeetingMinuteList.
class MeetingMinutePageTest : public MeetingMinuteListFixture {
protected:
    void SetUp() override {
        MeetingMinuteListFixture::SetUp();
        Navigator::setAnimationsEnabled(false);
        // Ten rows as page 1 of 2, so a default test has a further page to ask for. Tests that
        // need another first page overwrite this entry before they call startPage.
        pages[1] = pageOfMinutes(10, 1, 2);
        // The detail beside the list fetches the selected minute; an unanswered fetch would
        // read as a deleted minute and drop it from the list while a test counts rows.
        for (const QString& prefix : {QStringLiteral("m"), QStringLiteral("n")}) {
            // The ids m0 to m9 match the first page, and the n ids match the second page used by
            // the load-more test.
            for (int i = 0; i < 10; ++i) {
                const QString id = prefix + QString::number(i);
                h.backend.onJson("GET", QStringLiteral("/meeting-minutes/") + id, 200,
                                 pageMinuteRow(id, i));
            }
        }
    }
    void TearDown() override {
        // The widgets go first and their deferred deletions are run at once, so the page is gone
        // before the base fixture tears down the rest.
        navigator.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        MeetingMinuteListFixture::TearDown();
    }

    // Builds the container with the test's repository, company and session in place of the real
    // ones. With waitForLoad the list is loaded before a page exists; without it the test has to
    // subscribe and drive the first load itself.
    void startPage(bool waitForLoad = true) {
        container = std::make_unique<ProviderContainer>(
            std::vector<ProviderOverride>{
                meetingMinuteRepositoryProvider.overrideWithValue(repository),
                meetingMinuteCompanyIdProvider.overrideWithValue(QString::fromLatin1(company)),
                sessionProvider.overrideWith([] { return std::make_unique<PageTestSession>(); }),
                isCurrentCompanyOwnerProvider.overrideWithValue(false),
            },
            &h.time);
        if (waitForLoad) {
            // The subscription is stored so that the list provider stays listened to after this
            // call returns, also in the time before a page is pushed and after it is gone.
            subscriptions.push_back(container->listen(meetingMinuteListNotifierProvider, [] {}));
            waitLoaded();
            // The baseline check goes out beside the first page.
            ASSERT_TRUE(spinUntil([&] { return checkRequests() >= 1; }));
        }
    }
    // The width chooses the layout: 1280 gives the desktop one and 600 the mobile one in these
    // tests. A smaller height leaves the list something to scroll.
    void openNavigator(int width, int height = 700) {
        navigator = std::make_unique<Navigator>();
        navigator->resize(width, height);
        home = new QWidget;
        navigator->setHome(home);
        navigator->show();
    }
    // Pushes the page from the home widget and returns it once events and layouts have settled.
    // Tests that look at the moment before the first frame must call openMeetingMinuteList
    // themselves, since settling already processes events.
    MinutePage* open(std::optional<MeetingMinute> minute = std::nullopt) {
        if (minute) {
            openMeetingMinuteList(home, *container, *minute);
        } else {
            openMeetingMinuteList(home, *container);
        }
        settleWidgets();
        return page();
    }
    // Searches the widget tree on each call, so callers get the current page or nullptr and do not
    // hold on to a deleted one. The same holds for list().
    MinutePage* page() const { return navigator ? navigator->findChild<MinutePage*>() : nullptr; }
    MeetingMinuteLoadedList* list() const {
        return navigator ? navigator->findChild<MeetingMinuteLoadedList*>() : nullptr;
    }
    // Old widgets go and layouts land.
    void settleWidgets() {
        // The first pass runs pending work, which may schedule deletions. Deferred deletes posted
        // outside a running event loop are not handled by processEvents, so they are sent
        // explicitly, and the last pass handles the layout requests that the removals cause.
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
    // Reads the chosen id from the provider, not from the widgets. It can be empty while the list
    // highlights its first row, so compare it with shownSelection with care.
    std::optional<QString> selectedId() {
        return container->read(meetingMinuteSelectedIdProvider).state();
    }
    QList<bool> shownSelection() const {
        QList<bool> selection;
        MeetingMinuteListModel* model = list()->listModel();
        // Runs to minuteCount, not rowCount, because a load-more footer adds a row that is no
        // minute: 10 minutes with a footer make 11 rows.
        for (int row = 0; row < model->minuteCount(); ++row) {
            selection.append(model->index(row).data(MeetingMinuteListModel::SelectedRole).toBool());
        }
        return selection;
    }
    // The colour the list shows a few pixels inside the card of `row`.
    QColor cardFillAt(int row) {
        // Grabs what is really painted, so the opacity of the card counts too. visualRect is in
        // viewport coordinates, which is why the viewport is grabbed and not the list; the row has
        // to be scrolled into view.
        MeetingMinuteLoadedList* view = list();
        const QRect rect = view->visualRect(view->listModel()->index(row));
        const QImage image = view->viewport()->grab().toImage();
        return image.pixelColor(rect.left() + 6, rect.top() + 6);
    }
    // Scrolls to the end; each call is one scroll change.
    void scrollToEnd() {
        QScrollBar* bar = list()->verticalScrollBar();
        bar->setValue(bar->maximum());
    }

    // Reset in TearDown, and in between by tests that open the page more than once. The home
    // pointer is replaced by each openNavigator call.
    std::unique_ptr<Navigator> navigator;
    QWidget* home = nullptr;
};

} // namespace

// Rows win over both loading and errors, loading wins over an error when there are no rows, and
// the error text is looked at last.
TEST(MeetingMinuteListBodyCaseTest, TheFirstMatchingCaseWins) {
    const MeetingMinute row{.id = QStringLiteral("a")};
    struct Case {
        const char* name;
        bool loading;
        QList<MeetingMinute> minutes;
        std::optional<QString> error;
        MeetingMinuteListBodyCase expected;
    };
    // The offline case is told by its message: that text without rows gives disconnected, any
    // other text used here gives error, and the same offline text with one row still gives list.
    // Loading with the old error "x" gives loading, so a retry replaces the failure view.
    const Case cases[] = {
        {"first load", true, {}, std::nullopt, MeetingMinuteListBodyCase::loading},
        {"first load after a failure",
         true,
         {},
         QStringLiteral("x"),
         MeetingMinuteListBodyCase::loading},
        {"a reload keeps the rows", true, {row}, std::nullopt, MeetingMinuteListBodyCase::list},
        {"loaded", false, {row}, std::nullopt, MeetingMinuteListBodyCase::list},
        {"an error with rows keeps the rows",
         false,
         {row},
         QStringLiteral("Server error"),
         MeetingMinuteListBodyCase::list},
        {"an error with rows keeps them, also offline",
         false,
         {row},
         QStringLiteral("Please check your internet connection."),
         MeetingMinuteListBodyCase::list},
        {"no connection",
         false,
         {},
         QStringLiteral("Please check your internet connection."),
         MeetingMinuteListBodyCase::disconnected},
        {"another failure",
         false,
         {},
         QStringLiteral("Failed to load meeting minutes"),
         MeetingMinuteListBodyCase::error},
    };
    for (const Case& c : cases) {
        MeetingMinuteListState state;
        state.isLoading = c.loading;
        state.minutes = c.minutes;
        state.error = c.error;
        EXPECT_EQ(meetingMinuteListBodyCase(state), c.expected) << c.name;
    }
}

TEST(MeetingMinuteCardTest, LocationMetaAndChipsFollowTheMinute) {
    const AppLocalizations& texts = AppLocalizations::orEnglish(nullptr);
    MeetingMinute bare{.id = QStringLiteral("a"), .title = QStringLiteral("T")};
    bare.meetingAt = QDateTime(QDate(2026, 3, 2), QTime(14, 5));
    EXPECT_EQ(MeetingMinuteCard::locationText(bare), QString(QChar(0x2014)));
    // A location of blanks counts as missing, so it gives the same em dash as no location at all.
    bare.location = QStringLiteral("   ");
    EXPECT_EQ(MeetingMinuteCard::locationText(bare), QString(QChar(0x2014)));
    EXPECT_EQ(MeetingMinuteCard::metaTexts(bare),
              (QStringList{QStringLiteral("02 Mar 2026"), QStringLiteral("2:05 PM")}));

    MeetingMinute recorded = bare;
    recorded.location = QStringLiteral("Room 3A");
    recorded.hasTranscript = true;
    recorded.hasRecording = true;
    // 3903 seconds are 1 hour (3600), 5 minutes (300) and 3 seconds, hence 01:05:03 below.
    recorded.recordingDuration = std::chrono::seconds{3903};
    EXPECT_EQ(MeetingMinuteCard::locationText(recorded), QStringLiteral("Room 3A"));
    // The duration is the third meta text, after date and time. value(2) gives an empty string if
    // it is absent, so the test then fails on the comparison and not on an index out of range.
    EXPECT_EQ(MeetingMinuteCard::metaTexts(recorded).value(2), QStringLiteral("01:05:03"));
    QStringList labels;
    for (MeetingMinuteChipType chip : recorded.availableChips()) {
        labels << MeetingMinuteChip::label(chip, texts);
    }
    // No summary was set, so its chip is left out and the other two keep their order.
    EXPECT_EQ(labels, (QStringList{QStringLiteral("Transcript"), QStringLiteral("Recording")}));
}

TEST(MeetingMinuteCardTest, ALongTitleTakesTwoLinesAtMost) {
    const AppLocalizations& texts = AppLocalizations::orEnglish(nullptr);
    MeetingMinute minute{.id = QStringLiteral("a"), .title = QStringLiteral("Short")};
    minute.meetingAt = QDateTime(QDate(2026, 3, 2), QTime(9, 0));
    // The width stays at 340 and the texts stay the same in all calls, so a difference in height
    // can come from the title alone.
    const int oneLine = MeetingMinuteCard::heightFor(minute, 340, texts);
    minute.title = QStringLiteral("word ").repeated(2000);
    const int huge = MeetingMinuteCard::heightFor(minute, 340, texts);
    minute.title = QStringLiteral("word ").repeated(30);
    const int twoLines = MeetingMinuteCard::heightFor(minute, 340, texts);
    EXPECT_GT(twoLines, oneLine);
    // 2000 words and 30 words both overflow two lines, so equal heights show that the cut is made
    // at the second line and does not depend on the length.
    EXPECT_EQ(huge, twoLines);
    // Myanmar text without spaces wraps too, and is cut the same way.
    minute.title = QStringLiteral("အစည်းအဝေးမှတ်တမ်း").repeated(600);
    EXPECT_GT(MeetingMinuteCard::heightFor(minute, 340, texts), oneLine);
    // The extra 20 pixels leave room for the taller lines that a font for this script may have, so
    // the heights are not expected to be equal.
    EXPECT_LE(MeetingMinuteCard::heightFor(minute, 340, texts), twoLines + 20);
}

TEST(MeetingMinuteChipTest, LightChipsHaveTheirColoursAndDarkOnesShareTheSurface) {
    AppThemeData light;
    light.brightness = AppBrightness::light;
    const auto transcript = MeetingMinuteChip::look(MeetingMinuteChipType::transcript, light);
    // fromRgba reads the number as alpha, red, green, blue, so the leading FF means opaque. The
    // plain rgb constructor would ignore the alpha part.
    EXPECT_EQ(transcript.background, QColor::fromRgba(0xFFE2EEFF));
    EXPECT_EQ(transcript.foreground, QColor::fromRgba(0xFF1447E6));
    EXPECT_EQ(transcript.border.alpha(), 0);
    EXPECT_EQ(MeetingMinuteChip::look(MeetingMinuteChipType::summary, light).foreground,
              QColor::fromRgba(0xFF7008E7));
    EXPECT_EQ(MeetingMinuteChip::look(MeetingMinuteChipType::recording, light).background,
              QColor::fromRgba(0xFFF0FDF4));

    AppThemeData dark;
    dark.brightness = AppBrightness::dark;
    for (MeetingMinuteChipType type :
         {MeetingMinuteChipType::transcript, MeetingMinuteChipType::summary,
          MeetingMinuteChipType::recording}) {
        const auto look = MeetingMinuteChip::look(type, dark);
        EXPECT_EQ(look.background, dark.colorScheme.surfaceContainerHigh());
        EXPECT_EQ(look.foreground, dark.colorScheme.onSurface);
        // rgb() drops the alpha, so the hue is compared here and the opacity on the next line. The
        // tolerance covers rounding: 0.3 of 255 is 76.5, and 76 or 77 reads back as about 0.298 or
        // 0.302.
        EXPECT_EQ(look.border.rgb(), dark.colorScheme.onSurface.rgb());
        EXPECT_NEAR(look.border.alphaF(), 0.3, 0.01);
    }
}

TEST_F(MeetingMinutePageTest, OpeningWithAMinuteSelectsItsDayThenTheMinuteAfterTheFirstFrame) {
    startPage();
    openNavigator(1280);
    MeetingMinute minute;
    minute.id = QStringLiteral("m4");
    minute.meetingAt = QDateTime(QDate(2026, 3, 2), QTime(15, 0));
    // Called directly and not through open(), which would process events and could let the delayed
    // selection happen before it is checked as still empty.
    openMeetingMinuteList(home, *container, minute);
    EXPECT_EQ(container->read(meetingMinuteCalendarProvider).state().selectedDate,
              QDate(2026, 3, 2));
    // The home widget and the pushed page make a depth of 2.
    EXPECT_EQ(navigator->depth(), 2);
    ASSERT_TRUE(page());
    EXPECT_EQ(page()->initialMinuteId(), std::optional<QString>(QStringLiteral("m4")));
    // Not before the page has been shown.
    EXPECT_EQ(selectedId(), std::nullopt);
    ASSERT_TRUE(spinUntil([&] { return selectedId() == QStringLiteral("m4"); }));
    ASSERT_TRUE(spinUntil([&] { return list() && list()->listModel()->minuteCount() == 10; }));
    settleWidgets();
    // The ids start at m0, so m4 sits at row 4. The count on the next line makes sure that the
    // first row has lost its default highlight.
    EXPECT_EQ(shownSelection().indexOf(true), 4);
    EXPECT_EQ(shownSelection().count(true), 1);
}

TEST_F(MeetingMinutePageTest, OpeningWithoutAMinuteShowsTheFirstSelectedAndOthersDimmed) {
    startPage();
    openNavigator(1280);
    open();
    ASSERT_TRUE(page());
    EXPECT_TRUE(page()->isDesktopLayout());
    EXPECT_EQ(page()->initialMinuteId(), std::nullopt);
    ASSERT_TRUE(page()->detailPanel());
    ASSERT_TRUE(page()->listPanel());
    EXPECT_EQ(page()->listPanel()->width(), 360);
    EXPECT_TRUE(page()->listPanel()->header()->isVisible());
    EXPECT_FALSE(page()->appBar());
    ASSERT_TRUE(list());
    // Nothing has been chosen, yet the first row is shown as selected: the highlight falls back to
    // row 0 without writing an id to the provider.
    EXPECT_EQ(selectedId(), std::nullopt);
    QList<bool> expected(10, false);
    expected[0] = true;
    EXPECT_EQ(shownSelection(), expected);
    EXPECT_TRUE(list()->delegate()->dimUnselected());

    // Drawn: the selected card in the tint, an unselected one at 70 % over the page.
    const AppSemanticColors& colors = appColors(list());
    EXPECT_EQ(cardFillAt(0).rgb(), colors.brandTintBg.rgb());
    // An unselected desktop card is blended with the page behind it, so its colour must differ
    // from the plain surface. The mobile test expects the opposite for the same row.
    EXPECT_NE(cardFillAt(1).rgb(), ThemeController::themeOf(list()).colorScheme.surface.rgb());

    // A tap moves the highlight and opens nothing.
    const QRect third = list()->visualRect(list()->listModel()->index(2));
    // The click goes to the viewport because visualRect is given in its coordinates and item views
    // take their mouse events there.
    QTest::mouseClick(list()->viewport(), Qt::LeftButton, {}, third.center());
    EXPECT_EQ(selectedId(), std::optional<QString>(QStringLiteral("m2")));
    EXPECT_EQ(shownSelection().indexOf(true), 2);
    EXPECT_EQ(navigator->depth(), 2);
}

TEST_F(MeetingMinutePageTest, ALoadMoreShowsItsFooterAndScrollingAsksForOnePage) {
    // Holds back the reply for page 2 until release(2), so the loading footer can be examined for
    // as long as the test needs.
    heldPages.insert(2);
    startPage();
    openNavigator(1280, 500);
    open();
    ASSERT_TRUE(list());
    // The low window must make the list scrollable, or scrollToEnd would change nothing and no
    // page would be asked for.
    ASSERT_GT(list()->verticalScrollBar()->maximum(), 0);
    EXPECT_EQ(list()->listModel()->rowCount(), 10);

    // Every change near the end asks; the list drops the repeats while the page loads.
    scrollToEnd();
    ASSERT_TRUE(spinUntil([&] { return pageRequests(2) == 1; }));
    ASSERT_TRUE(spinUntil([&] { return state().isLoadingMore; }));
    settleWidgets();
    // Ten minutes and the footer row make 11; minuteCount stays at 10.
    EXPECT_EQ(list()->listModel()->rowCount(), 11);
    auto* footer = qobject_cast<MeetingMinuteLoadMoreFooter*>(list()->footer());
    ASSERT_TRUE(footer);
    EXPECT_FALSE(footer->isFailed());
    auto* spinner = footer->findChild<AppLoadingIndicator*>();
    ASSERT_TRUE(spinner);
    EXPECT_EQ(spinner->indicatorSize(), 24);
    for (int step = 1; step <= 3; ++step) {
        // Setting a scroll bar to the value it already has emits nothing, so each turn steps back
        // by 1 to 3 pixels and returns. These repeats must not add a request, as the count after
        // the release shows.
        list()->verticalScrollBar()->setValue(list()->verticalScrollBar()->maximum() - step);
        scrollToEnd();
    }

    // The next page fails: the footer offers "Tap to retry" and the rows stay.
    release(2);
    ASSERT_TRUE(spinUntil([&] { return state().loadMoreError.has_value(); }));
    settleWidgets();
    EXPECT_EQ(pageRequests(2), 1);
    EXPECT_EQ(list()->listModel()->rowCount(), 11);
    EXPECT_EQ(list()->listModel()->minuteCount(), 10);
    // Looked up again, since the pointer from the loading phase may no longer be the footer in use
    // after the failure.
    footer = qobject_cast<MeetingMinuteLoadMoreFooter*>(list()->footer());
    ASSERT_TRUE(footer);
    ASSERT_TRUE(footer->isFailed());
    ASSERT_TRUE(footer->retryButton());
    EXPECT_EQ(footer->retryButton()->accessibleName(), QStringLiteral("Tap to retry"));

    // After the failure scrolling asks for nothing; the retry does.
    list()->verticalScrollBar()->setValue(0);
    scrollToEnd();
    // The condition is never true, so this simply runs events for 50 ms and gives an unwanted
    // request time to show up before the count is checked.
    spinUntil([] { return false; }, 50);
    EXPECT_EQ(pageRequests(2), 1);
    // The rows are set before the click so that the retry finds them. The n prefix keeps their ids
    // apart from m0 to m9, giving 10 + 3 = 13 minutes, and page 2 of 2 leaves nothing more to
    // load, so the footer goes.
    pages[2] = pageOfMinutes(3, 2, 2, "n");
    QTest::mouseClick(footer->retryButton(), Qt::LeftButton);
    ASSERT_TRUE(spinUntil([&] { return pageRequests(2) == 2 && state().minutes.size() == 13; }));
    settleWidgets();
    EXPECT_EQ(list()->listModel()->rowCount(), 13);
    EXPECT_FALSE(list()->footer());
}

TEST_F(MeetingMinutePageTest, AFailedFirstLoadShowsItsMessageAndRetryLoadsAgain) {
    // Each failure in turn, every retry failing again with the next, until one reads.
    QList<UnreadableReply> failures = unreadableListReplies();
    failures.prepend({"a bare list", FakeHttpReply::json(200, QJsonArray{})});
    // Set before startPage, because that call already makes the first load and turn 0 of the loop
    // only inspects its result.
    unreadablePage = failures.first().reply;
    startPage();
    openNavigator(1280);
    open();
    auto* body = page()->listPanel()->body();
    // With n failures there are n + 1 turns. Each turn after the first installs reply i and
    // presses the retry button left by turn i - 1; the last one, i == n, gets a readable page and
    // ends the test.
    for (qsizetype i = 0; i <= failures.size(); ++i) {
        SCOPED_TRACE(i < failures.size() ? failures[i].name : "readable");
        if (i > 0) {
            auto* shown = body->findChild<MeetingMinuteListErrorState*>();
            ASSERT_TRUE(shown);
            if (i < failures.size()) {
                unreadablePage = failures[i].reply;
            } else {
                unreadablePage.reset();
                pages[1] = pageOfMinutes(2, 1, 1);
            }
            const int before = pageRequests(1);
            QTest::mouseClick(shown->retryButton(), Qt::LeftButton);
            // Both parts are needed: just after the click isLoading may still be false from the
            // previous failure, so the higher request count shows that a new load really took
            // place.
            ASSERT_TRUE(spinUntil([&] { return pageRequests(1) > before && !state().isLoading; }));
            settleWidgets();
        }
        if (i == failures.size()) {
            EXPECT_EQ(body->shownCase(), MeetingMinuteListBodyCase::list);
            ASSERT_TRUE(list());
            EXPECT_EQ(list()->listModel()->minuteCount(), 2);
            break;
        }
        ASSERT_TRUE(state().error.has_value());
        EXPECT_FALSE(state().isLoading);
        EXPECT_EQ(body->shownCase(), MeetingMinuteListBodyCase::error);
        auto* error = body->findChild<MeetingMinuteListErrorState*>();
        ASSERT_TRUE(error);
        EXPECT_EQ(error->message(), *state().error);
        EXPECT_FALSE(body->findChild<DisconnectedView*>());
    }
}

TEST_F(MeetingMinutePageTest, NoConnectionShowsTheDisconnectedViewWhoseRetryLoads) {
    h.refuseConnections();
    // Does not wait for the load: the retries wait on the container's fake clock, which nothing
    // moves until the loop below.
    startPage(false);
    subscriptions.push_back(container->listen(meetingMinuteListNotifierProvider, [] {}));
    openNavigator(1280);
    open();
    // A refused request is retried after waits; run them out. Waits drawn before a turn of
    // this loop (the first ones come before it starts) are run out too, not waited on.
    std::size_t runOut = 0;
    // Each turn waits for new draws and moves the clock by the longest of them, which runs out the
    // shorter ones too. With two draws present runOut becomes 2, so the next turn looks from index
    // 2 on. The limit of 30 turns lets endless retrying end in the assertion below.
    for (int i = 0; i < 30 && (state().isLoading || !state().error); ++i) {
        spinUntil([&] { return h.draws.size() > runOut || !state().isLoading; });
        if (state().isLoading && h.draws.size() > runOut) {
            h.time.advance(*std::max_element(h.draws.begin() + runOut, h.draws.end()));
            runOut = h.draws.size();
        }
    }
    ASSERT_TRUE(spinUntil([&] { return !state().isLoading && state().error.has_value(); }));
    settleWidgets();
    auto* body = page()->listPanel()->body();
    EXPECT_EQ(body->shownCase(), MeetingMinuteListBodyCase::disconnected);
    auto* disconnected = body->findChild<DisconnectedView*>();
    ASSERT_TRUE(disconnected);

    // Connections and rows are restored before the click, so the first request of the retry can
    // succeed without moving the clock again.
    h.acceptConnections();
    pages[1] = pageOfMinutes(3, 1, 1);
    QTest::mouseClick(disconnected->retryButton(), Qt::LeftButton);
    ASSERT_TRUE(spinUntil([&] { return state().minutes.size() == 3 && !state().isLoading; }));
    settleWidgets();
    EXPECT_EQ(body->shownCase(), MeetingMinuteListBodyCase::list);
}

TEST_F(MeetingMinutePageTest, ALoadedEmptyDayShowsTheEmptyStateWithTheHeaderOnDesktop) {
    pages[1] = pageOfMinutes(0, 1, 1);
    struct Case {
        int width;
        bool header;
        bool appBar;
    };
    for (const Case c : {Case{1280, true, false}, Case{600, false, true}}) {
        SCOPED_TRACE(c.width);
        // The container is built on the first pass and reused on the second, so the mobile width
        // shows the same loaded empty day without another start.
        if (!container) {
            startPage();
        }
        openNavigator(c.width);
        open();
        ASSERT_TRUE(page());
        EXPECT_TRUE(page()->isEmptyShown());
        EXPECT_TRUE(page()->findChild<MeetingMinuteEmptyState*>());
        // The empty state takes the place of the list panel, so on desktop the header is found
        // directly under the page and not through listPanel().
        EXPECT_FALSE(page()->listPanel());
        auto* header = page()->findChild<MeetingMinuteListHeader*>();
        EXPECT_EQ(header != nullptr, c.header);
        if (header) {
            EXPECT_EQ(header->width(), 360);
            EXPECT_EQ(header->title(), QStringLiteral("Meeting Minutes"));
            EXPECT_TRUE(header->findChild<MeetingMinuteFilterAction*>());
        }
        EXPECT_EQ(page()->appBar() != nullptr, c.appBar);
        if (page()->appBar()) {
            EXPECT_TRUE(page()->appBar()->findChild<MeetingMinuteFilterAction*>());
        }
        // Removes the first page completely before the next width is opened, so the two passes
        // share the provider state but no widgets.
        navigator.reset();
        settleWidgets();
    }
}

TEST_F(MeetingMinutePageTest, OnMobileATapPushesTheDetailAndItsPopAsksForACheck) {
    startPage();
    openNavigator(600);
    open();
    ASSERT_TRUE(page());
    EXPECT_FALSE(page()->isDesktopLayout());
    EXPECT_FALSE(page()->detailPanel());
    ASSERT_TRUE(page()->appBar());
    ASSERT_TRUE(list());
    EXPECT_FALSE(list()->delegate()->dimUnselected());
    // The panel still owns a header on mobile but hides it, as the app bar carries the title
    // there. The check is therefore on visibility, not on existence.
    EXPECT_FALSE(page()->listPanel()->header()->isVisible());
    // Every card is opaque on mobile: an unselected card shows the plain surface.
    EXPECT_EQ(cardFillAt(1).rgb(), ThemeController::themeOf(list()).colorScheme.surface.rgb());

    const QRect second = list()->visualRect(list()->listModel()->index(1));
    QTest::mouseClick(list()->viewport(), Qt::LeftButton, {}, second.center());
    EXPECT_EQ(selectedId(), std::optional<QString>(QStringLiteral("m1")));
    // Home, list page and detail page make 3. On desktop the same tap leaves the depth at 2,
    // because the detail is already beside the list.
    ASSERT_EQ(navigator->depth(), 3);
    EXPECT_TRUE(navigator->findChild<MeetingMinuteDetailPage*>());

    // Counted after the push and before the pop, so only a check asked for from here on satisfies
    // the wait.
    const int checks = checkRequests();
    navigator->pop();
    ASSERT_TRUE(spinUntil([&] { return checkRequests() > checks; }));
}

TEST_F(MeetingMinutePageTest, NoCheckAfterTheDetailWhenTheListHasGone) {
    startPage();
    openNavigator(600);
    open();
    ASSERT_TRUE(list());
    list()->tapRow(0);
    ASSERT_EQ(navigator->depth(), 3);
    // The list goes while the detail is on top.
    delete list();
    settleWidgets();
    // Lets requests already under way arrive before the baseline count is taken; the longer wait
    // after the pop then gives an unwanted check time to appear.
    spinUntil([] { return false; }, 30);
    const int checks = checkRequests();
    navigator->pop();
    spinUntil([] { return false; }, 100);
    EXPECT_EQ(checkRequests(), checks);
}

TEST_F(MeetingMinutePageTest, AReloadWithLongerTitlesMeasuresTheCardsAgain) {
    startPage();
    openNavigator(1280);
    open();
    ASSERT_TRUE(list());
    const int before = list()->visualRect(list()->listModel()->index(0)).height();

    // The server reports a change; the same ids come back with a title of two lines.
    QJsonObject reloaded = pageOfMinutes(10, 1, 2);
    // The JSON getters return copies, so a changed title has to be put back at each level: into
    // the row, the array and then the page object.
    QJsonArray rows = reloaded.value("data").toArray();
    QJsonObject first = rows.at(0).toObject();
    first.insert("title", QStringLiteral("A much longer title that cannot fit on one line of "
                                         "the list and so wraps onto a second"));
    rows.replace(0, first);
    reloaded.insert("data", rows);
    pages[1] = reloaded;
    // 07:00 is later than the 06:00 that the rows carry as updated_at, so the recheck sees a
    // change and loads page 1 again.
    checkBody = minuteCheckReply("2026-03-02T07:00:00Z");
    const int loads = pageRequests(1);
    list();
    container->read(meetingMinuteListNotifierProvider).recheck();
    ASSERT_TRUE(spinUntil([&] { return pageRequests(1) > loads && !state().isLoading; }));
    ASSERT_TRUE(spinUntil([&] { return state().minutes.value(0).title.startsWith("A much"); }));
    settleWidgets();
    // The ids are the same as before, so a card height remembered by id alone would stay at one
    // line and fail here.
    EXPECT_GT(list()->visualRect(list()->listModel()->index(0)).height(), before);
}

TEST_F(MeetingMinutePageTest, TheKeyboardMovesThroughTheCardsAndEnterPicksOne) {
    startPage();
    openNavigator(1280);
    open();
    ASSERT_TRUE(list());
    list()->setFocus(Qt::TabFocusReason);
    // Starts from a known row: two presses of Down lead from row 0 to row 2, which is m2. Return
    // then picks it, with the same result as a tap on desktop.
    list()->setCurrentIndex(list()->listModel()->index(0));
    QTest::keyClick(list(), Qt::Key_Down);
    QTest::keyClick(list(), Qt::Key_Down);
    QTest::keyClick(list(), Qt::Key_Return);
    EXPECT_EQ(selectedId(), std::optional<QString>(QStringLiteral("m2")));
    EXPECT_EQ(navigator->depth(), 2);
}
