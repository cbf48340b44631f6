/*
 * Loads the voice services, tests and stores keys, flips the app's own speech switch and removes
 * stored keys. Widgets call the two notifiers and learn the outcome from published states, with
 * toasts for a key test. The list notifier queues its first load while it is built, and a removal
 * ends by running the same load again so that the list follows the server. Two shared value
 * notifiers link the key test to the connect sheet: one names the provider under test, the other
 * reports a saved key. After a wait each coroutine checks its guard() token before it touches
 * state again, because the notifier may be gone by then.
 */
#include "features/voice_ai_integration/presentation/voice_ai_providers.h"

#include "base_repositories/api/base_api_service.h"
#include "core/logging/dev_log.h"
#include "core/logging/exception_text.h"
#include "core/network/exception_handler.h"
#include "core/session/app_keys.h"
#include "features/voice_ai_integration/data/datasources/voice_ai_service.h"
#include "framework/navigation/navigator.h"
#include "framework/state/keep_alive_link.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/voice_ai_integration_texts.h"
#include "shared/env.h"
#include "shared/toast/app_toast.h"

#include <QMetaObject>

const Provider<std::shared_ptr<VoiceAiService>> voiceAiServiceProvider(
    [](Ref&) {
        Env::defaultUrl();
        return std::make_shared<VoiceAiService>(BaseAPIService::shared());
    },
    {.name = "voiceAiService"});

const NotifierProvider<VoiceProvidersNotifier> voiceProvidersProvider({.name = "voiceProviders"});
const NotifierProvider<ValueNotifier<std::optional<QString>>>
    voiceLoadingProviderIdProvider({.name = "voiceLoadingProviderId"});
const NotifierProvider<ValueNotifier<bool>> voiceKeySavedProvider({.name = "voiceKeySaved"});
// Of the notifier providers here this is the one with autoDispose, so an unused state is dropped
// and the next sheet begins without an old error or loading mark.
const NotifierProvider<VoiceApiDisconnectNotifier>
    voiceApiDisconnectProvider({.name = "voiceApiDisconnect", .autoDispose = true});

VoiceProvidersState VoiceProvidersNotifier::build(Ref& ref) {
    // Started after the first state exists: a load that fails at once publishes into it.
    QMetaObject::invokeMethod(
        ref.lifetime(),
        [this, alive = guard()] {
            if (alive) {
                // The task starts at once and runs on after its handle is dropped; nobody waits
                // for it, so its outcome shows only in the state.
                QCoro::Task<void> firstLoad = loadConfigs();
                Q_UNUSED(firstLoad);
            }
        },
        Qt::QueuedConnection);
    // This state already says loading, with the default services listed and no data yet, so
    // listeners have something to show before the queued load begins.
    return VoiceProvidersState{};
}

// Takes the entry from the current state so that its switch position is kept. The fallback relies
// on defaultVoiceProviders() being non-empty and ending with the app's own service.
VoiceProvider VoiceProvidersNotifier::velmoraTts() const {
    for (const VoiceProvider& entry : state().providers) {
        if (entry.provider == QLatin1String(VoiceProvider::velmoraTtsKey)) {
            return entry;
        }
    }
    return defaultVoiceProviders().last();
}

QCoro::Task<void> VoiceProvidersNotifier::loadConfigs() {
    const LifetimeToken alive = guard();
    // The arguments are list, loading, data, error and clearError: loading goes on and the old
    // error goes away, while the list and hasData stay. A reload therefore leaves the earlier
    // services in place.
    setState(state().copyWith(std::nullopt, true, std::nullopt, std::nullopt, true));
    try {
        const std::shared_ptr<VoiceAiService> service = ref().read(voiceAiServiceProvider);
        QCoro::Task<Result<QList<VoiceProvider>>> request = service->getVoiceConfigs();
        const Result<QList<VoiceProvider>> result = co_await request;
        if (!alive) {
            co_return;
        }
        if (const Failure* failure = result.failure()) {
            // Passing no list and no hasData keeps both, so after one good load a failed reload
            // still has data to show beside its message.
            setState(state().copyWith(std::nullopt, false, std::nullopt, failure->message));
            co_return;
        }
        // The app's own entry is never the server's: it keeps its switch across loads.
        QList<VoiceProvider> providers;
        for (const VoiceProvider& entry : result.success()->data) {
            if (entry.provider != QLatin1String(VoiceProvider::velmoraTtsKey)) {
                providers.append(entry);
            }
        }
        // Read from the state after the wait, so a switch flipped during the request is kept. For
        // example, a server list of A and B becomes A, B and the app's own entry, which stays
        // last.
        providers.append(velmoraTts());
        setState(state().copyWith(std::move(providers), false, true, std::nullopt, true));
    } catch (...) {
        devLogAs<VoiceProvidersNotifier>(QStringLiteral("Failed to load voice configs: ") +
                                         exceptionText(std::current_exception()));
        // An exception can also arrive after the notifier has gone, so it is logged in either case
        // but published only while the token holds.
        if (alive) {
            setState(state().copyWith(std::nullopt, false, std::nullopt,
                                      ExceptionHandler::handleException(std::current_exception())));
        }
    }
}

// Both strings are taken by value because the coroutine outlives the caller's expression and still
// compares the provider key after the request has ended.
QCoro::Task<void> VoiceProvidersNotifier::testAndSaveApiKey(QString provider, QString apiKey) {
    const LifetimeToken alive = guard();
    // A second press while this provider's key is tested would save it twice.
    if (ref().read(voiceLoadingProviderIdProvider).state() == provider) {
        co_return;
    }
    ref().read(voiceLoadingProviderIdProvider).set(provider);
    // Feedback needs a navigator, so without one the mark is taken back and no request is sent.
    // Leaving the mark set would make the check above turn down later presses for this provider.
    if (!navigatorKey.currentState()) {
        ref().read(voiceLoadingProviderIdProvider).set(std::nullopt);
        co_return;
    }
    try {
        const std::shared_ptr<VoiceAiService> service = ref().read(voiceAiServiceProvider);
        QCoro::Task<Result<VoiceProvider>> request = service->testAndSaveApiKey(apiKey, provider);
        const Result<VoiceProvider> result = co_await request;
        if (!alive) {
            co_return;
        }
        const AppLocalizations& texts = AppLocalizations::orEnglish(navigatorKey.currentState());
        if (const auto* success = result.success()) {
            // The list is copied after the wait, not before it, so changes published while the key
            // was tested are not overwritten.
            QList<VoiceProvider> next = state().providers;
            for (VoiceProvider& entry : next) {
                if (entry.provider == provider) {
                    // The answer replaces the whole entry except name and icon, which stay as the
                    // list had them. If no entry has this key, the list is published unchanged.
                    VoiceProvider saved = success->data;
                    saved.name = entry.name;
                    saved.icon = entry.icon;
                    entry = saved;
                }
            }
            setState(state().copyWith(std::move(next)));
            // The connect sheet reacts to this by lowering the flag and closing itself; the new
            // list is published first.
            ref().read(voiceKeySavedProvider).set(true);
            AppToast::show(texts.ai_api_key_connected(), {.isSuccess = true});
        } else {
            const QString message = result.failure()->message;
            // Three cases: the service's saveKeyFailed mark becomes a translated text, an empty
            // message becomes the general invalid key text, and other messages, say "Quota
            // exceeded", are shown as they came.
            const QString shown = message == QLatin1String(VoiceAiService::saveKeyFailed)
                                      ? texts.voiceAiIntegrationTexts().voice_failed_to_save_key()
                                      : (message.isEmpty() ? texts.ai_invalid_api_key() : message);
            AppToast::show(shown, {.isError = true});
        }
    } catch (...) {
        devLogAs<VoiceProvidersNotifier>(QStringLiteral("Failed to test voice API key: ") +
                                         exceptionText(std::current_exception()));
        if (alive) {
            AppToast::show(AppLocalizations::orEnglish(navigatorKey.currentState())
                               .unexpected_error_occurred(),
                           {.isError = true});
        }
    }
    // Success, failure and exception all meet here, so the mark is cleared in one place and the
    // button can be pressed again.
    if (alive) {
        ref().read(voiceLoadingProviderIdProvider).set(std::nullopt);
    }
}

// Flips the entry in memory without a request. The new position survives later loads because
// loadConfigs() takes this entry from the state and drops a server entry with the same key.
void VoiceProvidersNotifier::toggleVelmoraTts() {
    QList<VoiceProvider> next = state().providers;
    for (VoiceProvider& entry : next) {
        if (entry.provider == QLatin1String(VoiceProvider::velmoraTtsKey)) {
            entry.isSetup = !entry.isSetup;
        }
    }
    setState(state().copyWith(std::move(next)));
}

QCoro::Task<bool> VoiceApiDisconnectNotifier::disconnect(QString id) {
    // Held until the reload has ended, so a sheet closed meanwhile does not drop the reload.
    KeepAliveLink hold = ref().keepAlive();
    const LifetimeToken alive = guard();
    setState(state().copyWith(true, std::nullopt, true));
    const std::shared_ptr<VoiceAiService> service = ref().read(voiceAiServiceProvider);
    QCoro::Task<Result<bool>> request = service->disconnectProvider(id);
    const Result<bool> result = co_await request;
    if (!alive) {
        co_return false;
    }
    // The failure stays in this state until the sheet has shown it and calls clearError(). The
    // list is not reloaded, as no removal was reported.
    if (const Failure* failure = result.failure()) {
        setState(state().copyWith(false, failure->message));
        co_return false;
    }
    // loadConfigs() keeps its failures in its own state, so a reload that fails does not turn a
    // finished removal into a false result.
    QCoro::Task<void> reload = ref().read(voiceProvidersProvider).loadConfigs();
    co_await reload;
    if (!alive) {
        // Still true, since the key is already removed; only this notifier's state can no longer
        // be updated.
        co_return true;
    }
    setState(state().copyWith(false));
    co_return true;
}

void VoiceApiDisconnectNotifier::clearError() {
    setState(state().copyWith(std::nullopt, std::nullopt, true));
}
