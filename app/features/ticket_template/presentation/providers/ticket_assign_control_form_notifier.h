#pragma once

#include "features/ticket_template/presentation/assign_control/ticket_assign_control_state.h"
#include "framework/state/notifier.h"

#include <QCoroTask>
#include <QString>

// The "Template For" form of one template, made from its detail: a new detail value starts
// the form again from the server's audiences.
class TicketAssignControlFormNotifier : public Notifier<TicketAssignControlFormState> {
public:
    static constexpr char logName[] = "TicketAssignControlFormNotifier";

    explicit TicketAssignControlFormNotifier(QString templateId);

    void toggleAudience(TicketTemplateAudience kind);
    // Only for a ticked kind; the order is kept.
    void setAudienceTargets(TicketTemplateAudience kind, const QStringList& ids);
    void clearError();
    // True exactly when the server accepted the audiences. Sends nothing when the form may
    // not be saved, has no change or is saving.
    QCoro::Task<bool> save();

protected:
    TicketAssignControlFormState build(Ref& ref) override;

private:
    QString templateId_;
};
