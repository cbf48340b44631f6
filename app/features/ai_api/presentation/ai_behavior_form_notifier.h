#pragma once

#include "features/ai_api/domain/entities/ai_behavior.h"
#include "features/ai_api/domain/entities/ai_behavior_provider_payload.h"
#include "features/ai_api/domain/entities/quota_option.h"
#include "features/ai_api/presentation/providers/ai_behavior_form_ui_notifier.h"
#include "framework/state/notifier.h"
#include "framework/state/notifier_provider.h"

#include <QCoroTask>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class ProviderContainer;

struct AiBehaviorFormState {
    bool isLoading = false;
    std::optional<QString> error;

    bool operator==(const AiBehaviorFormState&) const = default;
};

// Creates or updates a behaviour and puts the result into the active list.
class AiBehaviorFormNotifier : public Notifier<AiBehaviorFormState> {
public:
    // `id` none creates. Gives the saved behaviour, or none on failure and while a save runs.
    QCoro::Task<std::optional<AiBehavior>> submit(std::optional<QString> id,
                                                  std::optional<QString> instruction, QString name,
                                                  QList<AiBehaviorProviderPayload> providers,
                                                  std::optional<qint64> quota, QStringList tone,
                                                  std::optional<QString> workingStyle);
    void clearError();

protected:
    AiBehaviorFormState build(Ref&) override { return {}; }
};

extern const NotifierProvider<AiBehaviorFormNotifier> aiBehaviorFormProvider;

// The submit path the form's footers share.
namespace ai_behavior_form_submit {

// The value of the option `key` among the loaded quota options.
std::optional<qint64> resolveQuotaValue(ProviderContainer& container,
                                        const std::optional<QString>& key);
// Every provider given a model, each with the behaviour's one quota and its own active flag.
QList<AiBehaviorProviderPayload> buildProvidersPayload(ProviderContainer& container,
                                                       const AiBehaviorFormUiState& state);
// Submits the form; runs `close` when a behaviour came back.
QCoro::Task<void> submitAiBehavior(ProviderContainer& container, std::optional<AiBehavior> editing,
                                   std::function<void()> close, AiBehaviorFormUiState state);

} // namespace ai_behavior_form_submit
