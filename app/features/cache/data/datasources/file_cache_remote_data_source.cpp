/*
 * Streams the content of a URL into a partial file under a limit on parallel transfers. downloadTo
 * runs the attempts and waits between them; each attempt takes a permit from the gate, writes the
 * response chunk by chunk and gives the permit back before its error travels up. Lifetime tokens
 * guard the use of members after a wait.
 */
#include "features/cache/data/datasources/file_cache_remote_data_source.h"

#include "base_repositories/api/http_byte_stream.h"
#include "base_repositories/api/http_client.h"
#include "base_repositories/api/http_request_error.h"
#include "core/logging/dev_log.h"
#include "core/logging/exception_text.h"
#include "framework/async/coro.h"

#include <QFile>
#include <QUrl>

#include <stdexcept>

namespace {

// Resumes the coroutine that waits for a permit.
struct GateAwaiter {
    // Shared with the gate's queue: empty until the coroutine is suspended, then release calls it
    // to resume.
    std::shared_ptr<std::function<void()>> wake;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> handle) {
        *wake = [handle] { handle.resume(); };
    }
    void await_resume() const noexcept {}
};

} // namespace

QCoro::Task<void> CacheDownloadGate::acquire() {
    // Permits are free only while nobody waits, so a newcomer cannot overtake the queue.
    if (permits_ > 0) {
        --permits_;
        co_return;
    }
    auto wake = std::make_shared<std::function<void()>>();
    waiters_.push_back(wake);
    GateAwaiter awaiter{wake};
    co_await awaiter;
}

void CacheDownloadGate::release() {
    if (waiters_.empty()) {
        ++permits_;
        return;
    }
    // The first waiter takes the permit over.
    const std::shared_ptr<std::function<void()>> next = waiters_.front();
    // Removed before it is resumed, because the waiter's code runs inside this call and may come
    // back to the gate. permits_ does not change: with all six in use and one waiting, it is 0
    // before and after.
    waiters_.pop_front();
    if (*next) {
        (*next)();
    }
}

FileCacheRemoteDataSource::FileCacheRemoteDataSource(std::shared_ptr<HttpClient> client,
                                                     RandomDraw draw)
    : client_(std::move(client)), draw_(std::move(draw)) {
}

QCoro::Task<void> FileCacheRemoteDataSource::downloadTo(QString partPath, QString url) {
    const LifetimeToken alive = lifetime_.token();
    for (int attempt = 0;; ++attempt) {
        // Carries the error out of the handler, because co_await is not allowed in a catch block.
        // Other exceptions, such as a failed write, are not caught and end the download at once.
        std::optional<HttpRequestError> failure;
        try {
            auto once = downloadOnce(partPath, url);
            co_await std::move(once);
            co_return;
        } catch (const HttpRequestError& error) {
            failure = error;
        }
        // Attempts count from 0, so with four retries the attempt numbered 4, the fifth, is the
        // last.
        if (attempt >= maxRetries || !shouldRetryTransientFault(*failure, maxRetries - attempt)) {
            throw *failure;
        }
        devLogAs<FileCacheRemoteDataSource>(
            QStringLiteral("download retry %1/%2 (%3): %4 — %5")
                .arg(attempt + 1)
                .arg(maxRetries)
                .arg(httpErrorKindName(failure->kind()), urlForLog(QUrl(url)), failure->message()));
        // Gone with its providers: no retry, the last error stands.
        if (!alive) {
            throw *failure;
        }
        auto waiting = delay(client_->timeSource(), transientRetryBackoff(attempt, draw_),
                             client_->lifetime());
        co_await std::move(waiting);
        if (!alive) {
            throw *failure;
        }
    }
}

QCoro::Task<void> FileCacheRemoteDataSource::downloadOnce(QString partPath, QString url) {
    const LifetimeToken alive = lifetime_.token();
    auto acquiring = gate_.acquire();
    co_await std::move(acquiring);
    if (!alive) {
        co_return;
    }
    std::exception_ptr failure;
    try {
        HttpRequestOptions request;
        request.method = "GET";
        request.path = url;
        request.responseType = HttpResponseType::Stream;
        request.connectTimeoutMs = timeoutMs;
        request.receiveTimeoutMs = timeoutMs;
        HttpResponse response = co_await client_->fetch(std::move(request));
        QFile part(partPath);
        // Opened only once a response is there, and truncated so that a retry starts afresh
        // instead of appending.
        if (!part.open(QIODevice::WriteOnly | QIODevice::Truncate,
                       QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
            throw std::runtime_error("cannot write " + partPath.toStdString() + ": " +
                                     part.errorString().toStdString());
        }
        while (std::optional<QByteArray> chunk = co_await response.stream->next()) {
            if (part.write(*chunk) != chunk->size()) {
                throw std::runtime_error("short write to " + partPath.toStdString());
            }
        }
        // QFile buffers writes, so a full disk may show only here, and close returns no result.
        if (!part.flush()) {
            throw std::runtime_error("short write to " + partPath.toStdString());
        }
        part.close();
        devLogAs<FileCacheRemoteDataSource>(
            QStringLiteral("downloaded %1 -> %2").arg(urlForLog(QUrl(url)), partPath));
    } catch (...) {
        failure = std::current_exception();
    }
    // gate_ goes with the object. release may run a waiter's code before it returns, and
    // afterwards only a local is used. Rethrowing keeps the exception's type, by which downloadTo
    // decides whether to retry.
    if (alive) {
        gate_.release();
    }
    if (failure) {
        std::rethrow_exception(failure);
    }
}
