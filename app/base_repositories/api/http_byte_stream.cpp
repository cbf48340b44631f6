/*
 * Carries a response body from Qt's reply signals to a coroutine that awaits next(). Arriving data
 * is queued as chunks, and the waiting coroutine is resumed when a chunk or the end comes. There
 * is room for a single waiter, so only one next() or readAll() may be pending at a time.
 */
#include "base_repositories/api/http_byte_stream.h"

#include "base_repositories/api/reply_watch.h"

#include <QNetworkReply>

HttpByteStream::HttpByteStream(QNetworkReply* reply, ReplyWatch* watch, HttpResponse head)
    : reply_(reply), watch_(watch), head_(std::move(head)) {
    // The kept head serves error reports and must not refer to a stream.
    head_.stream.reset();
    connect(reply, &QNetworkReply::readyRead, this, [this] {
        take();
        wake();
    });
    connect(reply, &QNetworkReply::finished, this, &HttpByteStream::onFinished);
    // Data, or even the end, may have come before the signals were connected.
    take();
    if (reply->isFinished()) {
        onFinished();
    }
}

HttpByteStream::~HttpByteStream() {
    if (reply_) {
        reply_->disconnect(this);
        // A reply that already failed finishes by itself; aborting it again upsets Qt.
        if (!reply_->isFinished() && reply_->error() == QNetworkReply::NoError) {
            reply_->abort();
        }
        reply_->deleteLater();
    }
}

void HttpByteStream::take() {
    if (reply_ && reply_->bytesAvailable() > 0) {
        chunks_.append(reply_->readAll());
    }
}

void HttpByteStream::onFinished() {
    if (finished_) {
        return;
    }
    // Collects the last bytes before the end is marked, or they would be lost to the reader.
    take();
    finished_ = true;
    if (reply_ && reply_->error() != QNetworkReply::NoError && watch_) {
        HttpRequestError failure = watch_->transportFailure(head_.request);
        // Keep the response head with the failure: the status had been accepted.
        error_.emplace(failure.kind(), failure.request(), failure.message(), failure.underlying(),
                       head_);
    }
    wake();
}

void HttpByteStream::wake() {
    emit progressed();
    if (waiter_) {
        // Cleared before resuming, because the resumed coroutine may call next() at once and
        // register itself again.
        auto waiter = std::exchange(waiter_, {});
        waiter.resume();
    }
}

void HttpByteStream::cancel() {
    if (watch_) {
        watch_->cancel();
    }
}

QCoro::Task<std::optional<QByteArray>> HttpByteStream::next() {
    struct Awaiter {
        HttpByteStream* stream;
        bool await_ready() const noexcept {
            return !stream->chunks_.isEmpty() || stream->finished_;
        }
        void await_suspend(std::coroutine_handle<> handle) { stream->waiter_ = handle; }
        void await_resume() const noexcept {}
    };
    while (chunks_.isEmpty() && !finished_) {
        // A named awaiter: GCC 12 mishandles temporaries in co_await.
        Awaiter awaiter{this};
        co_await awaiter;
    }
    // Queued chunks go out before the error, so a broken download still delivers what arrived.
    if (!chunks_.isEmpty()) {
        co_return chunks_.takeFirst();
    }
    if (error_) {
        throw *error_;
    }
    co_return std::nullopt;
}

QCoro::Task<QByteArray> HttpByteStream::readAll() {
    QByteArray all;
    while (auto chunk = co_await next()) {
        all += *chunk;
    }
    co_return all;
}
