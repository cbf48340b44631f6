#pragma once

#include "features/ai_api/domain/entities/ai_behavior_option.h"
#include "features/ai_api/domain/entities/bot_behavior.h"
#include "features/ai_api/presentation/ai_providers_notifier.h"
#include "features/ai_api/presentation/api_disconnect_state.h"
#include "framework/state/async_notifier.h"
#include "framework/state/async_notifier_provider.h"
#include "framework/state/notifier_provider.h"
#include "framework/state/provider.h"
#include "framework/state/value_notifier.h"

#include <QList>
#include <QStringList>

#include <memory>
#include <optional>

class AiApiService;

// One client for the container's life. Needs the DEFAULT_URL build setting.
extern const Provider<std::shared_ptr<AiApiService>> aiApiServiceProvider;

// The company's active AI behaviours for pickers, loaded while something watches them. A
// failed load fails with an ApiMessageException carrying the failure's message.
class AiBehaviorOptionsNotifier : public AsyncNotifier<QList<AiBehaviorOption>> {
protected:
    QCoro::Task<QList<AiBehaviorOption>> build(Ref& ref) override;
};

extern const AsyncNotifierProvider<AiBehaviorOptionsNotifier> aiBehaviorOptionsProvider;

// The model names offered for one provider key, while a screen watches them.
class AiBehaviorModelsNotifier : public AsyncNotifier<QStringList> {
public:
    explicit AiBehaviorModelsNotifier(QString provider) : provider_(std::move(provider)) {}

protected:
    QCoro::Task<QStringList> build(Ref& ref) override;

private:
    QString provider_;
};

extern const AsyncNotifierProviderFamily<AiBehaviorModelsNotifier, QString>
    aiBehaviorModelsProvider;

// The assistant's behaviour with its active AI behaviour and provider quotas. A failed
// fetch is logged and gives none rather than an error.
class BotBehaviorResponseNotifier : public AsyncNotifier<std::optional<BotBehaviorResponse>> {
public:
    static constexpr char logName[] = "botBehaviorResponseProvider";

protected:
    QCoro::Task<std::optional<BotBehaviorResponse>> build(Ref& ref) override;
};

extern const AsyncNotifierProvider<BotBehaviorResponseNotifier> botBehaviorResponseProvider;

// The tone, working-style and gender choices of AI behaviours and the assistant, kept for
// the session. A failure or a reply without data gives no categories rather than an error.
class BotBehaviorOptionsNotifier : public AsyncNotifier<BotBehaviorOptionsResponse> {
public:
    static constexpr char logName[] = "botBehaviorOptionsProvider";

protected:
    QCoro::Task<BotBehaviorOptionsResponse> build(Ref& ref) override;
};

extern const AsyncNotifierProvider<BotBehaviorOptionsNotifier> botBehaviorOptionsProvider;
extern const Provider<AsyncValue<std::optional<BotBehavior>>> botBehaviorProvider;

// The current company's AI key mode ("company", "individual"; empty without a company or a
// mode). Read from the session itself: a company record with the same id but another mode
// compares equal and would not reach watchers of the current company.
extern const Provider<QString> aiKeyModeProvider;

// The provider list and its key state (see AiProvidersNotifier), kept for the session.
extern const NotifierProvider<AiProvidersNotifier> aiProvidersProvider;

// True while the configurations load (and until the first load ends).
class AiConfigsLoadingNotifier : public ValueNotifier<bool> {
protected:
    bool build(Ref&) override { return true; }
};
extern const NotifierProvider<AiConfigsLoadingNotifier> aiConfigsLoadingProvider;
// The message of the last failed load, cleared when a load starts.
extern const NotifierProvider<ValueNotifier<std::optional<QString>>> aiConfigsErrorProvider;
// The provider key whose key is being tested; one mark for all tests.
extern const NotifierProvider<ValueNotifier<std::optional<QString>>> aiApiLoadingProviderIdProvider;
// Set when a key was saved; the connect sheet resets it.
extern const NotifierProvider<ValueNotifier<bool>> apiKeySavedProvider;
// The provider tile open in the connect sheet; it outlives the sheet.
extern const NotifierProvider<ValueNotifier<std::optional<QString>>> expandedProviderIdProvider;

// Disconnecting the company's key or the member's own key. Each opening of the sheet starts
// fresh; a disconnect still running when the sheet goes keeps its notifier until the
// request and the reload after it have ended.
class ApiDisconnectNotifier : public Notifier<ApiDisconnectState> {
public:
    explicit ApiDisconnectNotifier(bool individual = false) : individual_(individual) {}

    QCoro::Task<bool> disconnect(QString id);
    void clearError();

protected:
    ApiDisconnectState build(Ref& ref) override;

private:
    bool individual_;
};

class ApiIndividualDisconnectNotifier : public ApiDisconnectNotifier {
public:
    ApiIndividualDisconnectNotifier() : ApiDisconnectNotifier(true) {}
};

extern const NotifierProvider<ApiDisconnectNotifier> apiDisconnectProvider;
extern const NotifierProvider<ApiIndividualDisconnectNotifier> apiIndividualDisconnectProvider;
