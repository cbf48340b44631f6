#pragma once

#include "features/ai_api/domain/entities/ai_provider.h"
#include "framework/state/notifier.h"

#include <QCoroTask>
#include <QList>

// The providers of the catalogue with their key state for the company or the member: the
// eight defaults in their order, then the server's other configurations. Keys stay in
// memory only, for as long as the session's container lives.
class AiProvidersNotifier : public Notifier<QList<AiProvider>> {
public:
    static constexpr char logName[] = "AiProvidersNotifier";

    // Loads the server's configurations; a failure keeps the list and publishes its message.
    QCoro::Task<void> loadConfigs();
    // Tests and stores a company key (the member's own with the individual variant) and
    // patches that provider's entry; feedback goes to the app's navigator. Nothing while that
    // provider's key is being tested.
    QCoro::Task<void> testAndSaveApiKey(QString provider, QString apiKey);
    QCoro::Task<void> testAndSaveIndividualApiKey(QString provider, QString apiKey);

    // A repeated key keeps its first place and takes the later record; keys the defaults
    // lack are appended in arrival order.
    static QList<AiProvider> mergeWithDefaults(const QList<AiProvider>& configs);

protected:
    QList<AiProvider> build(Ref& ref) override;

private:
    QCoro::Task<void> testAndSave(QString provider, QString apiKey, bool individual);
    void showError(const QString& message);
    void showSuccessDialog(const QString& message);
};
