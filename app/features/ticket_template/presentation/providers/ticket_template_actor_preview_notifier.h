#pragma once

#include "features/ticket_template/domain/entities/ticket_template_step_candidates.h"
#include "framework/state/async_notifier.h"

#include <QCoroTask>
#include <QList>
#include <QString>

// The approvers each step of a template would ask; a failure fails with an
// ApiMessageException.
class TicketTemplateActorPreviewNotifier
    : public AsyncNotifier<QList<TicketTemplateStepCandidates>> {
public:
    explicit TicketTemplateActorPreviewNotifier(QString templateId);

protected:
    QCoro::Task<QList<TicketTemplateStepCandidates>> build(Ref& ref) override;

private:
    QString templateId_;
};
