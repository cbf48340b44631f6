/*
 * Translates the template enums to and from the texts of the API, and to localized labels for
 * display. Audiences and attribute kinds are driven by two constant tables, which hold the API
 * text together with pointers to the label getters; the smaller enums use switches and
 * comparisons. Readers come in two sorts: some return nullopt for an unknown text, so that the
 * caller can tell, and others fall back to a default value. Texts are matched exactly, including
 * case.
 */
#include "features/ticket_template/domain/entities/ticket_template_enums.h"

#include "l10n/app_localizations.h"
#include "l10n/texts/ticket_template_texts.h"

namespace {

using TicketTemplateText = const QString& (TicketTemplateTexts::*)() const;

// One audience with its API text and the getters for its own title and for the label of its
// targets. The getters are stored as member pointers, since the text depends on the
// AppLocalizations given at call time.
struct TicketTemplateAudienceRow {
    TicketTemplateAudience audience;
    const char* written;
    TicketTemplateText title;
    TicketTemplateText target;
};

// The order must follow the values of TicketTemplateAudience, counted from 0: audienceRow uses the
// value as the index and does not compare the audience field. A row out of place would give
// another audience's texts, and a value without a row would index past the end.
constexpr TicketTemplateAudienceRow kTicketTemplateAudienceRows[] = {
    {TicketTemplateAudience::members, "user", &TicketTemplateTexts::ticket_template_persons,
     &TicketTemplateTexts::ticket_template_persons},
    {TicketTemplateAudience::position, "position", &TicketTemplateTexts::ticket_template_position,
     &TicketTemplateTexts::ticket_template_position},
    {TicketTemplateAudience::department, "department",
     &TicketTemplateTexts::ticket_template_department,
     &TicketTemplateTexts::ticket_template_department},
    {TicketTemplateAudience::externalClient, "external",
     &TicketTemplateTexts::ticket_template_external_client,
     &TicketTemplateTexts::ticket_template_clients},
};

const TicketTemplateAudienceRow& audienceRow(TicketTemplateAudience audience) {
    return kTicketTemplateAudienceRows[static_cast<int>(audience)];
}

// The type is the API text; writtenLabel is the unlocalized label a save sends when a choice field
// has none.
struct TicketTemplateAttributeKindRow {
    TicketTemplateAttributeKind kind;
    const char* type;
    const char* writtenLabel;
    TicketTemplateText title;
    TicketTemplateText addLabel;
};

// Indexed by the value of TicketTemplateAttributeKind, so the same order rule holds as for the
// audience rows. A save asks for the written label only for the choice kinds, since text fields
// without a label are skipped earlier.
constexpr TicketTemplateAttributeKindRow kTicketTemplateAttributeKindRows[] = {
    {TicketTemplateAttributeKind::multipleChoice, "radio", "Multiple Choice",
     &TicketTemplateTexts::ticket_template_multiple_choice,
     &TicketTemplateTexts::ticket_template_add_option},
    {TicketTemplateAttributeKind::inputTextField, "text", "",
     &TicketTemplateTexts::ticket_template_input_text_field,
     &TicketTemplateTexts::ticket_template_add_field},
    {TicketTemplateAttributeKind::checkBox, "checkbox", "Checkbox",
     &TicketTemplateTexts::ticket_template_check_box,
     &TicketTemplateTexts::ticket_template_add_option},
    {TicketTemplateAttributeKind::dropdown, "select", "Dropdown",
     &TicketTemplateTexts::ticket_template_dropdown,
     &TicketTemplateTexts::ticket_template_add_option},
};

const TicketTemplateAttributeKindRow& attributeKindRow(TicketTemplateAttributeKind kind) {
    return kTicketTemplateAttributeKindRows[static_cast<int>(kind)];
}

} // namespace

QString TicketTemplateKindDisplay::apiValue(TicketTemplateKind kind) {
    return kind == TicketTemplateKind::supportTicket ? QStringLiteral("support")
                                                     : QStringLiteral("internal");
}

// An empty optional compares unequal to any string, so a missing value gives requestForm, as does
// an unknown text.
TicketTemplateKind TicketTemplateKindDisplay::fromApiValue(const std::optional<QString>& value) {
    return value == QStringLiteral("support") ? TicketTemplateKind::supportTicket
                                              : TicketTemplateKind::requestForm;
}

QString TicketTemplateKindDisplay::localizedTitle(TicketTemplateKind kind,
                                                  const AppLocalizations& texts) {
    return kind == TicketTemplateKind::supportTicket
               ? texts.ticketTemplateTexts().ticket_template_support_ticket()
               : texts.ticketTemplateTexts().ticket_template_request_form();
}

QString TicketTemplateKindDisplay::localizedApproverLabel(TicketTemplateKind kind,
                                                          const AppLocalizations& texts) {
    return kind == TicketTemplateKind::supportTicket
               ? texts.ticketTemplateTexts().ticket_template_acceptable_persons()
               : texts.ticketTemplateTexts().ticket_template_approval_persons();
}

QString TicketTemplateAudienceApi::apiValue(TicketTemplateAudience audience) {
    return QString::fromLatin1(audienceRow(audience).written);
}

// The text everyone, which a save writes for an external template, is read as externalClient,
// although the table writes that audience as external. Both texts lead to the same value, so an
// entry read as everyone is written back by apiValue as external. The company text of a save that
// is not external has no audience here and gives nullopt.
std::optional<TicketTemplateAudience>
TicketTemplateAudienceApi::fromApiValue(const QString& value) {
    if (value == QStringLiteral("everyone")) {
        return TicketTemplateAudience::externalClient;
    }
    for (const TicketTemplateAudienceRow& row : kTicketTemplateAudienceRows) {
        if (value == QLatin1String(row.written)) {
            return row.audience;
        }
    }
    return std::nullopt;
}

QString TicketTemplateAudienceDisplay::localizedTitle(TicketTemplateAudience audience,
                                                      const AppLocalizations& texts) {
    // The outer parentheses are required: a call binds tighter than the .* operator, so without
    // them the member pointer itself would be called.
    return (texts.ticketTemplateTexts().*audienceRow(audience).title)();
}

QString TicketTemplateAudienceDisplay::localizedTargetLabel(TicketTemplateAudience audience,
                                                            const AppLocalizations& texts) {
    return (texts.ticketTemplateTexts().*audienceRow(audience).target)();
}

QString ticket_template_assignee_mode_api::apiValue(TicketTemplateAssigneeMode mode) {
    switch (mode) {
    case TicketTemplateAssigneeMode::none:
        return QStringLiteral("none");
    case TicketTemplateAssigneeMode::all:
        return QStringLiteral("all");
    case TicketTemplateAssigneeMode::selected:
        break;
    }
    return QStringLiteral("selected");
}

std::optional<TicketTemplateAssigneeMode>
ticket_template_assignee_mode_api::fromApiValue(const QString& value) {
    // Compares with apiValue instead of repeating the texts, so the two directions cannot drift
    // apart. A mode missing from this list could be written but not read back.
    for (const TicketTemplateAssigneeMode mode :
         {TicketTemplateAssigneeMode::none, TicketTemplateAssigneeMode::all,
          TicketTemplateAssigneeMode::selected}) {
        if (apiValue(mode) == value) {
            return mode;
        }
    }
    return std::nullopt;
}

// Here nullopt means no particular source, not an error; taskAssigneeSpecs turns it into an empty
// list.
std::optional<TicketTemplateActorSource>
ticket_template_assignee_source::actorSource(TicketTemplateAssignee assignee) {
    switch (assignee) {
    case TicketTemplateAssignee::all:
        return std::nullopt;
    case TicketTemplateAssignee::members:
        return TicketTemplateActorSource::user;
    case TicketTemplateAssignee::position:
        return TicketTemplateActorSource::position;
    case TicketTemplateAssignee::department:
        break;
    }
    return TicketTemplateActorSource::department;
}

// The inverse of actorSource: nullopt becomes all. TicketTemplateDetail::assignee relies on this
// when the mode is not selected or the list is empty.
TicketTemplateAssignee
ticket_template_assignee_source::assigneeOf(std::optional<TicketTemplateActorSource> source) {
    if (!source) {
        return TicketTemplateAssignee::all;
    }
    switch (*source) {
    case TicketTemplateActorSource::user:
        return TicketTemplateAssignee::members;
    case TicketTemplateActorSource::position:
        return TicketTemplateAssignee::position;
    case TicketTemplateActorSource::department:
        break;
    }
    return TicketTemplateAssignee::department;
}

QString ticket_template_actor_api::sourceValue(TicketTemplateActorSource source) {
    switch (source) {
    case TicketTemplateActorSource::position:
        return QStringLiteral("position");
    case TicketTemplateActorSource::department:
        return QStringLiteral("department");
    case TicketTemplateActorSource::user:
        break;
    }
    return QStringLiteral("user");
}

// An unknown source gives nullopt, unlike an unknown scope, which is read as company.
std::optional<TicketTemplateActorSource>
ticket_template_actor_api::sourceFromValue(const QString& value) {
    for (const TicketTemplateActorSource source :
         {TicketTemplateActorSource::position, TicketTemplateActorSource::department,
          TicketTemplateActorSource::user}) {
        if (sourceValue(source) == value) {
            return source;
        }
    }
    return std::nullopt;
}

QString ticket_template_actor_api::scopeValue(TicketTemplateActorScope scope) {
    return scope == TicketTemplateActorScope::requesterDepartment
               ? QStringLiteral("requester_department")
               : QStringLiteral("company");
}

TicketTemplateActorScope ticket_template_actor_api::scopeFromValue(const QString& value) {
    return value == QStringLiteral("requester_department")
               ? TicketTemplateActorScope::requesterDepartment
               : TicketTemplateActorScope::company;
}

QString TicketTemplateAttributeKindApi::apiType(TicketTemplateAttributeKind kind) {
    return QString::fromLatin1(attributeKindRow(kind).type);
}

std::optional<TicketTemplateAttributeKind>
TicketTemplateAttributeKindApi::fromApiType(const QString& type) {
    for (const TicketTemplateAttributeKindRow& row : kTicketTemplateAttributeKindRows) {
        if (type == QLatin1String(row.type)) {
            return row.kind;
        }
    }
    return std::nullopt;
}

// For the dropdown kind this gives Dropdown. It is data put into the saved template, not display
// text, so it does not depend on the user's language.
QString TicketTemplateAttributeKindApi::defaultWrittenLabel(TicketTemplateAttributeKind kind) {
    return QString::fromLatin1(attributeKindRow(kind).writtenLabel);
}

QString TicketTemplateAttributeKindDisplay::localizedTitle(TicketTemplateAttributeKind kind,
                                                           const AppLocalizations& texts) {
    return (texts.ticketTemplateTexts().*attributeKindRow(kind).title)();
}

QString TicketTemplateAttributeKindDisplay::localizedAddLabel(TicketTemplateAttributeKind kind,
                                                              const AppLocalizations& texts) {
    return (texts.ticketTemplateTexts().*attributeKindRow(kind).addLabel)();
}

TicketTemplateApproverMode
ticket_template_approver_mode_api::fromApiValue(const std::optional<QString>& value) {
    return value == QStringLiteral("expense") ? TicketTemplateApproverMode::expense
                                              : TicketTemplateApproverMode::manual;
}

// Any value but assign, including a missing one, is read as decide, so an unknown mode does not
// fail the read.
WorkRequestStepMode work_request_step_mode_api::fromApiValue(const std::optional<QString>& value) {
    return value == QStringLiteral("assign") ? WorkRequestStepMode::assign
                                             : WorkRequestStepMode::decide;
}
