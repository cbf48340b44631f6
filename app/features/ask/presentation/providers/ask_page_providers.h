#pragma once

#include "framework/state/notifier.h"
#include "framework/state/notifier_provider.h"
#include "framework/state/provider.h"
#include "framework/state/provider_family.h"
#include "framework/state/value_notifier.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

namespace ask {

// The ask scan types chosen for one assistant conversation; empty means all types.
class AskScanTypeSelectionNotifier : public Notifier<QSet<QString>> {
public:
    AskScanTypeSelectionNotifier() = default;
    explicit AskScanTypeSelectionNotifier(const QString&) {}

    // "" is ignored, "all" clears the choice, any other key is switched on or off.
    void toggle(const QString& key);
    void selectAll();

protected:
    QSet<QString> build(Ref&) override { return {}; }
};

// Keyed by conversation slug; dropped when nothing watches it.
extern const NotifierProviderFamily<AskScanTypeSelectionNotifier, QString>
    askScanTypeSelectionProvider;
// None while every type counts, else the chosen keys (sorted, so a question's types do not
// depend on the order they were ticked in).
extern const ProviderFamily<std::optional<QStringList>, QString> effectiveAskTypesProvider;

// One ask scan type the server offers for the company assistant.
struct AskScanType {
    QString key;
    QString name;
    bool operator==(const AskScanType&) const = default;
};
// The types offered to the picker. The server's list is not read yet, so none are offered,
// the picker stays hidden and questions go without `ask_types`.
extern const Provider<QList<AskScanType>> askScanTypesProvider;

// The model the user picked for one AI provider key; dropped when nothing watches it.
extern const NotifierProviderFamily<ValueNotifier<std::optional<QString>>, QString>
    selectedLlmModelProvider;
// The picked model, else the first model offered for the provider once that list has
// loaded, else none.
extern const ProviderFamily<std::optional<QString>, QString> effectiveLlmModelProvider;

} // namespace ask
