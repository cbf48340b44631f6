// Poster frames: the capture over a fake player on virtual time, the one-at-a-time queue
// and the session's cache.
#include "features/document/presentation/providers/video_playback_notifier.h"
#include "features/document/presentation/providers/video_poster_cache.h"
#include "features/document/presentation/video_poster_providers.h"

#include "framework/async/coro.h"
#include "framework/async/virtual_time_source.h"
#include "framework/state/provider_container.h"

#include "dev_log_capture.h"
#include "fake_video_player.h"

#include <QPointer>

#include <gtest/gtest.h>

#include <map>

using namespace std::chrono_literals;

namespace {

// Runs the poster providers over fake players and virtual time. The record, the player list and
// the time source are declared before the container because it uses them until it is destroyed.
// The factory captures this, so the object must stay where it was built.
struct Posters {
    std::shared_ptr<FakePlayerRecord> record = std::make_shared<FakePlayerRecord>();
    QList<QPointer<FakeVideoPlayer>> players;
    bool hangOnDispose = false;
    VirtualTimeSource time;
    std::unique_ptr<ProviderContainer> container;
    QObject cards;

    Posters() {
        VideoPlayerFactory factory = [this](const VideoPlayerConfig& config) {
            auto player = std::make_unique<FakeVideoPlayer>(record, config);
            // Read when a player is made, so a test must set it before the first show.
            player->hangOnDispose = hangOnDispose;
            // The number is the count of players made before this one, so the first player's
            // picture is "jpeg of 0". That lets a test tell which player a poster came from.
            player->jpeg = QByteArray("jpeg of ") + QByteArray::number(players.size());
            player->length = 42s;
            players.append(player.get());
            return player;
        };
        container = std::make_unique<ProviderContainer>(
            std::vector<ProviderOverride>{videoPlayerFactoryProvider.overrideWithValue(factory)},
            &time);
    }
    // Listening is what asks for a poster. Without a card the shared one listens for as long as
    // the harness lives; a test passes its own card when it wants to end the listening earlier.
    void show(const QString& source, QObject* card = nullptr) {
        container->listen(videoPosterProvider(source), card ? card : &cards,
                          [](const AsyncValue<VideoPoster>&) {});
    }
    const AsyncValue<VideoPoster>& poster(const QString& source) {
        return container->read(videoPosterProvider(source)).state();
    }
    // The player made last, which is the one capturing when captures run one at a time. It is null
    // before the first is made and again once the last one has been destroyed.
    FakeVideoPlayer* current() { return players.isEmpty() ? nullptr : players.back().data(); }
};

QString src(int n) {
    return QStringLiteral("https://cdn.example/v%1.mp4").arg(n);
}

VideoPoster posterOfBytes(qint64 size) {
    return {QByteArray(size, 'x'), std::nullopt};
}

} // namespace

TEST(VideoPosterCapture, TakesTheFirstFrameWithAMutedSmallCachePlayerOneAtATime) {
    Posters posters;
    for (int n = 1; n <= 3; ++n) {
        posters.show(src(n));
    }
    // Only the first capture has a player; the others wait their turn.
    ASSERT_EQ(posters.record->created, 1);
    EXPECT_EQ(posters.record->opened, QStringList{src(1)});
    EXPECT_EQ(posters.record->configs[0].muted, true);
    // 4 MiB, that is 4 * 1024 * 1024 bytes.
    EXPECT_EQ(posters.record->configs[0].demuxerCacheBytes, 4194304);
    EXPECT_FALSE(posters.current()->audio);
    EXPECT_TRUE(posters.poster(src(1)).isLoading());

    // One emitted frame carries the queue a whole step without any time passing: it takes the
    // picture, disposes the player and starts the next capture. After n = 1 the record shows two
    // players created, one disposed and one alive, which is what the next round checks first.
    for (int n = 1; n <= 3; ++n) {
        SCOPED_TRACE(n);
        ASSERT_EQ(posters.record->created, n);
        EXPECT_EQ(posters.record->alive, 1);
        emit posters.current()->firstFrameRendered();
        const AsyncValue<VideoPoster>& poster = posters.poster(src(n));
        ASSERT_TRUE(poster.hasValue());
        EXPECT_EQ(poster.value().bytes, QByteArray("jpeg of ") + QByteArray::number(n - 1));
        EXPECT_EQ(poster.value().duration, std::optional<std::chrono::microseconds>(42s));
    }
    EXPECT_EQ(posters.record->alive, 0);
    EXPECT_EQ(posters.record->disposed, 3);
}

TEST(VideoPosterCapture, AFailureOrAStallGivesTheEmptyPosterAndTheQueueGoesOn) {
    Posters posters;
    DevLogCapture log;
    posters.show(src(1));
    posters.show(src(2));
    posters.show(src(3));
    // Goes through the same fatal rule as the viewer's player: a file entry at error level ends
    // the capture at once, with no wait for the time limit.
    emit posters.current()->logged(
        {QStringLiteral("file"), QStringLiteral("error"), QStringLiteral("Cannot open file")});
    ASSERT_TRUE(posters.poster(src(1)).hasValue());
    EXPECT_EQ(posters.poster(src(1)).value(), VideoPoster{});
    EXPECT_TRUE(log.lines.join('\n').contains(
        QStringLiteral("VideoPosterNotifier: poster capture failed for https://cdn.example/v1.mp4: "
                       "PlayerFailureException(file: Cannot open file)")))
        << log.lines.join('\n').toStdString();

    // The second never shows a frame: at 15 s of virtual time it gives up.
    ASSERT_EQ(posters.record->created, 2);
    // Stops one millisecond short of the limit, so both a shorter and a longer one would be
    // caught.
    posters.time.advance(14999);
    EXPECT_TRUE(posters.poster(src(2)).isLoading());
    posters.time.advance(1);
    ASSERT_TRUE(posters.poster(src(2)).hasValue());
    EXPECT_EQ(posters.poster(src(2)).value(), VideoPoster{});

    ASSERT_EQ(posters.record->created, 3);
    emit posters.current()->firstFrameRendered();
    ASSERT_TRUE(posters.poster(src(3)).hasValue());
    EXPECT_TRUE(posters.poster(src(3)).value().bytes.has_value());

    // Empty posters are cached: showing the failed source again makes no player.
    QObject card;
    {
        auto again = std::make_unique<QObject>();
        posters.show(src(1), again.get());
    }
    posters.time.advance(0);
    posters.show(src(1), &card);
    EXPECT_EQ(posters.record->created, 3);
}

TEST(VideoPosterCapture, APlayerThatWillNotCloseIsGivenUpAfterFiveSeconds) {
    Posters posters;
    posters.hangOnDispose = true;
    DevLogCapture log;
    posters.show(src(1));
    posters.show(src(2));
    // The picture is taken by now, but the capture still waits in dispose, which this player never
    // finishes.
    emit posters.current()->firstFrameRendered();
    // The poster waits for the player to go, at most 5 s.
    EXPECT_TRUE(posters.poster(src(1)).isLoading());
    EXPECT_EQ(posters.record->created, 1);
    posters.time.advance(5000);
    ASSERT_TRUE(posters.poster(src(1)).hasValue());
    // Only the closing failed, so the captured picture is kept and the failure is just logged.
    EXPECT_TRUE(posters.poster(src(1)).value().bytes.has_value());
    EXPECT_TRUE(log.lines.join('\n').contains(QStringLiteral(
        "VideoPosterNotifier: poster player dispose failed for https://cdn.example/v1.mp4")));
    // The queue must not stay blocked behind the hung player: the second capture starts although
    // the first dispose never ended.
    EXPECT_EQ(posters.record->created, 2);
}

TEST(VideoPosterCache, SharesAPendingCaptureAndKeepsOneRunning) {
    auto cache = std::make_shared<VideoPosterCache>();
    // Holds each load open until the test finishes its flight, so the state between start and end
    // can be checked.
    std::map<QString, std::shared_ptr<SharedFlight<VideoPoster>>> started;
    int loads = 0;
    VideoPosterCache::Loader loader = [&](QString source) {
        ++loads;
        auto flight = std::make_shared<SharedFlight<VideoPoster>>();
        started[source] = flight;
        return SharedFlight<VideoPoster>::wait(flight);
    };
    TaskResult<VideoPoster> first(cache->resolve(src(1), loader));
    // The same source joins the load already running, while the other source below has to wait. So
    // three requests lead to one loader call at this point.
    TaskResult<VideoPoster> second(cache->resolve(src(1), loader));
    TaskResult<VideoPoster> third(cache->resolve(src(2), loader));
    EXPECT_EQ(loads, 1);
    EXPECT_TRUE(cache->isInFlight(src(1)));
    // Uses count because operator[] would insert an empty entry for the source.
    EXPECT_EQ(started.count(src(2)), 0u);

    // Finishing resumes the waiting tasks inside this call, so both results are there without an
    // event loop. It also frees the queue, which calls the loader for the third request.
    started[src(1)]->finish(posterOfBytes(3));
    ASSERT_TRUE(first.isDone());
    ASSERT_TRUE(second.isDone());
    EXPECT_EQ(first.get(), posterOfBytes(3));
    EXPECT_EQ(second.get(), posterOfBytes(3));
    EXPECT_FALSE(cache->isInFlight(src(1)));
    EXPECT_EQ(cache->lookup(src(1)), posterOfBytes(3));
    // The third starts only now.
    EXPECT_EQ(loads, 2);
    EXPECT_FALSE(third.isDone());
}

TEST(VideoPosterCache, AThrowingLoaderGivesTheEmptyPosterAndTheNextRuns) {
    auto cache = std::make_shared<VideoPosterCache>();
    VideoPosterCache::Loader failing = [](QString) -> QCoro::Task<VideoPoster> {
        throw std::runtime_error("broken");
        // Never reached, but its co_return makes the lambda a coroutine. The exception therefore
        // travels in the returned task instead of leaving the call to the loader.
        co_return VideoPoster{};
    };
    VideoPosterCache::Loader working = [](QString) -> QCoro::Task<VideoPoster> {
        co_return posterOfBytes(5);
    };
    TaskResult<VideoPoster> broken(cache->resolve(src(1), failing));
    TaskResult<VideoPoster> fine(cache->resolve(src(2), working));
    ASSERT_TRUE(broken.isDone());
    ASSERT_TRUE(fine.isDone());
    EXPECT_EQ(broken.get(), VideoPoster{});
    EXPECT_EQ(fine.get(), posterOfBytes(5));
    // The empty poster is stored like a real one.
    EXPECT_TRUE(cache->contains(src(1)));
}

TEST(VideoPosterCache, EvictsTheLeastRecentlyUsedByCountAndByBytes) {
    auto cache = std::make_shared<VideoPosterCache>();
    auto put = [&](const QString& source, qint64 size) {
        // The size lives in the lambda object and not in the coroutine, so the loader has to
        // outlive the task; declaring it before the result ensures that.
        VideoPosterCache::Loader loader = [size](QString) -> QCoro::Task<VideoPoster> {
            co_return posterOfBytes(size);
        };
        TaskResult<VideoPoster> done(cache->resolve(source, loader));
        // Inside a lambda this leaves only the lambda, so the test itself would go on after a
        // failure here.
        ASSERT_TRUE(done.isDone());
    };
    // Fills the cache exactly to its limit of 60 entries with 60 * 10000 = 600000 bytes, which is
    // still within the byte budget.
    for (int n = 1; n <= 60; ++n) {
        put(src(n), 10000);
    }
    EXPECT_EQ(cache->entryCount(), 60);
    // Using the first makes the second the least recently used.
    EXPECT_TRUE(cache->lookup(src(1)).has_value());
    // The 61st entry pushes out one other, so the total stays at 600000.
    put(src(61), 10000);
    EXPECT_EQ(cache->entryCount(), 60);
    EXPECT_TRUE(cache->contains(src(1)));
    EXPECT_FALSE(cache->contains(src(2)));
    EXPECT_EQ(cache->totalBytes(), 600000);

    // One poster above the budget stays alone; the next write pushes it out.
    put(src(100), 9000000);
    EXPECT_EQ(cache->entryCount(), 1);
    EXPECT_EQ(cache->totalBytes(), 9000000);
    // Two entries are far below the count limit, so it is the byte budget that removes the large
    // one: it is the older of the two, and the new poster alone fits.
    put(src(101), 10000);
    EXPECT_EQ(cache->entryCount(), 1);
    EXPECT_TRUE(cache->contains(src(101)));
    EXPECT_EQ(cache->totalBytes(), 10000);

    // Writing a source again replaces its bytes.
    put(src(101), 20000);
    EXPECT_EQ(cache->totalBytes(), 20000);
}
