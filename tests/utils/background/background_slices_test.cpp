#include "utils/background/background_slices.h"

#include <QSemaphore>
#include <QThreadPool>

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <memory>
#include <stdexcept>
#include <vector>

namespace {

std::function<QList<int>(qsizetype, qsizetype)> indexesOf() {
    return [](qsizetype from, qsizetype to) {
        QList<int> values;
        for (qsizetype i = from; i < to; ++i) {
            values.append(int(i));
        }
        return values;
    };
}

QList<int> upTo(int count) {
    QList<int> values;
    for (int i = 0; i < count; ++i) {
        values.append(i);
    }
    return values;
}

// Holds `count` threads of the global pool until released.
class PoolBlockers {
public:
    explicit PoolBlockers(int count) : count_(count) {
        for (int i = 0; i < count; ++i) {
            QThreadPool::globalInstance()->start([gates = gates_] {
                gates->started.release();
                gates->release.acquire();
            });
        }
        gates_->started.acquire(count);
    }
    ~PoolBlockers() { gates_->release.release(count_); }

private:
    struct Gates {
        QSemaphore started;
        QSemaphore release;
    };
    int count_;
    std::shared_ptr<Gates> gates_ = std::make_shared<Gates>();
};

// Gives the global pool `threads` threads until the end of the scope, so slicing does not
// depend on the machine's cores.
class PoolSize {
public:
    explicit PoolSize(int threads) : before_(QThreadPool::globalInstance()->maxThreadCount()) {
        QThreadPool::globalInstance()->setMaxThreadCount(threads);
    }
    ~PoolSize() { QThreadPool::globalInstance()->setMaxThreadCount(before_); }

private:
    int before_;
};

} // namespace

TEST(RunSlicesHere, JoinsEverySliceOnceInOrder) {
    struct Case {
        qsizetype count;
        qsizetype minSlice;
    };
    for (const Case& c : {Case{0, 8}, Case{1, 8}, Case{7, 8}, Case{30, 8}, Case{30, 1},
                          Case{101, 3}, Case{1000, 1}}) {
        SCOPED_TRACE(testing::Message() << c.count << " rows, slices of " << c.minSlice);
        EXPECT_EQ(runSlicesHere<int>(c.count, c.minSlice, indexesOf()), upTo(int(c.count)));
    }
}

TEST(RunSlicesHere, RethrowsTheFirstFailureOnlyAfterEverySliceHasEnded) {
    // Four threads cut the 40 rows into slices of 10, whatever the machine's core count.
    PoolSize poolOfFour(4);
    std::atomic<int> running = 0;
    std::function<QList<int>(qsizetype, qsizetype)> work = [&running](qsizetype from,
                                                                      qsizetype to) {
        ++running;
        QList<int> values = indexesOf()(from, to);
        --running;
        if (from >= 10 && from < 20) {
            throw std::runtime_error("second");
        }
        if (from >= 30) {
            throw std::logic_error("later");
        }
        return values;
    };
    try {
        runSlicesHere<int>(40, 10, work);
        FAIL() << "no failure";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "second");
    }
    EXPECT_EQ(running.load(), 0);
}

TEST(RunSlicesHere, FinishesOnItsOwnWhenNoPoolThreadIsFree) {
    QThreadPool* pool = QThreadPool::globalInstance();
    // Called on a pool thread while every other one is busy, as a pool job would be.
    PoolBlockers blockers(pool->maxThreadCount() - 1);
    std::promise<QList<int>> done;
    std::future<QList<int>> result = done.get_future();
    pool->start([&done] { done.set_value(runSlicesHere<int>(200, 1, indexesOf())); });
    EXPECT_EQ(result.get(), upTo(200));

    // And from a thread outside the pool with the pool full.
    PoolBlockers rest(1);
    EXPECT_EQ(runSlicesHere<int>(200, 1, indexesOf()), upTo(200));
}
