#pragma once

#include "framework/state/async_notifier.h"

#include <QCoroTask>
#include <QString>
#include <QStringList>

// The model names offered for one provider key, while a screen watches them.
class AiBehaviorModelsNotifier : public AsyncNotifier<QStringList> {
public:
    explicit AiBehaviorModelsNotifier(QString provider) : provider_(std::move(provider)) {}

protected:
    QCoro::Task<QStringList> build(Ref& ref) override;

private:
    QString provider_;
};
