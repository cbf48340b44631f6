/*
 * Holds the state of the Google Calendar link and wires the datasource, repository and notifier
 * providers together. Each action publishes a pending flag, awaits the repository, then checks
 * that the notifier is still alive before it writes the outcome to the state. Linking spans two
 * steps: connect() opens the consent page and leaves its flag set, and refreshAfterReturn() reads
 * the status and clears it.
 */
#include "features/calendar/presentation/google_calendar_provider.h"

#include "base_repositories/api/base_api_service.h"
#include "core/logging/dev_log.h"
#include "features/calendar/data/datasources/google_calendar_remote_datasource.h"
#include "features/calendar/data/repositories/google_calendar_repository_impl.h"
#include "shared/env.h"
#include "utils/common/external_link_util.h"

#include "framework/state/ref.h"

#include <QMetaObject>
#include <QUrl>

GoogleCalendarState GoogleCalendarNotifier::build(Ref& ref) {
    // Watching rather than reading ties this notifier to the repository provider, so a new
    // repository leads to a new build.
    repository_ = ref.watch(googleCalendarRepositoryProvider);
    // After build() has published the first state, which loadStatus() changes.
    QMetaObject::invokeMethod(
        ref.lifetime(),
        [this, alive = guard()] {
            // The queued call can run after the notifier is gone; the token is tested before
            // `this` is used.
            if (alive) {
                QCoro::Task<void> loading = loadStatus();
                Q_UNUSED(loading);
            }
        },
        Qt::QueuedConnection);
    GoogleCalendarState initial;
    // Readers see the loading flag from the first state on, before the queued read has begun.
    initial.isLoading = true;
    return initial;
}

QCoro::Task<void> GoogleCalendarNotifier::loadStatus() {
    GoogleCalendarState loading = state();
    loading.isLoading = true;
    setState(loading);
    QCoro::Task<void> reading = readStatus(&GoogleCalendarState::isLoading);
    co_await reading;
}

QCoro::Task<void> GoogleCalendarNotifier::readStatus(bool GoogleCalendarState::*pending) {
    // Local copies of the repository and the token stay usable after the await, when `this` may no
    // longer exist.
    const std::shared_ptr<GoogleCalendarRepository> repository = repository_;
    const LifetimeToken alive = guard();
    QCoro::Task<Result<GoogleCalendarConnection>> reading = repository->getStatus();
    const Result<GoogleCalendarConnection> result = co_await reading;
    if (!alive) {
        co_return;
    }
    // The state is fetched again after the await, so changes made by another action in the
    // meantime are kept. Only the flag named by `pending` and the outcome are replaced.
    GoogleCalendarState next = state();
    next.*pending = false;
    if (const Failure* failure = result.failure()) {
        // The last known connection stays in place when the read fails.
        next.error = failure->message;
    } else {
        next.connection = result.success()->data;
    }
    setState(std::move(next));
}

QCoro::Task<bool> GoogleCalendarNotifier::connect() {
    // A second tap while a link is pending sends no request and answers false.
    if (state().isConnecting) {
        co_return false;
    }
    GoogleCalendarState starting = state();
    starting.isConnecting = true;
    starting.error.reset();
    setState(starting);
    const std::shared_ptr<GoogleCalendarRepository> repository = repository_;
    const LifetimeToken alive = guard();
    QCoro::Task<Result<QString>> asking = repository->getConnectUrl();
    const Result<QString> address = co_await asking;
    if (!alive) {
        co_return false;
    }
    if (const Failure* failure = address.failure()) {
        GoogleCalendarState failed = state();
        failed.isConnecting = false;
        failed.error = failure->message;
        setState(std::move(failed));
        co_return false;
    }
    QCoro::Task<bool> opening = launch(address.success()->data);
    const bool opened = co_await opening;
    // The page may have opened although the notifier is gone, so the answer is still `opened`, but
    // the state is left alone.
    if (!alive) {
        co_return opened;
    }
    // On success isConnecting stays true, since the user has yet to finish on the consent page.
    // Only a page that did not open ends the pending link here, and it does so without an error
    // text.
    if (!opened) {
        GoogleCalendarState notOpened = state();
        notOpened.isConnecting = false;
        setState(std::move(notOpened));
    }
    co_return opened;
}

QCoro::Task<bool> GoogleCalendarNotifier::launch(QString url) {
    // Strict parsing makes a malformed address invalid instead of repairing it, so it is turned
    // away below.
    const QUrl parsed(url, QUrl::StrictMode);
    const QString scheme = parsed.scheme().toLower();
    // The consent page is a web page: anything else the server sends is not opened.
    if (!parsed.isValid() ||
        (scheme != QStringLiteral("https") && scheme != QStringLiteral("http"))) {
        devLogAs<GoogleCalendarNotifier>(QStringLiteral("connect: the consent address is not a "
                                                        "web address; not opened"));
        co_return false;
    }
    try {
        QCoro::Task<bool> opening = ExternalLinkUtil::openSafe(url);
        const bool opened = co_await opening;
        co_return opened;
    } catch (...) {
        // An exception from the opener counts as not opened, so connect() can still clear its
        // flag.
        co_return false;
    }
}

QCoro::Task<void> GoogleCalendarNotifier::refreshAfterReturn() {
    // Returning to the app without a started link costs no request.
    if (!state().isConnecting) {
        co_return;
    }
    // The loading flag stays as it is: only the pending link ends.
    QCoro::Task<void> reading = readStatus(&GoogleCalendarState::isConnecting);
    co_await reading;
}

QCoro::Task<void> GoogleCalendarNotifier::disconnect() {
    if (state().isDisconnecting) {
        co_return;
    }
    GoogleCalendarState starting = state();
    starting.isDisconnecting = true;
    starting.error.reset();
    setState(starting);
    const std::shared_ptr<GoogleCalendarRepository> repository = repository_;
    const LifetimeToken alive = guard();
    QCoro::Task<Result<void>> sending = repository->disconnect();
    const Result<void> result = co_await sending;
    if (!alive) {
        co_return;
    }
    GoogleCalendarState next = state();
    next.isDisconnecting = false;
    if (const Failure* failure = result.failure()) {
        next.error = failure->message;
    } else {
        // A present connection with the flag false means known to be unlinked, unlike an empty
        // optional, which means not read yet.
        next.connection = GoogleCalendarConnection();
    }
    setState(std::move(next));
}

const GoogleCalendarState& GoogleCalendarNotifier::clearError() {
    GoogleCalendarState next = state();
    next.error.reset();
    setState(std::move(next));
    return state();
}

const Provider<std::shared_ptr<GoogleCalendarRemoteDatasource>>
    googleCalendarRemoteDatasourceProvider(
        [](Ref&) {
            Env::defaultUrl();
            return std::make_shared<GoogleCalendarRemoteDatasource>(BaseAPIService::shared());
        },
        {.name = "googleCalendarRemoteDatasource"});

// The result is typed as the interface, so readers of this provider do not depend on the
// implementation class.
const Provider<std::shared_ptr<GoogleCalendarRepository>> googleCalendarRepositoryProvider(
    [](Ref& ref) -> std::shared_ptr<GoogleCalendarRepository> {
        return std::make_shared<GoogleCalendarRepositoryImpl>(
            ref.watch(googleCalendarRemoteDatasourceProvider));
    },
    {.name = "googleCalendarRepository"});

const NotifierProvider<GoogleCalendarNotifier> googleCalendarProvider({.name = "googleCalendar",
                                                                       .autoDispose = true});
