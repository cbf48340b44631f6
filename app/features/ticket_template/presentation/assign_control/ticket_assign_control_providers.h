#pragma once

#include "features/member/domain/entities/company_member.h"
#include "features/ticket_template/domain/entities/ticket_template.h"
#include "features/ticket_template/domain/entities/ticket_template_step_candidates.h"
#include "features/ticket_template/presentation/assign_control/ticket_assign_control_state.h"
#include "features/ticket_template/presentation/providers/ticket_assign_control_form_notifier.h"
#include "features/ticket_template/presentation/providers/ticket_assign_control_notifier.h"
#include "features/ticket_template/presentation/providers/ticket_assign_control_templates_notifier.h"
#include "features/ticket_template/presentation/providers/ticket_template_actor_preview_notifier.h"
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

extern const NotifierProvider<TicketAssignControlNotifier> ticketAssignControlNotifierProvider;

extern const AsyncNotifierProvider<TicketAssignControlTemplatesNotifier>
    ticketAssignControlTemplatesProvider;

// The chosen template, else the first of a loaded, non-empty list, else none.
extern const Provider<std::optional<QString>> ticketAssignControlShownIdProvider;

// The templates whose names contain the trimmed, lower-cased query.
extern const Provider<AsyncValue<QList<TicketTemplate>>>
    ticketAssignControlVisibleTemplatesProvider;

// The company roster by member id (a later duplicate wins); empty until it loads.
extern const Provider<QHash<QString, CompanyMember>> assignControlMembersByIdProvider;

extern const NotifierProviderFamily<TicketAssignControlFormNotifier, QString>
    ticketAssignControlFormProvider;

extern const AsyncNotifierProviderFamily<TicketTemplateActorPreviewNotifier, QString>
    ticketTemplateActorPreviewProvider;

// A template's detail with its fields joined for the preview.
extern const ProviderFamily<AsyncValue<TicketTemplatePreviewData>, QString>
    ticketTemplatePreviewProvider;
