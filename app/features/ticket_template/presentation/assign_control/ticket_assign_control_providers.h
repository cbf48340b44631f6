#pragma once

#include "features/member/domain/entities/company_member.h"
#include "features/ticket_template/domain/entities/ticket_template.h"
#include "features/ticket_template/domain/entities/ticket_template_step_candidates.h"
#include "features/ticket_template/presentation/assign_control/ticket_assign_control_state.h"
#include "framework/state/async_notifier.h"
#include "framework/state/async_notifier_provider.h"
#include "framework/state/notifier.h"
#include "framework/state/notifier_provider.h"
#include "framework/state/provider.h"
#include "framework/state/provider_family.h"

#include <QCoroTask>
#include <QHash>
#include <QList>
#include <QString>

#include <optional>

// The section's selection and search; none of these operations fails.
class TicketAssignControlNotifier : public Notifier<TicketAssignControlState> {
public:
    void select(const QString& id);
    void clearSelection();
    // Untrimmed, as typed.
    void setQuery(const QString& query);
    // Closing the search empties the query.
    void toggleSearch();

protected:
    TicketAssignControlState build(Ref& ref) override;
};
extern const NotifierProvider<TicketAssignControlNotifier> ticketAssignControlNotifierProvider;

// Every template (tab "all", no filter); a failure fails with an ApiMessageException.
class TicketAssignControlTemplatesNotifier : public AsyncNotifier<QList<TicketTemplate>> {
protected:
    QCoro::Task<QList<TicketTemplate>> build(Ref& ref) override;
};
extern const AsyncNotifierProvider<TicketAssignControlTemplatesNotifier>
    ticketAssignControlTemplatesProvider;

// The chosen template, else the first of a loaded, non-empty list, else none.
extern const Provider<std::optional<QString>> ticketAssignControlShownIdProvider;

// The templates whose names contain the trimmed, lower-cased query.
extern const Provider<AsyncValue<QList<TicketTemplate>>>
    ticketAssignControlVisibleTemplatesProvider;

// The company roster by member id (a later duplicate wins); empty until it loads.
extern const Provider<QHash<QString, CompanyMember>> assignControlMembersByIdProvider;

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
extern const NotifierProviderFamily<TicketAssignControlFormNotifier, QString>
    ticketAssignControlFormProvider;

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
extern const AsyncNotifierProviderFamily<TicketTemplateActorPreviewNotifier, QString>
    ticketTemplateActorPreviewProvider;

// A template's detail with its fields joined for the preview.
extern const ProviderFamily<AsyncValue<TicketTemplatePreviewData>, QString>
    ticketTemplatePreviewProvider;
