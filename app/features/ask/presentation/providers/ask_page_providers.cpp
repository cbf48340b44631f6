/*
 * Holds two choices of the assistant page and derives from each the value in effect. Scan areas
 * are kept per conversation slug and a model per AI provider key. Each derived provider watches
 * its choice under the same key, so a changed pick recomputes it. Without a pick, areas give none,
 * while the model falls back to the offered list.
 */
#include "features/ask/presentation/providers/ask_page_providers.h"

#include "features/ai_api/presentation/ai_api_providers.h"
#include "features/ask/domain/entities/ask_scan_type.h"

namespace ask {

void AskScanTypeSelectionNotifier::toggle(const QString& value) {
    if (value.isEmpty()) {
        return;
    }
    if (value == QLatin1String(AskScanType::allValue)) {
        selectAll();
        return;
    }
    QStringList next = state();
    // removeOne reports whether the value was there, so one call both tests and removes. From [a,
    // b], toggling a gives [b]; toggling it again gives [b, a], as a returns at the end.
    if (!next.removeOne(value)) {
        next.append(value);
    }
    setState(std::move(next));
}

void AskScanTypeSelectionNotifier::selectAll() {
    if (!state().isEmpty()) {
        setState({});
    }
}

const NotifierProviderFamily<AskScanTypeSelectionNotifier, QString>
    askScanTypeSelectionProvider({.name = "askScanTypeSelection", .autoDispose = true});

const ProviderFamily<std::optional<QStringList>, QString> effectiveAskTypesProvider(
    [](Ref& ref, const QString& slug) -> std::optional<QStringList> {
        const QStringList& chosen = ref.watch(askScanTypeSelectionProvider(slug)).state();
        if (chosen.isEmpty()) {
            return std::nullopt;
        }
        return chosen;
    },
    {.name = "effectiveAskTypes", .autoDispose = true});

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
        // first() needs a non-empty list, so both checks come before it.
        if (offered.hasValue() && !offered.value().isEmpty()) {
            return offered.value().first();
        }
        return std::nullopt;
    },
    {.name = "effectiveLlmModel", .autoDispose = true});

} // namespace ask
