/*
 * Types text into the keyword picker's notifier and counts what leaves the client: list loads,
 * check events over the socket and checks over HTTP. The fake server supplies the replies, the
 * test clock moves only when a test advances it, and spinning the event loop lets pending work
 * finish. With a seeded cache the picker has a cursor and checks for changes; without one it loads
 * the full list. The last test leaves the notifier aside and examines the overlay's size, row
 * painting and messages.
 */
#include "ai_mention_fixture.h"

#include "features/ai_mention/domain/repositories/ai_mention_repository.h"
#include "features/ai_mention/presentation/offered/keyword_mention_input_notifier.h"
#include "features/ai_mention/presentation/offered/keyword_mention_suggestion_overlay.h"
#include "features/ai_mention/presentation/providers/ai_mention_providers.h"
#include "recording_paint_device.h"
#include "shared/theme/theme_controller.h"

#include "framework/state/provider_subscription.h"

#include <QPainter>

#include <memory>

namespace {

constexpr char kPickerCheck[] = "/mentionable-keywords/check";
constexpr char kPickerList[] = "/mentionable-keywords";
const MentionPickerKey kPickerKey{"chat_input", "team-room"};

class KeywordPickerTest : public AiMentionTest {
protected:
    void SetUp() override {
        // The base class has to run first, as the server used below comes from it.
        AiMentionTest::SetUp();
        server->put("k1", "Budget", "2024-05-01T09:00:00Z");
        server->put("k2", "Leave policy", "2024-05-02T09:00:00Z");
        // Differs from Budget in case, so a filter that minded case would miss one of the two.
        server->put("k3", "budgeting", "2024-05-03T09:00:00Z");
    }
    // The cache and its cursor as an earlier session left them.
    void seedCache() {
        // A full load through the repository fills the cache and the cursor. Its requests are then
        // forgotten, so the counts in a test begin at zero. Call this before picker(), which
        // starts its check as soon as it is created.
        ASSERT_TRUE(awaitCall(repository()->getMentionableKeywords()).isSuccess());
        h.backend.clearRequests();
    }
    // The first call subscribes, which keeps the provider alive between calls; later calls return
    // the same notifier.
    KeywordMentionInputNotifier& picker() {
        const auto provider = keywordMentionInputNotifierProvider(kPickerKey);
        if (!watching) {
            watching = std::make_unique<ProviderSubscription>(container->listen(provider, [] {}));
        }
        return container->read(provider);
    }
    // Puts the caret at the end of the text, as after real typing.
    static void type(KeywordMentionInputNotifier& p, const QString& text) {
        p.onTextChanged(text, int(text.size()));
    }
    // Waits for both conditions, because an expected count of 0 would also be met by an empty list
    // that is still loading.
    static bool settledWith(KeywordMentionInputNotifier& p, qsizetype rows) {
        return SocketHarness::spin(
            [&] { return !p.state().isLoading && p.state().filtered.size() == rows; });
    }
    // The condition is never true, so this spins for its whole limit. It gives an unwanted request
    // time to appear before a test asserts that there was none.
    static void idle() {
        SocketHarness::spin([] { return false; }, 150);
    }

    // Resetting this is how a test closes the composer.
    std::unique_ptr<ProviderSubscription> watching;
};

} // namespace

TEST_F(KeywordPickerTest, OpensOnHashAndFiltersByNameLoadingOnce) {
    KeywordMentionInputNotifier& p = picker();
    EXPECT_EQ(static_cast<MentionPickerNotifier<MentionableKeyword>&>(p).logName(),
              "KeywordMentionInputNotifier");
    struct Case {
        QString text;
        bool open;
        int triggerIndex;
        QStringList names;
    };
    // The trigger index is the position of the hash, 4 in "see #LEAVE". A hash right after a
    // letter, an @ or a space after the word leaves the picker closed, while a filter without
    // matches keeps it open with no rows.
    const Case cases[] = {
        // A first load answers the server's order.
        {"#bud", true, 0, {"Budget", "budgeting"}},
        {"see #LEAVE", true, 4, {"Leave policy"}},
        {"#", true, 0, {"Budget", "Leave policy", "budgeting"}},
        {"#zzz", true, 0, {}},
        {"@bud", false, -1, {}},
        {"a#bud", false, -1, {}},
        {"#bud ", false, -1, {}},
    };
    for (const Case& c : cases) {
        type(p, c.text);
        // Closed cases are checked right after typing, since closing does not wait for a load.
        if (c.open) {
            ASSERT_TRUE(settledWith(p, c.names.size())) << c.text.toStdString();
        }
        EXPECT_EQ(p.state().isOpen, c.open) << c.text.toStdString();
        EXPECT_EQ(p.state().triggerIndex, c.triggerIndex) << c.text.toStdString();
        EXPECT_EQ(keywordNames(p.state().filtered), c.names) << c.text.toStdString();
    }
    // The seven texts share one picker, so a reload on reopening or on a changed filter would
    // raise this count.
    EXPECT_EQ(requestCount(kPickerList), 1);
}

TEST_F(KeywordPickerTest, FirstUseWithoutACursorLoadsTheListAndSendsNoEvent) {
    connectSocket();
    KeywordMentionInputNotifier& p = picker();
    type(p, "#");
    // Read before the event loop runs again, so typing itself has to set the flag.
    EXPECT_TRUE(p.state().isLoading) << "the full load is shown as loading";
    ASSERT_TRUE(settledWith(p, 3));
    EXPECT_TRUE(p.lastLoadWasCold());
    idle();
    EXPECT_EQ(checkEvents(), 0);
    EXPECT_EQ(requestCount(kPickerCheck), 0);
    // No check was sent, so there is no reply to wait for.
    EXPECT_FALSE(p.fallbackArmed());
}

TEST_F(KeywordPickerTest, AReplyWithinFiveSecondsSyncsAndCancelsTheHttpCheck) {
    seedCache();
    connectSocket();
    // Added after seeding, with a stamp from 2030 that is later than the cached cursor, so the
    // check reply asks for a sync.
    server->put("k4", "Budget review", server->stamp());
    KeywordMentionInputNotifier& p = picker();
    type(p, "#budg");
    // The cached list at once, then the server's reply brings the new keyword in.
    ASSERT_TRUE(settledWith(p, 3));
    EXPECT_EQ(checkEvents(), 1);
    EXPECT_FALSE(p.lastLoadWasCold());
    EXPECT_FALSE(p.fallbackArmed());
    EXPECT_TRUE(keywordNames(p.state().filtered).contains("Budget review"));
    // Moves past the deadline, where a timer that had not been cancelled would send its HTTP
    // check.
    h.advance(KeywordMentionInputNotifier::fallbackMs + 1000);
    idle();
    EXPECT_EQ(requestCount(kPickerCheck), 0) << "no HTTP check after a reply";
    EXPECT_EQ(checkEvents(), 1);
}

TEST_F(KeywordPickerTest, NoReplyMakesExactlyOneHttpCheckAtFiveSeconds) {
    seedCache();
    connectSocket();
    // Has to be off before the picker exists, because its first check goes out on creation.
    server->answerClientEvents = false;
    KeywordMentionInputNotifier& p = picker();
    type(p, "#");
    ASSERT_TRUE(settledWith(p, 3));
    ASSERT_TRUE(SocketHarness::spin([&] { return checkEvents() == 1; }));
    ASSERT_TRUE(p.fallbackArmed());
    // Stops one second short of the deadline; the later advance of 1000 completes exactly
    // fallbackMs.
    h.advance(KeywordMentionInputNotifier::fallbackMs - 1000);
    idle();
    EXPECT_EQ(requestCount(kPickerCheck), 0);
    // Gives the coming check something to find, so the list grows from 3 to 4 rows if the sync and
    // the reload both happen.
    server->put("k5", "Bonus", server->stamp());
    h.advance(1000);
    ASSERT_TRUE(SocketHarness::spin([&] { return requestCount(kPickerCheck) == 1; }));
    ASSERT_TRUE(settledWith(p, 4)) << "the list reloads from the synced cache";
    EXPECT_EQ(h.countLog("KeywordMentionInputNotifier: KeywordMentionInputNotifier: no socket "
                         "reply in 5s — HTTP fallback"),
              1);
    // Another full period shows that the fallback does not repeat.
    h.advance(KeywordMentionInputNotifier::fallbackMs);
    idle();
    EXPECT_EQ(requestCount(kPickerCheck), 1);
}

TEST_F(KeywordPickerTest, WithTheSocketDownTheCheckGoesOverHttpAtOnce) {
    seedCache();
    KeywordMentionInputNotifier& p = picker();
    // Neither typing nor a clock advance comes before this, so the check must start on creation
    // and skip the fallback delay.
    ASSERT_TRUE(SocketHarness::spin([&] { return requestCount(kPickerCheck) == 1; }));
    EXPECT_EQ(checkEvents(), 0);
    EXPECT_FALSE(p.fallbackArmed());
    EXPECT_EQ(h.countLog("KeywordMentionInputNotifier: mentionable-keywords check whisper not "
                         "sent — HTTP fallback (Mentionable-keywords check not sent — socket "
                         "unavailable)"),
              1);
}

TEST_F(KeywordPickerTest, ReopeningWithinThirtySecondsSendsNothingAndAfterThemSendsAgain) {
    seedCache();
    connectSocket();
    KeywordMentionInputNotifier& p = picker();
    // The check sent on creation is the first event, and the interval runs from there.
    ASSERT_TRUE(SocketHarness::spin([&] { return checkEvents() == 1; }));
    type(p, "#");
    ASSERT_TRUE(settledWith(p, 3));
    struct Step {
        std::int64_t advanceMs;
        int events;
    };
    // The advances add up: the steps fall at 0, at 10000 and at 10000 plus checkIntervalMs, and
    // the second event is due only at the last.
    const Step steps[] = {{0, 1}, {10000, 1}, {KeywordMentionInputNotifier::checkIntervalMs, 2}};
    for (const Step& step : steps) {
        h.advance(step.advanceMs);
        // Text without a hash closes the picker, and the next line opens it again.
        type(p, "done");
        type(p, "done #");
        ASSERT_TRUE(settledWith(p, 3));
        idle();
        EXPECT_EQ(checkEvents(), step.events) << step.advanceMs;
    }
    // The second step passes the fallback deadline, so this also shows that the reply had disarmed
    // the timer.
    EXPECT_EQ(requestCount(kPickerCheck), 0);
}

TEST_F(KeywordPickerTest, AClosedComposerLeavesNoTimerBehind) {
    seedCache();
    connectSocket();
    server->answerClientEvents = false;
    // Other parts of the fixture may hold timers of their own, so the test compares against this
    // count rather than zero.
    const int before = h.time.pendingTimers();
    picker();
    ASSERT_TRUE(SocketHarness::spin([&] { return checkEvents() == 1; }));
    ASSERT_TRUE(picker().fallbackArmed());
    EXPECT_EQ(h.time.pendingTimers(), before + 1);
    watching.reset();
    // The test allows a clock tick and a turn of the event loop before it expects the provider to
    // be gone.
    h.time.advance(1);
    idle();
    // Asks with exists, because picker() would read the provider and create it anew.
    EXPECT_FALSE(container->exists(keywordMentionInputNotifierProvider(kPickerKey)));
    EXPECT_EQ(h.time.pendingTimers(), before);
    h.advance(KeywordMentionInputNotifier::fallbackMs + 1000);
    idle();
    EXPECT_EQ(requestCount(kPickerCheck), 0);
}

TEST_F(KeywordPickerTest, TheOverlayDrawsArrowAndNameRowsWithinItsBounds) {
    KeywordMentionSuggestionOverlay overlay([](const MentionableKeyword&) {}, nullptr, &h.time);
    overlay.setMaxWidth(KeywordMentionSuggestionOverlay::kReportEditorMaxWidth);
    QList<MentionableKeyword> many;
    // Ten rows of 48 come to 480, and the long names press on the width, so both limits are put to
    // the test.
    for (int i = 0; i < 10; ++i) {
        many.append({QString::number(i), QStringLiteral("A rather long keyword name %1").arg(i)});
    }
    overlay.setValues(many, false, std::nullopt, 0);
    overlay.resize(overlay.sizeHint());
    EXPECT_EQ(overlay.content(), MentionPickerOverlayBase::Content::list);
    EXPECT_LE(overlay.sizeHint().height(), KeywordMentionSuggestionOverlay::kMaxHeight);
    EXPECT_LE(overlay.sizeHint().width(), KeywordMentionSuggestionOverlay::kReportEditorMaxWidth);
    EXPECT_EQ(overlay.rowRect(1).top() - overlay.rowRect(0).top(), 48);

    // Records the drawing operations with their bounds, so positions can be checked without
    // comparing pixels.
    RecordingPaintDevice device(QSize(300, 48));
    QPainter painter(&device);
    MentionPickerRowContext context;
    context.textColor = Qt::black;
    context.theme = &ThemeController::themeOf(&overlay);
    KeywordMentionSuggestionOverlay::paintKeywordRow(painter, QRect(0, 0, 300, 48), many.first(),
                                                     context);
    painter.end();
    const QList<RecordedPaintOp> texts = device.opsOf(RecordedPaintOp::Kind::text);
    ASSERT_FALSE(texts.isEmpty());
    // A name may be drawn in several pieces, so the bounds hold for each: from 12 + 16 + 8 = 36 on
    // the left to 289 on the right, one pixel of slack included.
    for (const RecordedPaintOp& text : texts) {
        EXPECT_GE(text.bounds.left(), 12 + 16 + 8) << "padding, icon and gap before the name";
        EXPECT_LE(text.bounds.right(), 300 - 12 + 1);
        EXPECT_EQ(text.font.weight(), QFont::Medium);
    }
    const QList<RecordedPaintOp> images = device.opsOf(RecordedPaintOp::Kind::image);
    // The arrow is the one image in the row and starts at the padding.
    ASSERT_EQ(images.size(), 1);
    EXPECT_EQ(images.first().bounds.left(), 12);
    overlay.setValues({}, false, QStringLiteral("Failed to fetch mentionable keywords"), 0);
    EXPECT_EQ(overlay.content(), MentionPickerOverlayBase::Content::error);
    // The same overlay now has no rows and no error, so the earlier message must give way to the
    // empty text.
    overlay.setValues({}, false, std::nullopt, 0);
    EXPECT_EQ(overlay.messageText(), "No matches");
}
