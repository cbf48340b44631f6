/*
 * Keeps the list of AI providers in step with the server and stores API keys. Building returns the
 * defaults at once and queues a first load, whose result is merged over those defaults; saving a
 * key later patches matching entries of the current list. Progress and errors travel through
 * separate providers: one loading flag and one error text for the load, one busy provider key for
 * a save. Every coroutine takes a lifetime token before its first await and checks it before
 * touching the notifier again, because the session may end while a request is running.
 */
#include "features/ai_api/presentation/ai_providers_notifier.h"

#include "common_widget/dialogs/common_info_dialog.h"
#include "core/logging/dev_log.h"
#include "core/logging/exception_text.h"
#include "core/session/app_keys.h"
#include "features/ai_api/data/datasources/ai_api_service.h"
#include "features/ai_api/presentation/ai_api_providers.h"
#include "framework/navigation/navigator.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/ai_api_texts.h"
#include "shared/toast/app_toast.h"

#include <QMetaObject>

#include <optional>

QList<AiProvider> AiProvidersNotifier::build(Ref& ref) {
    // Queued, so the load starts only after build has returned its initial list; run directly, it
    // would work on a notifier whose state is not set yet. The lifetime object as context drops
    // the call if it dies first.
    QMetaObject::invokeMethod(
        ref.lifetime(),
        [this, alive = guard()] {
            if (alive) {
                // The task starts on the call and runs on after its handle is dropped. Nobody
                // awaits it: loadConfigs catches its own exceptions and publishes them.
                QCoro::Task<void> firstLoad = loadConfigs();
                Q_UNUSED(firstLoad);
            }
        },
        Qt::QueuedConnection);
    return defaultAiProviders();
}

// Example: with defaults A, B and configs C1, B1, C2 the result is A (default), B1, C2. B1 takes
// the place of its default, and C appears once, with its later record.
QList<AiProvider> AiProvidersNotifier::mergeWithDefaults(const QList<AiProvider>& configs) {
    QStringList order;
    QHash<QString, AiProvider> byKey;
    for (const AiProvider& config : configs) {
        if (!byKey.contains(config.provider)) {
            order.append(config.provider);
        }
        // The insert overwrites, so the last record of a repeated key wins, while `order` has
        // noted only the first appearance.
        byKey.insert(config.provider, config);
    }
    QList<AiProvider> merged;
    merged.reserve(defaultAiProviders().size() + order.size());
    for (const AiProvider& entry : defaultAiProviders()) {
        const auto found = byKey.constFind(entry.provider);
        if (found != byKey.constEnd()) {
            merged.append(found.value());
            // Removing a used key leaves only the keys without a default for the loop below, so no
            // configuration is listed twice.
            byKey.remove(entry.provider);
        } else {
            merged.append(entry);
        }
    }
    for (const QString& key : std::as_const(order)) {
        const auto found = byKey.constFind(key);
        if (found != byKey.constEnd()) {
            merged.append(found.value());
        }
    }
    return merged;
}

QCoro::Task<void> AiProvidersNotifier::loadConfigs() {
    const LifetimeToken alive = guard();
    Ref& r = ref();
    r.read(aiConfigsLoadingProvider).set(true);
    // An error from an earlier load is cleared before the new request, so it does not stand beside
    // the loading flag.
    r.read(aiConfigsErrorProvider).set(std::nullopt);
    try {
        const std::shared_ptr<AiApiService> service = r.read(aiApiServiceProvider);
        QCoro::Task<Result<QList<AiProvider>>> request = service->getLlmConfigs();
        const Result<QList<AiProvider>> result = co_await request;
        if (!alive) {
            co_return;
        }
        if (const auto* success = result.success()) {
            setState(mergeWithDefaults(success->data));
        } else {
            ref().read(aiConfigsErrorProvider).set(result.failure()->message);
        }
    } catch (...) {
        const QString text = exceptionText(std::current_exception());
        devLogAs<AiProvidersNotifier>(QStringLiteral("Failed to load LLM configs: ") + text);
        if (!alive) {
            co_return;
        }
        ref().read(aiConfigsErrorProvider).set(text);
    }
    // Success, failure and exception all arrive here, so the flag set at the start is cleared on
    // each path where the notifier still lives.
    if (alive) {
        ref().read(aiConfigsLoadingProvider).set(false);
    }
}

QCoro::Task<void> AiProvidersNotifier::testAndSaveApiKey(QString provider, QString apiKey) {
    QCoro::Task<void> test = testAndSave(std::move(provider), std::move(apiKey), false);
    co_await test;
}

QCoro::Task<void> AiProvidersNotifier::testAndSaveIndividualApiKey(QString provider,
                                                                   QString apiKey) {
    QCoro::Task<void> test = testAndSave(std::move(provider), std::move(apiKey), true);
    co_await test;
}

// Shared by the company and the individual variant; `individual` picks the service call and the
// log text, while the patching and the feedback are the same.
QCoro::Task<void> AiProvidersNotifier::testAndSave(QString provider, QString apiKey,
                                                   bool individual) {
    const LifetimeToken alive = guard();
    ValueNotifier<std::optional<QString>>& busy = ref().read(aiApiLoadingProviderIdProvider);
    // A second press while this provider's key is tested would save it twice.
    if (busy.state() == provider) {
        co_return;
    }
    busy.set(provider);
    QWidget* context = navigatorKey.currentState();
    // Without a navigator there is nowhere to show the outcome, so no request is sent. The busy
    // mark was already set and has to be taken back, or the check above would refuse this provider
    // from then on.
    if (!context) {
        busy.set(std::nullopt);
        co_return;
    }
    try {
        const std::shared_ptr<AiApiService> service = ref().read(aiApiServiceProvider);
        QCoro::Task<Result<AiProvider>> request =
            individual ? service->testIndividualApiKey(apiKey, provider)
                       : service->testApiKey(apiKey, provider);
        const Result<AiProvider> result = co_await request;
        if (!alive) {
            co_return;
        }
        const AppLocalizations& texts = AppLocalizations::orEnglish(navigatorKey.currentState());
        if (const auto* success = result.success()) {
            const AiProvider& saved = success->data;
            // The list is read after the await, so a load that finished during the test is kept
            // and not overwritten by an older copy.
            QList<AiProvider> next = state();
            for (AiProvider& entry : next) {
                if (entry.provider == provider) {
                    AiProvider patched = saved;
                    // The reply supplies the key state, but the key, name, icon and address stay
                    // those of the listed entry. Keeping the requested key lets the next save and
                    // merge find the entry again.
                    patched.provider = provider;
                    patched.name = entry.name;
                    patched.icon = entry.icon;
                    patched.url = entry.url;
                    entry = patched;
                }
            }
            setState(next);
            ref().read(apiKeySavedProvider).set(true);
            showSuccessDialog(texts.ai_api_key_connected());
        } else {
            const QString message = result.failure()->message;
            // The server's own message is preferred; an empty one would give a blank toast, so the
            // invalid key text replaces it.
            showError(message.isEmpty() ? texts.ai_invalid_api_key() : message);
        }
    } catch (...) {
        // The exception's details go to the log only; the user sees a general message, unlike in
        // loadConfigs, which publishes the text.
        devLogAs<AiProvidersNotifier>((individual
                                           ? QStringLiteral("Failed to test individual API key: ")
                                           : QStringLiteral("Failed to test API key: ")) +
                                      exceptionText(std::current_exception()));
        if (alive) {
            showError(AppLocalizations::orEnglish(navigatorKey.currentState())
                          .unexpected_error_occurred());
        }
    }
    if (alive) {
        ref().read(aiApiLoadingProviderIdProvider).set(std::nullopt);
    }
}

void AiProvidersNotifier::showError(const QString& message) {
    if (navigatorKey.currentState()) {
        AppToast::show(message, {.isError = true});
    }
}

void AiProvidersNotifier::showSuccessDialog(const QString& message) {
    QWidget* context = navigatorKey.currentState();
    if (!context) {
        return;
    }
    const AppLocalizations& texts = AppLocalizations::orEnglish(context);
    CommonInfoDialogOptions options;
    options.title = texts.aiApiTexts().ai_successful();
    options.message = message;
    options.isSuccess = true;
    options.onOk = [](CommonInfoDialog* dialog) { dialog->closeWith(); };
    auto* dialog = new CommonInfoDialog(std::move(options));
    // The dialog's task is not awaited, so the busy mark is cleared without waiting for the user
    // to close the dialog.
    QCoro::Task<QVariant> shown = showCommonInfoDialog(context, dialog);
    Q_UNUSED(shown);
}
