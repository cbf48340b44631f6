#include "sqlite_worker.h"

#include "private_files.h"

#include <QCoreApplication>
#include <QObject>
#include <QThread>

#include <SQLiteCpp/Database.h>

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <vector>

const char* SqliteWorkerClosedError::what() const noexcept {
    return "the SQLite worker is closed";
}

namespace sqlitedetail {

Job::~Job() = default;

struct WorkerState : std::enable_shared_from_this<WorkerState> {
    struct Item {
        std::unique_ptr<Job> job;
        std::shared_ptr<Completion> completion;
    };

    SqliteWorker::Opener opener;
    // Lives on the owner thread; completions are posted through it. Destroyed only
    // after the worker thread has been joined.
    QObject* context = nullptr;

    std::mutex mutex;
    std::condition_variable wake;
    std::deque<Item> queue;
    std::deque<std::shared_ptr<Completion>> done;
    bool closed = false;

    bool enqueue(std::unique_ptr<Job> job, std::shared_ptr<Completion> completion) {
        {
            std::lock_guard lock(mutex);
            if (closed) {
                return false;
            }
            queue.push_back({std::move(job), std::move(completion)});
        }
        wake.notify_one();
        return true;
    }

    // The worker thread's body.
    void loop() {
        std::unique_ptr<SQLite::Database> db;
        for (;;) {
            Item item;
            {
                std::unique_lock lock(mutex);
                wake.wait(lock, [this] { return !queue.empty() || closed; });
                if (queue.empty()) {
                    break;
                }
                item = std::move(queue.front());
                queue.pop_front();
            }
            try {
                if (!db) {
                    db = opener();
                }
                item.job->run(*db);
            } catch (...) {
                item.completion->error = std::current_exception();
            }
            // The job's captures go here, not on the owner thread.
            item.job.reset();
            complete(std::move(item.completion));
        }
        db.reset();
    }

    void complete(std::shared_ptr<Completion> completion) {
        bool post = false;
        {
            std::lock_guard lock(mutex);
            post = done.empty();
            done.push_back(std::move(completion));
        }
        if (post) {
            // The state outlives the posted call; if the context dies first the call
            // is dropped and close() resumes the waiters itself.
            QMetaObject::invokeMethod(
                context, [self = shared_from_this()] { self->drain(); }, Qt::QueuedConnection);
        }
    }

    // On the owner thread. One completion at a time: a resumed coroutine may queue
    // more jobs or even close the worker.
    void drain() {
        for (;;) {
            std::shared_ptr<Completion> completion;
            {
                std::lock_guard lock(mutex);
                if (done.empty()) {
                    return;
                }
                completion = std::move(done.front());
                done.pop_front();
            }
            completion->ready = true;
            if (completion->waiter) {
                completion->waiter.resume();
            }
        }
    }
};

// The workers not closed yet. Never destroyed: a worker may outlive static destruction.
struct OpenWorkers {
    std::mutex mutex;
    std::vector<SqliteWorker*> workers;
    bool teardownHooked = false;

    static OpenWorkers& instance() {
        static auto* const open = new OpenWorkers;
        return *open;
    }
};

} // namespace sqlitedetail

SqliteWorker::SqliteWorker(Opener opener, const QString& threadName)
    : state_(std::make_shared<sqlitedetail::WorkerState>()), context_(std::make_unique<QObject>()) {
    state_->opener = std::move(opener);
    state_->context = context_.get();
    thread_.reset(QThread::create([state = state_] { state->loop(); }));
    thread_->setObjectName(threadName);
    thread_->start();
    auto& open = sqlitedetail::OpenWorkers::instance();
    bool hook = false;
    {
        std::lock_guard lock(open.mutex);
        open.workers.push_back(this);
        hook = !std::exchange(open.teardownHooked, true);
    }
    if (hook) {
        // Post routines run first in the application's destructor, before its thread pool
        // is taken down.
        qAddPostRoutine(&SqliteWorker::stopOpenWorkers);
    }
}

SqliteWorker::~SqliteWorker() {
    close();
}

void SqliteWorker::stopOpenWorkers() {
    auto& open = sqlitedetail::OpenWorkers::instance();
    std::vector<SqliteWorker*> workers;
    {
        std::lock_guard lock(open.mutex);
        workers.swap(open.workers);
        // A later application hooks its own teardown.
        open.teardownHooked = false;
    }
    // Nobody is resumed: the waiters' event loop has ended.
    for (SqliteWorker* worker : workers) {
        worker->stop();
    }
}

SqliteWorker::Opener SqliteWorker::fileOpener(const QString& path) {
    return [path, file = path.toStdString()] {
        private_files::prepareDatabaseFile(path);
        // Another connection to the file may hold the write lock for a moment.
        return std::make_unique<SQLite::Database>(
            file, SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE, 5000);
    };
}

bool SqliteWorker::stop() {
    {
        std::lock_guard lock(state_->mutex);
        if (state_->closed) {
            return false;
        }
        state_->closed = true;
    }
    state_->wake.notify_all();
    thread_->wait();
    auto& open = sqlitedetail::OpenWorkers::instance();
    std::lock_guard lock(open.mutex);
    open.workers.erase(std::remove(open.workers.begin(), open.workers.end(), this),
                       open.workers.end());
    return true;
}

void SqliteWorker::close() {
    if (!stop()) {
        return;
    }
    // A resumed coroutine may destroy this worker; the local copy keeps the state.
    const auto state = state_;
    state->drain();
}

std::shared_ptr<sqlitedetail::Completion>
SqliteWorker::submit(std::unique_ptr<sqlitedetail::Job> job) {
    auto completion = std::make_shared<sqlitedetail::Completion>();
    if (!state_->enqueue(std::move(job), completion)) {
        completion->error = std::make_exception_ptr(SqliteWorkerClosedError());
        completion->ready = true;
    }
    return completion;
}

bool SqliteWorker::isClosed() const {
    std::lock_guard lock(state_->mutex);
    return state_->closed;
}
