#pragma once

#include "sqlite_export.h"
#include "sqlite_transaction.h"

#include <QCoroTask>
#include <QString>

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

class QObject;
class QThread;

namespace SQLite {
class Database;
}

// Thrown into a coroutine that submits a job after close().
class SQLITE_WORKER_EXPORT SqliteWorkerClosedError : public std::exception {
public:
    const char* what() const noexcept override;
};

namespace sqlitedetail {

class SQLITE_WORKER_EXPORT Job {
public:
    virtual ~Job();
    virtual void run(SQLite::Database& db) = 0;
};

template <class F> class JobOf final : public Job {
public:
    explicit JobOf(F fn) : fn_(std::move(fn)) {}
    void run(SQLite::Database& db) override { fn_(db); }

private:
    F fn_;
};

// One submitted job's outcome. `error` is written on the worker thread before the
// completion is handed back; `ready` and `waiter` are touched on the owner thread only.
struct Completion {
    std::exception_ptr error;
    std::coroutine_handle<> waiter;
    bool ready = false;
};

// Holds a plain pointer on purpose: GCC 12 mishandles temporaries that own resources
// inside a co_await expression (a lambda's init-captures were copied bitwise and then
// destroyed twice), so jobs are wrapped outside the coroutine and all ownership stays
// in the awaiting coroutine's parameters.
struct CompletionAwaiter {
    Completion* completion;

    bool await_ready() const noexcept { return completion->ready; }
    void await_suspend(std::coroutine_handle<> waiter) const noexcept {
        completion->waiter = waiter;
    }
    void await_resume() const {
        if (completion->error) {
            std::rethrow_exception(completion->error);
        }
    }
};

struct WorkerState;

} // namespace sqlitedetail

// Owns one SQLite connection on a thread of its own and runs jobs there, one at a
// time in submission order. Awaiting coroutines resume on the thread that created
// the worker (the UI thread), through its event loop; run() must be called from
// that thread.
//
// The connection is opened by `opener` on the worker thread when the first job
// runs (nothing touches the file system before). When the opener throws, the job
// that triggered it fails with that error and the next job tries again.
//
// A job is any callable taking SQLite::Database& (move-only captures are fine). It
// must not keep references to the database past its return.
//
// A worker still open when the application object is destroyed is closed there, before
// the application takes down its global thread pool (jobs may still hand work to it):
// the queued jobs run to their end, later ones are refused with SqliteWorkerClosedError,
// and the coroutines still waiting stay suspended, since the event loop they would resume
// on has ended and their owners went with it.
class SQLITE_WORKER_EXPORT SqliteWorker {
public:
    using Opener = std::function<std::unique_ptr<SQLite::Database>()>;

    explicit SqliteWorker(Opener opener, const QString& threadName = QStringLiteral("sqlite"));
    // Finishes the queued jobs, then closes (see close()).
    ~SqliteWorker();
    SqliteWorker(const SqliteWorker&) = delete;
    SqliteWorker& operator=(const SqliteWorker&) = delete;

    // An opener for a plain file, created when missing.
    static Opener fileOpener(const QString& path);

    // Runs `job(db)` on the worker thread and returns its result to the awaiting
    // coroutine; what the job throws is rethrown there. The job is queued by the
    // call itself, awaited or not, so jobs run in call order.
    template <class F> auto run(F job) -> QCoro::Task<std::invoke_result_t<F&, SQLite::Database&>> {
        return start<std::invoke_result_t<F&, SQLite::Database&>>(std::move(job));
    }
    template <class T> QCoro::Task<T> run(std::function<T(SQLite::Database&)> job) {
        return start<T>(std::move(job));
    }

    // As run(), inside BEGIN/COMMIT; an exception rolls back and propagates.
    template <class F>
    auto runInTransaction(F job) -> QCoro::Task<std::invoke_result_t<F&, SQLite::Database&>> {
        return run([job = std::move(job)](SQLite::Database& db) mutable {
            return SqliteTransaction::run(db, job);
        });
    }

    // Lets the queued jobs finish, closes the connection on the worker thread,
    // joins it, then resumes every coroutine still waiting for a result. Blocks the
    // caller while the queue drains. Later run() calls fail with
    // SqliteWorkerClosedError. Idempotent.
    void close();
    bool isClosed() const;

private:
    // Stops taking jobs and joins the thread once the queue is done; true when this call
    // closed the worker.
    bool stop();
    // Run by the application object's destructor: stops every worker still open.
    static void stopOpenWorkers();

    // Queues the job at once (so jobs run in call order even before anyone awaits)
    // and returns a coroutine that only waits for it.
    template <class T, class F> QCoro::Task<T> start(F job) {
        if constexpr (std::is_void_v<T>) {
            return awaitDone(submit(std::make_unique<sqlitedetail::JobOf<F>>(std::move(job))));
        } else {
            auto value = std::make_shared<std::optional<T>>();
            auto store = [job = std::move(job), value](SQLite::Database& db) mutable {
                value->emplace(job(db));
            };
            return awaitValue<T>(
                submit(std::make_unique<sqlitedetail::JobOf<decltype(store)>>(std::move(store))),
                std::move(value));
        }
    }

    static QCoro::Task<void> awaitDone(std::shared_ptr<sqlitedetail::Completion> completion) {
        co_await sqlitedetail::CompletionAwaiter{completion.get()};
    }
    template <class T>
    static QCoro::Task<T> awaitValue(std::shared_ptr<sqlitedetail::Completion> completion,
                                     std::shared_ptr<std::optional<T>> value) {
        co_await sqlitedetail::CompletionAwaiter{completion.get()};
        co_return std::move(**value);
    }

    // Queues `job`; when the worker is closed the completion is ready at once with
    // SqliteWorkerClosedError.
    std::shared_ptr<sqlitedetail::Completion> submit(std::unique_ptr<sqlitedetail::Job> job);

    std::shared_ptr<sqlitedetail::WorkerState> state_;
    std::unique_ptr<QObject> context_;
    std::unique_ptr<QThread> thread_;
};
