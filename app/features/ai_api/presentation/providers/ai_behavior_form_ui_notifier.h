#pragma once

#include "features/ai_api/domain/entities/ai_behavior.h"
#include "features/ai_api/domain/entities/ai_behavior_provider_payload.h"
#include "features/ai_api/domain/entities/quota_option.h"
#include "framework/state/notifier.h"
#include "framework/state/notifier_provider.h"

#include <QHash>
#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

enum class AiBehaviorFormStep { identity, aiBrain };

// The editable state of one open behaviour form, replaced whole on every change.
struct AiBehaviorFormUiState {
    AiBehaviorFormStep currentStep = AiBehaviorFormStep::identity;
    QString name;
    // The instruction text.
    QString description;
    std::optional<QString> tone;
    std::optional<QString> workingStyle;
    // The key of the chosen QuotaOption.
    std::optional<QString> usageLimit;
    // The provider whose models are shown.
    std::optional<QString> provider;
    std::optional<QString> modelKey;
    // The model chosen for each provider worked with, in first-insertion order.
    QList<AiBehaviorProviderPayload> rememberedProviders;
    // A missing key means active.
    QHash<QString, bool> enabledProviders;
    // The state as seeded from the loaded behaviour (edit mode only).
    std::shared_ptr<const AiBehaviorFormUiState> baseline;

    const AiBehaviorProviderPayload* remembered(const QString& provider) const;
    bool isProviderEnabled(const QString& provider) const;
    bool canAdvanceFromIdentity() const;
    bool canSubmit() const { return canAdvanceFromIdentity(); }
    bool hasChanges() const;

    bool operator==(const AiBehaviorFormUiState& other) const;
};

// The operations of one form. Keyed by the identity of the edited behaviour object (0 when
// creating), so each open sheet owns its notifier and a new create form starts empty.
class AiBehaviorFormUiNotifier : public Notifier<AiBehaviorFormUiState> {
public:
    explicit AiBehaviorFormUiNotifier(quintptr) {}

    void setName(const QString& name);
    void setDescription(const QString& description);
    void setTone(const QString& tone);
    void setWorkingStyle(const QString& workingStyle);
    void setUsageLimit(const QString& key);
    void goToIdentity();
    void goToAiBrain();
    void setProvider(const QString& provider);
    void setModel(const QString& model);
    void setProviderEnabled(const QString& provider, bool enabled);
    // Fills the form from a loaded behaviour; only the first call does anything.
    void seedFromDetail(const AiBehavior& detail, const QList<QuotaOption>& quotaOptions);

    bool isSeeded() const { return seeded_; }

protected:
    AiBehaviorFormUiState build(Ref&) override { return {}; }

private:
    std::optional<qint64> currentStepOneQuotaValue();
    void update(const std::function<void(AiBehaviorFormUiState&)>& change);

    bool seeded_ = false;
};

extern const NotifierProviderFamily<AiBehaviorFormUiNotifier, quintptr> aiBehaviorFormUiProvider;

// The key of a form: the edited behaviour object, or 0 when creating.
inline quintptr aiBehaviorFormKey(const AiBehavior* initial) {
    return reinterpret_cast<quintptr>(initial);
}
