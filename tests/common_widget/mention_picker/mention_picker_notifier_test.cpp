/*
 * Drives a mention picker over a short list of names, with a scripted loader and a virtual clock
 * standing in for real waiting. Typed text goes to onTextChanged; when that opens the picker, the
 * picker starts the loader, whose coroutine sleeps until finishLoad() moves the clock by kLoadMs.
 * The test and the loader share one ScriptedLoader, and its answer is read only after that sleep,
 * so a test may set the answer until the moment it advances the clock. The checks then read the
 * state and the hook counters through the container. The trigger search and the copying of the
 * state are tested without one.
 */
#include "common_widget/mention_picker_state/mention_picker_notifier.h"
#include "core/network/exception_handler.h"

#include "framework/async/coro.h"
#include "framework/async/virtual_time_source.h"
#include "framework/state/notifier_provider.h"
#include "framework/state/provider_container.h"
#include "framework/state/provider_subscription.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using Picker = MentionPickerNotifier<QString>;
using PickerState = MentionPickerState<QString>;

constexpr std::int64_t kLoadMs = 100;

// A loader that answers after kLoadMs of virtual time with whatever the test set last.
struct ScriptedLoader {
    // Must be set before the first load, since load() dereferences it unchecked; SetUp does that.
    VirtualTimeSource* time = nullptr;
    int calls = 0;
    // Has to hold a value when the wait ends, because load() dereferences it. It stays in place
    // afterwards, so a later load gives the same answer unless the test replaces it.
    std::optional<Result<QList<QString>>> next;
    // Works once: load() clears it before throwing, so the load after that returns `next` again.
    bool throwNext = false;

    QCoro::Task<Result<QList<QString>>> load() {
        // Counted before the wait, so a test can tell that a load has begun while it is still
        // pending.
        ++calls;
        QCoro::Task<void> waiting = delay(*time, kLoadMs);
        co_await waiting;
        if (throwNext) {
            throwNext = false;
            throw std::runtime_error("boom");
        }
        co_return *next;
    }
};

// A picker subclass that counts the hooks.
class CountingPicker : public Picker {
public:
    using Picker::Picker;
    int opened = 0;
    int loaded = 0;
    std::function<void()> onLoaded;

protected:
    void onPickerOpened() override { ++opened; }
    void onInitialLoaded() override {
        ++loaded;
        // Calling an empty std::function throws std::bad_function_call, and only the disposal test
        // sets this one.
        if (onLoaded) {
            onLoaded();
        }
    }
};

class MentionPickerNotifierTest : public ::testing::Test {
protected:
    void SetUp() override {
        loader.time = &time;
        loader.next = Success<QList<QString>>{{"John", "Joan", "Mary"}};
    }

    CountingPicker& picker() { return container.read(provider); }
    // Hands out a reference, so a test that compares before and after has to take a copy first.
    const PickerState& state() { return picker().state(); }
    void type(const QString& text, int caret) { picker().onTextChanged(text, caret); }
    // Puts the caret after the last character: "hello @jo" gives caret 9.
    void type(const QString& text) { type(text, int(text.size())); }
    // Ends a load that was started at the current virtual time. A load started later needs another
    // call.
    void finishLoad() { time.advance(kLoadMs); }

    // The order of these members matters. They are destroyed in reverse, so the container goes
    // first, while the clock and the loader its picker uses still exist.
    VirtualTimeSource time;
    ScriptedLoader loader;
    NotifierProvider<CountingPicker> provider{[this] {
        return std::make_unique<CountingPicker>(
            [this] { return loader.load(); }, QStringLiteral("PickerTest"),
            [](const QString& name, const QString& q) { return name.toLower().contains(q); },
            QStringLiteral("@"));
    }};
    ProviderContainer container{&time};
};

} // namespace

TEST(MentionTriggerDetection, FindsTheTriggerOnlyAtTheStartOfAWord) {
    // The caret and the expected trigger are positions in UTF-16 units; std::nullopt means that no
    // mention is being typed, which differs from a trigger at position 0.
    struct Case {
        const char16_t* text;
        int caret;
        std::optional<int> trigger;
    };
    // In "@a @b@c" with the caret at 7, the nearest '@' is at 5 and follows 'b', so the answer is
    // none, even though the '@' at 3 does start a word.
    const Case cases[] = {
        {u"hello @jo", 9, 6},
        {u"@", 1, 0},
        {u"mail me at a@jo", 15, std::nullopt}, // inside an e-mail address
        {u"@jo hn", 6, std::nullopt},           // a space lies between
        {u"line\n@jo", 8, 5},                   // right after a line break
        {u"tab\t@x", 6, 4},
        {u"cr\r@x", 5, 3},
        {u"@john", 3, 0},                 // caret inside the word
        {u"@john", -1, std::nullopt},     // no selection
        {u"@john", 6, std::nullopt},      // past the end
        {u"@john", 0, std::nullopt},      // before the trigger
        {u"a\u00A0@jo", 5, std::nullopt}, // a non-breaking space is not whitespace
        {u"\uFFFC@jo", 4, std::nullopt},  // nor is an inserted mention's mark
        {u"@a @b@c", 7, std::nullopt},    // the nearest trigger decides
        {u"say #x", 6, std::nullopt},     // another trigger character
        {u"", 0, std::nullopt},
    };
    for (const Case& c : cases) {
        const QString text = QString::fromUtf16(c.text);
        EXPECT_EQ(Picker::findTrigger(text, c.caret, u'@'), c.trigger)
            << text.toStdString() << " caret " << c.caret;
    }
}

TEST_F(MentionPickerNotifierTest, OpensWithTheQueryLoadsOnceAndFilters) {
    type("hello @jo");
    EXPECT_TRUE(state().isOpen);
    EXPECT_EQ(state().query, "jo");
    // The space is at 5 and the '@' at 6; the query is the "jo" between the trigger and the caret.
    EXPECT_EQ(state().triggerIndex, 6);
    EXPECT_TRUE(state().isLoading);
    EXPECT_EQ(picker().opened, 1);
    EXPECT_TRUE(picker().hasLoadedOrLoading());

    finishLoad();
    EXPECT_FALSE(state().isLoading);
    // "jo" occurs in "john" and "joan" but not in "mary", and the loader's order is kept.
    EXPECT_EQ(state().filtered, (QList<QString>{"John", "Joan"}));
    EXPECT_EQ(picker().loaded, 1);

    // Further typing filters the cached list at once, without another load or opening.
    type("hello @JOH");
    // The state keeps the query as typed, capitals included; only the matching ignores case.
    EXPECT_EQ(state().query, "JOH");
    EXPECT_EQ(state().filtered, (QList<QString>{"John"}));
    EXPECT_EQ(loader.calls, 1);
    EXPECT_EQ(picker().opened, 1);

    // Closing keeps the cache; an empty query lists everything in loader order.
    type("hello ");
    // Without an '@' the picker closes, and the whole state must equal a fresh one: no query,
    // rows, selection or error may be left over.
    EXPECT_EQ(state(), PickerState{});
    type("hello @");
    EXPECT_EQ(state().filtered, (QList<QString>{"John", "Joan", "Mary"}));
    EXPECT_EQ(loader.calls, 1);
    // The opening hook runs again on reopening, while the load count above stays at 1.
    EXPECT_EQ(picker().opened, 2);
}

TEST_F(MentionPickerNotifierTest, KeyboardSelectionWrapsAndTypingResetsIt) {
    type("@");
    finishLoad();
    ASSERT_EQ(state().filtered.size(), 3);
    // With three rows the index goes 0, 1, 2, then wraps to 0; one step back from 0 gives 2.
    picker().selectNext();
    picker().selectNext();
    EXPECT_EQ(state().selectedIndex, 2);
    picker().selectNext();
    EXPECT_EQ(state().selectedIndex, 0);
    picker().selectPrevious();
    EXPECT_EQ(state().selectedIndex, 2);

    // "j" leaves two rows, John and Joan, so the old index 2 would lie past the end if typing did
    // not reset it.
    type("@j");
    EXPECT_EQ(state().selectedIndex, 0);

    type("@zz");
    ASSERT_TRUE(state().filtered.isEmpty());
    // A copy, since state() returns a reference. With no rows there is nothing to wrap around, and
    // both moves must leave every compared field as it was.
    const PickerState before = state();
    picker().selectNext();
    picker().selectPrevious();
    EXPECT_EQ(state(), before);
}

TEST_F(MentionPickerNotifierTest, AFailedLoadShowsItsErrorAndTheNextKeystrokeRetries) {
    loader.next = Failure{QStringLiteral("Server down")};
    type("@j");
    finishLoad();
    EXPECT_FALSE(state().isLoading);
    EXPECT_EQ(state().error, QStringLiteral("Server down"));
    // A failed load must not count as loaded; that is what lets the next keystroke start another
    // one.
    EXPECT_FALSE(picker().hasLoadedOrLoading());
    EXPECT_EQ(picker().loaded, 0);

    loader.next = Success<QList<QString>>{{"John"}};
    type("@jo");
    // The old error goes when the retry starts, before its answer is known.
    EXPECT_FALSE(state().error.has_value());
    EXPECT_EQ(loader.calls, 2);
    finishLoad();
    EXPECT_EQ(state().filtered, (QList<QString>{"John"}));
}

TEST_F(MentionPickerNotifierTest, AThrowingLoaderShowsTheGenericText) {
    // `next` still holds the names from SetUp, but the throw comes before it is returned.
    loader.throwNext = true;
    type("@j");
    finishLoad();
    EXPECT_FALSE(state().isLoading);
    // The exception's own text, "boom", does not reach the user.
    EXPECT_EQ(state().error, QString::fromUtf8(ExceptionHandler::somethingWentWrong));
}

TEST_F(MentionPickerNotifierTest, CloseOnAClosedPickerNotifiesNoOne) {
    int changes = 0;
    auto subscription = container.listen(provider, [&](const PickerState&) { ++changes; });
    picker().close();
    type("plain text");
    EXPECT_EQ(changes, 0);

    type("@");
    // Opening may notify more than once, so the count is taken afterwards and only the change made
    // by close() is checked.
    const int afterOpen = changes;
    picker().close();
    EXPECT_EQ(changes, afterOpen + 1);
    EXPECT_EQ(state(), PickerState{});
}

TEST_F(MentionPickerNotifierTest, RefreshReloadsAndFiltersTheOpenPicker) {
    type("@m");
    finishLoad();
    EXPECT_EQ(state().filtered, (QList<QString>{"Mary"}));

    loader.next = Success<QList<QString>>{{"Mary", "Mark"}};
    // Holds the running refresh so that its end can be checked once the clock has moved.
    TaskResult<void> refreshing(picker().refresh());
    EXPECT_TRUE(state().isLoading);
    finishLoad();
    ASSERT_TRUE(refreshing.isDone());
    EXPECT_EQ(state().filtered, (QList<QString>{"Mary", "Mark"}));
    EXPECT_EQ(loader.calls, 2);
}

TEST_F(MentionPickerNotifierTest, ALoadThatEndsAfterDisposalRunsNoHook) {
    // Lives in the test rather than in the picker, so it can still be read after the picker is
    // gone.
    int hooksAfterLoad = 0;
    const NotifierProvider<CountingPicker> disposable(
        [this, &hooksAfterLoad] {
            auto picker = std::make_unique<CountingPicker>(
                [this] { return loader.load(); }, QStringLiteral("PickerTest"),
                [](const QString&, const QString&) { return true; }, QStringLiteral("@"));
            picker->onLoaded = [&hooksAfterLoad] { ++hooksAfterLoad; };
            return picker;
        },
        {.autoDispose = true});
    {
        // The subscription keeps the auto-disposed picker alive between the two reads below.
        // Leaving the block drops it while the load is still waiting.
        ProviderSubscription watching = container.listen(disposable, [] {});
        container.read(disposable).onTextChanged(QStringLiteral("@j"), 2);
        ASSERT_TRUE(container.read(disposable).state().isLoading);
    }
    // Disposal follows on the next turn of the clock.
    time.advance(0);
    ASSERT_FALSE(container.exists(disposable));
    // The loader's wait ends now, after disposal, so its answer arrives for a picker that no
    // longer exists and must be dropped.
    finishLoad();
    EXPECT_EQ(loader.calls, 1);
    EXPECT_EQ(hooksAfterLoad, 0);
}

TEST(MentionPickerStateCopy, ClearErrorWinsAndOmittedFieldsStay) {
    PickerState s;
    s.error = QStringLiteral("x");
    s.query = QStringLiteral("q");
    // An empty argument means "keep the field"; the only value given here is the loading flag.
    const PickerState kept = s.copyWith({}, {}, {}, true);
    EXPECT_EQ(kept.error, QStringLiteral("x"));
    EXPECT_EQ(kept.query, QStringLiteral("q"));
    EXPECT_TRUE(kept.isLoading);
    // Passes a new error "y" together with the final clear flag; the flag wins, so neither "y" nor
    // the old "x" remains.
    EXPECT_FALSE(s.copyWith({}, {}, {}, {}, QStringLiteral("y"), {}, {}, true).error.has_value());
}
