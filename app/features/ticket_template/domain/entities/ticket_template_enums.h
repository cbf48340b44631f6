#pragma once

#include <QString>

#include <optional>

class AppLocalizations;

// The enumerations of a request template. Declaration order matters where the screens
// list the values (kinds, audiences, field kinds, assignees).

enum class TicketTemplateKind { requestForm, supportTicket };

enum class TicketTemplateAudience { members, position, department, externalClient };

enum class TicketTemplateAssigneeMode { none, all, selected };

// The assignee choice as the form shows it.
enum class TicketTemplateAssignee { all, members, position, department };

enum class TicketTemplateActorSource { position, department, user };

enum class TicketTemplateActorScope { company, requesterDepartment };

enum class TicketTemplateAttributeKind { multipleChoice, inputTextField, checkBox, dropdown };

enum class TicketTemplateApproverMode { manual, expense };

enum class WorkRequestStepMode { decide, assign };

namespace TicketTemplateKindDisplay {
inline constexpr TicketTemplateKind values[] = {TicketTemplateKind::requestForm,
                                                TicketTemplateKind::supportTicket};
QString apiValue(TicketTemplateKind kind);
// "internal" and "support"; anything else, or nothing, is a request form.
TicketTemplateKind fromApiValue(const std::optional<QString>& value);
QString localizedTitle(TicketTemplateKind kind, const AppLocalizations& texts);
// The caption of a step's approver field.
QString localizedApproverLabel(TicketTemplateKind kind, const AppLocalizations& texts);
} // namespace TicketTemplateKindDisplay

namespace TicketTemplateAudienceApi {
inline constexpr TicketTemplateAudience values[] = {
    TicketTemplateAudience::members, TicketTemplateAudience::position,
    TicketTemplateAudience::department, TicketTemplateAudience::externalClient};
// The value written: "user", "position", "department", "external".
QString apiValue(TicketTemplateAudience audience);
// Also reads "everyone" as an external client; nothing for any other text.
std::optional<TicketTemplateAudience> fromApiValue(const QString& value);
} // namespace TicketTemplateAudienceApi

namespace TicketTemplateAudienceDisplay {
QString localizedTitle(TicketTemplateAudience audience, const AppLocalizations& texts);
QString localizedTargetLabel(TicketTemplateAudience audience, const AppLocalizations& texts);
} // namespace TicketTemplateAudienceDisplay

namespace ticket_template_assignee_mode_api {
QString apiValue(TicketTemplateAssigneeMode mode);
std::optional<TicketTemplateAssigneeMode> fromApiValue(const QString& value);
} // namespace ticket_template_assignee_mode_api

namespace ticket_template_assignee_source {
// `all` has no source.
std::optional<TicketTemplateActorSource> actorSource(TicketTemplateAssignee assignee);
// No source gives `all`.
TicketTemplateAssignee assigneeOf(std::optional<TicketTemplateActorSource> source);
} // namespace ticket_template_assignee_source

namespace ticket_template_actor_api {
QString sourceValue(TicketTemplateActorSource source);
std::optional<TicketTemplateActorSource> sourceFromValue(const QString& value);
QString scopeValue(TicketTemplateActorScope scope);
// "requester_department"; anything else is company-wide.
TicketTemplateActorScope scopeFromValue(const QString& value);
} // namespace ticket_template_actor_api

namespace TicketTemplateAttributeKindApi {
inline constexpr TicketTemplateAttributeKind values[] = {
    TicketTemplateAttributeKind::multipleChoice, TicketTemplateAttributeKind::inputTextField,
    TicketTemplateAttributeKind::checkBox, TicketTemplateAttributeKind::dropdown};
// "radio", "text", "checkbox", "select".
QString apiType(TicketTemplateAttributeKind kind);
std::optional<TicketTemplateAttributeKind> fromApiType(const QString& type);
// The label a choice field is written with when it has none; differs from the title
// for the check box ("Checkbox" against "Check box"). Empty for the text kind.
QString defaultWrittenLabel(TicketTemplateAttributeKind kind);
} // namespace TicketTemplateAttributeKindApi

namespace TicketTemplateAttributeKindDisplay {
QString localizedTitle(TicketTemplateAttributeKind kind, const AppLocalizations& texts);
QString localizedAddLabel(TicketTemplateAttributeKind kind, const AppLocalizations& texts);
} // namespace TicketTemplateAttributeKindDisplay

namespace ticket_template_approver_mode_api {
// "expense"; anything else, nothing included, is manual.
TicketTemplateApproverMode fromApiValue(const std::optional<QString>& value);
} // namespace ticket_template_approver_mode_api

namespace work_request_step_mode_api {
// "assign"; anything else decides.
WorkRequestStepMode fromApiValue(const std::optional<QString>& value);
} // namespace work_request_step_mode_api
