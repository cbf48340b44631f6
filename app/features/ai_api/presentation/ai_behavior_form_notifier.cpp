/*
 * Holds the state of the behaviour form and saves it. The UI notifier keeps the fields and a
 * remembered model for each provider; seedFromDetail fills them once from a loaded behaviour and
 * stores a baseline for hasChanges. On save, submitAiBehavior turns the form into request values,
 * buildProvidersPayload gives each remembered provider the current quota, and
 * AiBehaviorFormNotifier sends one create or update and then patches the active list. The usage
 * limit is held as an option key and becomes a number through the loaded quota options, so these
 * have to be loaded before a save or a change of model.
 */
#include "features/ai_api/presentation/ai_behavior_form_notifier.h"

#include "features/ai_api/data/datasources/ai_api_service.h"
#include "features/ai_api/presentation/ai_api_providers.h"
#include "features/ai_api/presentation/ai_behavior_providers.h"
#include "framework/state/keep_alive_link.h"
#include "framework/state/provider_container.h"

#include <QSet>

#include <algorithm>

namespace {

// Stores `payload` under its provider: in place of an earlier entry, else appended.
void rememberPayload(QList<AiBehaviorProviderPayload>& remembered,
                     const AiBehaviorProviderPayload& payload) {
    for (AiBehaviorProviderPayload& entry : remembered) {
        if (entry.provider == payload.provider) {
            entry = payload;
            return;
        }
    }
    remembered.append(payload);
}

// Compares without regard to order: [A, B] equals [B, A]. The size test catches an entry that is
// only in `b`, but just as long as no provider occurs twice in a list, which rememberPayload
// ensures.
bool samePayloads(const QList<AiBehaviorProviderPayload>& a,
                  const QList<AiBehaviorProviderPayload>& b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (const AiBehaviorProviderPayload& entry : a) {
        const auto match = std::find_if(b.cbegin(), b.cend(), [&entry](const auto& other) {
            return other.provider == entry.provider;
        });
        // `enabled` is compared beside ==, so a differing flag counts whatever == itself covers.
        if (match == b.cend() || !(*match == entry) || match->enabled != entry.enabled) {
            return false;
        }
    }
    return true;
}

} // namespace

// The pointer leads into `rememberedProviders` and is void once that list changes, so use it
// before adding an entry. Null means that no model is remembered for the provider.
const AiBehaviorProviderPayload*
AiBehaviorFormUiState::remembered(const QString& providerKey) const {
    for (const AiBehaviorProviderPayload& entry : rememberedProviders) {
        if (entry.provider == providerKey) {
            return &entry;
        }
    }
    return nullptr;
}

// A provider without an entry counts as enabled, so the map needs to hold only what was seeded or
// switched.
bool AiBehaviorFormUiState::isProviderEnabled(const QString& providerKey) const {
    return enabledProviders.value(providerKey, true);
}

// Blank text does not count: a name of three spaces trims to nothing and holds the form back.
// Usage limit and provider are not asked for at this step.
bool AiBehaviorFormUiState::canAdvanceFromIdentity() const {
    return !name.trimmed().isEmpty() && tone && workingStyle && !description.trimmed().isEmpty();
}

// Without a baseline, as in a form that was never seeded, there is nothing to compare and the
// answer is false. Spaces around name and description are ignored, so "Ann " against "Ann" is no
// change, and neither is a move to another step.
bool AiBehaviorFormUiState::hasChanges() const {
    if (!baseline) {
        return false;
    }
    const AiBehaviorFormUiState& base = *baseline;
    if (name.trimmed() != base.name.trimmed() ||
        description.trimmed() != base.description.trimmed() || tone != base.tone ||
        workingStyle != base.workingStyle || usageLimit != base.usageLimit ||
        provider != base.provider || modelKey != base.modelKey ||
        !samePayloads(rememberedProviders, base.rememberedProviders)) {
        return true;
    }
    // Flags are compared through isProviderEnabled, so a missing entry equals an explicit true.
    // Only providers with a remembered model are looked at: switching one without a model is no
    // change, as it would not be sent.
    QSet<QString> keys;
    for (const AiBehaviorProviderPayload& entry : rememberedProviders) {
        keys.insert(entry.provider);
    }
    for (const AiBehaviorProviderPayload& entry : base.rememberedProviders) {
        keys.insert(entry.provider);
    }
    for (const QString& key : keys) {
        if (isProviderEnabled(key) != base.isProviderEnabled(key)) {
            return true;
        }
    }
    return false;
}

// Stricter than hasChanges: text is compared untrimmed and the flag maps entry by entry, so a
// typed space makes a different state.
bool AiBehaviorFormUiState::operator==(const AiBehaviorFormUiState& other) const {
    // The pointer test also covers two absent baselines. Comparing by content calls this operator
    // again, and that ends after one level because seedFromDetail stores a baseline that has none
    // itself.
    const bool sameBaseline =
        baseline == other.baseline || (baseline && other.baseline && *baseline == *other.baseline);
    return currentStep == other.currentStep && name == other.name &&
           description == other.description && tone == other.tone &&
           workingStyle == other.workingStyle && usageLimit == other.usageLimit &&
           provider == other.provider && modelKey == other.modelKey &&
           samePayloads(rememberedProviders, other.rememberedProviders) &&
           rememberedProviders.size() == other.rememberedProviders.size() &&
           enabledProviders == other.enabledProviders && sameBaseline;
}

// Changes a copy and sets it once, so watchers see fields that belong together, such as provider
// and model, change in one step.
void AiBehaviorFormUiNotifier::update(const std::function<void(AiBehaviorFormUiState&)>& change) {
    AiBehaviorFormUiState next = state();
    change(next);
    setState(std::move(next));
}

// None also while the quota options are not loaded, which the caller cannot tell from an unlimited
// option.
std::optional<qint64> AiBehaviorFormUiNotifier::currentStepOneQuotaValue() {
    return QuotaOptionListLookup::quotaFor(loadedQuotaOptions(ref().container()),
                                           state().usageLimit);
}

// Stored as typed; hasChanges and submitAiBehavior trim when they read it.
void AiBehaviorFormUiNotifier::setName(const QString& name) {
    update([&name](AiBehaviorFormUiState& s) { s.name = name; });
}

void AiBehaviorFormUiNotifier::setDescription(const QString& description) {
    update([&description](AiBehaviorFormUiState& s) { s.description = description; });
}

void AiBehaviorFormUiNotifier::setTone(const QString& tone) {
    update([&tone](AiBehaviorFormUiState& s) { s.tone = tone; });
}

void AiBehaviorFormUiNotifier::setWorkingStyle(const QString& workingStyle) {
    update([&workingStyle](AiBehaviorFormUiState& s) { s.workingStyle = workingStyle; });
}

// Keeps the option's key, not its number. buildProvidersPayload looks the number up at save time,
// so a later change of limit reaches providers picked earlier.
void AiBehaviorFormUiNotifier::setUsageLimit(const QString& key) {
    update([&key](AiBehaviorFormUiState& s) { s.usageLimit = key; });
}

void AiBehaviorFormUiNotifier::goToIdentity() {
    update([](AiBehaviorFormUiState& s) { s.currentStep = AiBehaviorFormStep::identity; });
}

// Moves without testing canAdvanceFromIdentity, so that test rests with the caller.
void AiBehaviorFormUiNotifier::goToAiBrain() {
    update([](AiBehaviorFormUiState& s) { s.currentStep = AiBehaviorFormStep::aiBrain; });
}

// Stores the model of the provider being left and brings back the one last used with the new
// provider. With A and model m1 chosen, going to B stores A with m1 and clears the model, since B
// has none; going back to A restores m1. Choosing A again while on A stores and restores the same
// model.
void AiBehaviorFormUiNotifier::setProvider(const QString& provider) {
    const std::optional<qint64> quota = currentStepOneQuotaValue();
    update([&provider, quota](AiBehaviorFormUiState& s) {
        if (s.provider && s.modelKey) {
            rememberPayload(s.rememberedProviders, {*s.provider, *s.modelKey, quota, true});
        }
        // Looked up after rememberPayload, because an append can move the entries. `s.provider` is
        // set last, as the step above still needs the old one.
        const AiBehaviorProviderPayload* restored = s.remembered(provider);
        s.modelKey = restored ? std::optional<QString>(restored->model) : std::nullopt;
        s.provider = provider;
    });
}

void AiBehaviorFormUiNotifier::setModel(const QString& model) {
    const std::optional<qint64> quota = currentStepOneQuotaValue();
    update([&model, quota](AiBehaviorFormUiState& s) {
        // Remembered at once, so the choice survives a change of provider. Without a provider
        // there is no key to store it under, and only `modelKey` is set.
        if (s.provider) {
            rememberPayload(s.rememberedProviders, {*s.provider, model, quota, true});
        }
        s.modelKey = model;
    });
}

// Touches only the flag map. The `enabled` in remembered entries stays true throughout, and
// buildProvidersPayload replaces it with this flag.
void AiBehaviorFormUiNotifier::setProviderEnabled(const QString& provider, bool enabled) {
    update([&provider, enabled](AiBehaviorFormUiState& s) {
        s.enabledProviders.insert(provider, enabled);
    });
}

// Runs once per notifier: later calls return at once, so a detail fetched again does not overwrite
// what the user typed. Pass the loaded `quotaOptions`, since a second call with a fuller list has
// no effect.
void AiBehaviorFormUiNotifier::seedFromDetail(const AiBehavior& detail,
                                              const QList<QuotaOption>& quotaOptions) {
    if (seeded_) {
        return;
    }
    seeded_ = true;
    const QList<AiBehaviorProviderDetail> entries =
        detail.providers.value_or(QList<AiBehaviorProviderDetail>{});
    // The first entry that can be attached, else the first of all. With A not attachable but B and
    // C attachable the form opens on B; with none attachable it opens on A.
    std::optional<AiBehaviorProviderDetail> preferred;
    for (const AiBehaviorProviderDetail& entry : entries) {
        if (entry.canAttach) {
            preferred = entry;
            break;
        }
    }
    if (!preferred && !entries.isEmpty()) {
        preferred = entries.first();
    }
    // Every remembered entry carries the preferred entry's quota, as the behaviour has one.
    const std::optional<qint64> quota = preferred ? preferred->quota : std::nullopt;
    AiBehaviorFormUiState next = state();
    next.rememberedProviders.clear();
    next.enabledProviders.clear();
    for (const AiBehaviorProviderDetail& entry : entries) {
        // An entry that lacks its provider or model cannot form a payload, so it is left out of
        // the remembered list.
        if (entry.provider.isEmpty() || entry.model.isEmpty()) {
            continue;
        }
        rememberPayload(next.rememberedProviders, {entry.provider, entry.model, quota, true});
        next.enabledProviders.insert(entry.provider, entry.enabled);
    }
    next.name = detail.name;
    next.description = detail.instruction;
    // The form holds a single tone, so only the first is taken. A missing or empty list leaves the
    // tone as it was.
    if (detail.tone && !detail.tone->isEmpty()) {
        next.tone = detail.tone->first();
    }
    if (detail.workingStyle) {
        next.workingStyle = detail.workingStyle;
    }
    if (preferred) {
        next.provider = preferred->provider;
        next.modelKey = preferred->model;
        // Finds the key by its value. An absent quota equals an option without a value, so with
        // options a = 100 and b unlimited, no quota selects b. If nothing matches, `usageLimit`
        // stays as it was.
        for (const QuotaOption& option : quotaOptions) {
            if (option.value == quota) {
                next.usageLimit = option.key;
                break;
            }
        }
    } else {
        next.modelKey.reset();
    }
    // Cleared before the copy, so the baseline does not carry an older one along. State and
    // baseline are equal at this point, and hasChanges is false until the first edit.
    next.baseline.reset();
    next.baseline = std::make_shared<const AiBehaviorFormUiState>(next);
    setState(std::move(next));
}

const NotifierProviderFamily<AiBehaviorFormUiNotifier, quintptr>
    aiBehaviorFormUiProvider({.name = "aiBehaviorFormUi", .autoDispose = true});

// The arguments are taken by value, since the caller's objects may be gone once the coroutine
// suspends.
QCoro::Task<std::optional<AiBehavior>>
AiBehaviorFormNotifier::submit(std::optional<QString> id, std::optional<QString> instruction,
                               QString name, QList<AiBehaviorProviderPayload> providers,
                               std::optional<qint64> quota, QStringList tone,
                               std::optional<QString> workingStyle) {
    // One save at a time: a second would create the behaviour twice.
    if (state().isLoading) {
        co_return std::nullopt;
    }
    // Held until the list is patched, even when the sheet goes meanwhile.
    KeepAliveLink hold = ref().keepAlive();
    const LifetimeToken alive = guard();
    // Set before the first await, so a second tap during the request meets the check above.
    setState({true, std::nullopt});
    ProviderContainer& container = ref().container();
    const std::shared_ptr<AiApiService> service = ref().read(aiApiServiceProvider);
    AiBehaviorBody body{name, instruction, tone, workingStyle, quota, providers};
    QCoro::Task<Result<AiBehavior>> request =
        id ? service->updateAiBehavior(*id, body) : service->createAiBehavior(body);
    const Result<AiBehavior> result = co_await request;
    if (!alive) {
        co_return std::nullopt;
    }
    if (const auto* success = result.success()) {
        const AiBehavior saved = success->data;
        // Asked first because a read would create a list that nobody has opened; one opened later
        // gets the behaviour from its own fetch.
        if (container.exists(aiBehaviorsProvider(AiBehaviorStatus::active))) {
            AiBehaviorsNotifier& list =
                container.read(aiBehaviorsProvider(AiBehaviorStatus::active));
            // An edited behaviour keeps its place in the list, a new one goes to the front.
            if (id) {
                list.replaceLocally(saved);
            } else {
                list.addLocally(saved);
            }
        }
        setState({false, std::nullopt});
        co_return saved;
    }
    setState({false, result.failure()->message});
    co_return std::nullopt;
}

// Keeps `isLoading`, so dismissing an error during a save does not let a second one start.
void AiBehaviorFormNotifier::clearError() {
    setState({state().isLoading, std::nullopt});
}

const NotifierProvider<AiBehaviorFormNotifier> aiBehaviorFormProvider({.name = "aiBehaviorForm",
                                                                       .autoDispose = true});

namespace ai_behavior_form_submit {

std::optional<qint64> resolveQuotaValue(ProviderContainer& container,
                                        const std::optional<QString>& key) {
    return QuotaOptionListLookup::quotaFor(loadedQuotaOptions(container), key);
}

// The quota of a remembered entry is only what held when it was stored. If A was stored at 100 and
// the limit is now 500, A is sent with 500, like the rest.
QList<AiBehaviorProviderPayload> buildProvidersPayload(ProviderContainer& container,
                                                       const AiBehaviorFormUiState& state) {
    const std::optional<qint64> quota = resolveQuotaValue(container, state.usageLimit);
    QList<AiBehaviorProviderPayload> remembered = state.rememberedProviders;
    // The current choice is merged last, so it replaces an older model stored for the same
    // provider.
    if (state.provider && state.modelKey) {
        rememberPayload(remembered, {*state.provider, *state.modelKey, quota, true});
    }
    QList<AiBehaviorProviderPayload> payload;
    for (const AiBehaviorProviderPayload& entry : remembered) {
        payload.append(
            {entry.provider, entry.model, quota, state.isProviderEnabled(entry.provider)});
    }
    return payload;
}

QCoro::Task<void> submitAiBehavior(ProviderContainer& container, std::optional<AiBehavior> editing,
                                   std::function<void()> close, AiBehaviorFormUiState state) {
    const std::optional<qint64> quota = resolveQuotaValue(container, state.usageLimit);
    const std::optional<QString> id = editing ? std::optional<QString>(editing->id) : std::nullopt;
    const QString description = state.description.trimmed();
    // A blank description is sent as no instruction, not as an empty string.
    const std::optional<QString> instruction =
        description.isEmpty() ? std::nullopt : std::optional<QString>(description);
    const QStringList tone = state.tone ? QStringList{*state.tone} : QStringList{};
    QCoro::Task<std::optional<AiBehavior>> submitting =
        container.read(aiBehaviorFormProvider)
            .submit(id, instruction, state.name.trimmed(), buildProvidersPayload(container, state),
                    quota, tone, state.workingStyle);
    const std::optional<AiBehavior> saved = co_await submitting;
    // On failure the form stays open, with the message in the state of aiBehaviorFormProvider.
    // `close` may be an empty function, hence the test.
    if (saved && close) {
        close();
    }
}

} // namespace ai_behavior_form_submit
