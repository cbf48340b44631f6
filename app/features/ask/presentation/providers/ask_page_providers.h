#pragma once

#include "framework/state/notifier.h"
#include "framework/state/notifier_provider.h"
#include "framework/state/provider.h"
#include "framework/state/provider_family.h"
#include "framework/state/value_notifier.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace ask {

// The scan areas chosen for one assistant conversation, in the order they were ticked (a
// set: no value twice, never "all" or ""); empty means every area.
class AskScanTypeSelectionNotifier : public Notifier<QStringList> {
public:
    AskScanTypeSelectionNotifier() = default;
    explicit AskScanTypeSelectionNotifier(const QString&) {}

    // "" is ignored, "all" clears the choice, any other value is switched on or off.
    void toggle(const QString& value);
    void selectAll();

protected:
    QStringList build(Ref&) override { return {}; }
};

// Keyed by conversation slug; dropped when nothing watches it.
extern const NotifierProviderFamily<AskScanTypeSelectionNotifier, QString>
    askScanTypeSelectionProvider;
// None while every area counts, else the chosen values in the order they were ticked.
extern const ProviderFamily<std::optional<QStringList>, QString> effectiveAskTypesProvider;

// The model the user picked for one AI provider key; dropped when nothing watches it.
extern const NotifierProviderFamily<ValueNotifier<std::optional<QString>>, QString>
    selectedLlmModelProvider;
// The picked model, else the first model offered for the provider once that list has
// loaded, else none.
extern const ProviderFamily<std::optional<QString>, QString> effectiveLlmModelProvider;

} // namespace ask
