#pragma once

#include "features/knowledge/domain/entities/knowledge.h"

#include "framework/state/async_notifier.h"

#include <QCoroTask>
#include <QString>

// One entry for the detail views; a failure raises ApiMessageException with its message.
class KnowledgeDetailNotifier : public AsyncNotifier<Knowledge> {
public:
    explicit KnowledgeDetailNotifier(QString id) : id_(std::move(id)) {}

protected:
    QCoro::Task<Knowledge> build(Ref& ref) override;

private:
    QString id_;
};
