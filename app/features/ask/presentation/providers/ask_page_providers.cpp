#include "features/ask/presentation/providers/ask_page_providers.h"

#include "features/ai_api/presentation/ai_api_providers.h"

#include <algorithm>

namespace ask {

void AskScanTypeSelectionNotifier::toggle(const QString& key) {
    if (key.isEmpty()) {
        return;
    }
    if (key == QLatin1String("all")) {
        selectAll();
        return;
    }
    QSet<QString> next = state();
    if (!next.remove(key)) {
        next.insert(key);
    }
    setState(std::move(next));
}

void AskScanTypeSelectionNotifier::selectAll() {
    setState({});
}

const NotifierProviderFamily<AskScanTypeSelectionNotifier, QString>
    askScanTypeSelectionProvider({.name = "askScanTypeSelection", .autoDispose = true});

const ProviderFamily<std::optional<QStringList>, QString> effectiveAskTypesProvider(
    [](Ref& ref, const QString& slug) -> std::optional<QStringList> {
        const QSet<QString>& chosen = ref.watch(askScanTypeSelectionProvider(slug)).state();
        if (chosen.isEmpty()) {
            return std::nullopt;
        }
        QStringList keys(chosen.begin(), chosen.end());
        std::sort(keys.begin(), keys.end());
        return keys;
    },
    {.name = "effectiveAskTypes", .autoDispose = true});

const Provider<QList<AskScanType>> askScanTypesProvider([](Ref&) { return QList<AskScanType>(); },
                                                        {.name = "askScanTypes"});

const NotifierProviderFamily<ValueNotifier<std::optional<QString>>, QString>
    selectedLlmModelProvider({.name = "selectedLlmModel", .autoDispose = true});

const ProviderFamily<std::optional<QString>, QString> effectiveLlmModelProvider(
    [](Ref& ref, const QString& providerKey) -> std::optional<QString> {
        const std::optional<QString>& picked =
            ref.watch(selectedLlmModelProvider(providerKey)).state();
        if (picked) {
            return picked;
        }
        const AsyncValue<QStringList>& offered =
            ref.watch(aiBehaviorModelsProvider(providerKey)).state();
        if (offered.hasValue() && !offered.value().isEmpty()) {
            return offered.value().first();
        }
        return std::nullopt;
    },
    {.name = "effectiveLlmModel", .autoDispose = true});

} // namespace ask
