/*
 * Fetches a page's Open Graph data and turns it into a link card, with a shared gate limiting how
 * many fetches run at once. build() waits for a permit, fetches, maps the data with
 * toLinkPreview() and gives the permit back on success and on failure alike. A page without usable
 * content yields no card, which is a result and not an error. Log lines take their address from
 * logUrl() and their failure text from failureReason().
 */
#include "features/conversation/presentation/providers/link_preview_providers.h"

#include "base_repositories/api/http_client.h"
#include "base_repositories/api/http_request_error.h"
#include "base_repositories/api/http_request_options.h"
#include "core/logging/dev_log.h"
#include "core/logging/exception_text.h"
#include "features/conversation/data/datasources/open_graph_fetcher.h"

#include "framework/async/time_source.h"
#include "framework/state/keep_alive_link.h"
#include "framework/state/ref.h"

#include <QRegularExpression>
#include <QUrl>

namespace {

QString linkPreviewTrimmed(const std::optional<QString>& text, bool* present = nullptr) {
    if (present) {
        *present = text.has_value();
    }
    return text ? text->trimmed() : QString();
}

// A field that is present but blank becomes an empty string, while an absent one stays absent.
std::optional<QString> linkPreviewField(const std::optional<QString>& text) {
    return text ? std::optional<QString>(text->trimmed()) : std::nullopt;
}

QString linkPreviewNowText(TimeSource& time) {
    return time.now().toLocalTime().toString(Qt::ISODateWithMs);
}

} // namespace

bool LinkPreviewFetchGate::Acquire::await_ready() const noexcept {
    // A free permit is counted here and the coroutine goes on without suspending. inUse_ stays at
    // the limit while anyone waits, so a newcomer cannot overtake the queue.
    if (gate->inUse_ < gate->limit_) {
        ++gate->inUse_;
        return true;
    }
    return false;
}

void LinkPreviewFetchGate::Acquire::await_suspend(std::coroutine_handle<> waiter) {
    gate->waiters_.push_back(waiter);
}

void LinkPreviewFetchGate::release() {
    if (!waiters_.empty()) {
        // The permit passes to the waiter, so inUse_ is left as it is. The waiter is taken off the
        // queue before it resumes, since it runs inside this call and may call release() itself.
        const std::coroutine_handle<> next = waiters_.front();
        waiters_.pop_front();
        next.resume();
        return;
    }
    if (inUse_ > 0) {
        --inUse_;
    }
}

LinkPreview LinkPreviewNotifier::toLinkPreview(const OpenGraphData& data,
                                               const QString& requestedUrl) {
    // A missing or blank page address falls back to the requested one.
    const QString ownUrl = linkPreviewTrimmed(data.url);
    return LinkPreview{ownUrl.isEmpty() ? requestedUrl.trimmed() : ownUrl,
                       linkPreviewField(data.title), linkPreviewField(data.description),
                       linkPreviewField(data.image), linkPreviewField(data.siteName)};
}

QString LinkPreviewNotifier::logUrl(const QString& url) {
    QUrl parsed(url);
    if (!parsed.isValid()) {
        return stripUrlQueries(url);
    }
    parsed.setUserInfo(QString());
    return urlForLog(parsed);
}

QString LinkPreviewNotifier::failureReason(std::exception_ptr error) {
    try {
        if (error) {
            // Rethrown to learn its type; errors other than the three timeouts go on to the text
            // rules below.
            std::rethrow_exception(error);
        }
    } catch (const HttpRequestError& e) {
        if (e.kind() == HttpErrorKind::ConnectionTimeout ||
            e.kind() == HttpErrorKind::ReceiveTimeout || e.kind() == HttpErrorKind::SendTimeout) {
            return QStringLiteral("timed out");
        }
    } catch (...) {
    }
    const QString text = stripUrlQueries(exceptionText(error));
    static const QRegularExpression status(QStringLiteral("HTTP (\\d{3})"));
    // A text such as "GET failed: HTTP 404 Not Found" shortens to "HTTP 404".
    if (const QRegularExpressionMatch match = status.match(text); match.hasMatch()) {
        return QStringLiteral("HTTP ") + match.captured(1);
    }
    const QString firstLine = text.section(QLatin1Char('\n'), 0, 0).trimmed();
    if (firstLine.size() <= 80) {
        return firstLine;
    }
    return firstLine.left(80) + QStringLiteral("…");
}

QCoro::Task<std::optional<LinkPreview>> LinkPreviewNotifier::build(Ref& ref) {
    const std::shared_ptr<LinkPreviewFetchGate> gate = ref.watch(linkPreviewFetchGateProvider);
    const std::shared_ptr<OpenGraphFetcher> fetcher = ref.watch(openGraphFetcherProvider);
    TimeSource& time = ref.timeSource();
    const QString url = url_;
    const QString shown = logUrl(url);
    const QString tag = QString::fromUtf8(logName);

    LinkPreviewFetchGate::Acquire permit = gate->acquire();
    co_await permit;
    // Taken once the permit is held, so the logged duration leaves out the time spent queueing.
    const std::int64_t startedMs = time.elapsedMs();
    devLog(QStringLiteral("OG unfurl START — %1 @ %2").arg(shown, linkPreviewNowText(time)), tag);
    std::optional<LinkPreview> card;
    std::exception_ptr failure;
    try {
        QCoro::Task<std::optional<OpenGraphData>> fetching = fetcher->fetch(url);
        const std::optional<OpenGraphData> data = co_await fetching;
        if (data) {
            LinkPreview preview = toLinkPreview(*data, url);
            if (preview.hasContent()) {
                card = std::move(preview);
            }
        }
        devLog(QStringLiteral("OG unfurl END — %1 in %2ms @ %3 — card=%4")
                   .arg(shown)
                   .arg(time.elapsedMs() - startedMs)
                   .arg(linkPreviewNowText(time),
                        card ? QStringLiteral("true") : QStringLiteral("false")),
               tag);
        if (mounted()) {
            // The link keeps this auto-disposed provider alive without a listener; the timer drops
            // it after 300000 ms, counted from the end of the fetch. An empty result is kept too,
            // but a failed fetch does not get here.
            auto hold = std::make_shared<KeepAliveLink>(ref.keepAlive());
            const TimeSource::TimerId timer =
                time.singleShot(keepCardMs, nullptr, [hold] { *hold = KeepAliveLink(); });
            ref.onDispose([&time, timer] { time.cancel(timer); });
        }
    } catch (...) {
        // Only stored here, so the waiter that release() resumes does not run inside this handler.
        failure = std::current_exception();
    }
    if (failure) {
        devLog(QStringLiteral("\x1b[31m✕ fail to fetch — %1  (%2, %3ms)\x1b[0m")
                   .arg(shown, failureReason(failure))
                   .arg(time.elapsedMs() - startedMs),
               tag);
        gate->release();
        std::rethrow_exception(failure);
    }
    gate->release();
    co_return card;
}

const Provider<std::shared_ptr<OpenGraphFetcher>> openGraphFetcherProvider(
    [](Ref& ref) {
        // A client of its own: pages are on other sites, so none of the API's headers.
        auto client = std::make_shared<HttpClient>(HttpClient::Settings{}, ref.timeSource());
        return std::make_shared<OpenGraphFetcher>(std::move(client));
    },
    {.name = "openGraphFetcher"});

// One gate serves all link previews, so the limit holds across addresses and not per address.
const Provider<std::shared_ptr<LinkPreviewFetchGate>>
    linkPreviewFetchGateProvider([](Ref&) { return std::make_shared<LinkPreviewFetchGate>(); },
                                 {.name = "linkPreviewFetchGate"});

const AsyncNotifierProviderFamily<LinkPreviewNotifier, QString>
    linkPreviewProvider({.name = "linkPreview", .autoDispose = true});
