/*
 * Turns a template being saved, or a change of its audiences, into the flat list of text pairs for
 * a form post. SaveTicketTemplateRequest::toFormFields writes the template-level keys, then hands
 * the same growing list to the helpers, which append under the prefix they are given. Steps reuse
 * the helpers for actors and custom fields with a longer prefix, so both levels have the same
 * nested layout. Incomplete custom fields and blank reasons are left out, not reported.
 */
#include "features/ticket_template/domain/entities/save_ticket_template_request.h"

namespace {

using Fields = TicketTemplateFormFields;

// An empty list writes nothing, not even the prefix. For the prefix steps[0][actors] the first
// actor yields steps[0][actors][0][source], then [ref_id] and [scope]; name and profile are not
// sent.
void writeActors(Fields& fields, const QString& prefix,
                 const QList<TicketTemplateActorSpec>& actors) {
    for (qsizetype k = 0; k < actors.size(); ++k) {
        const QString at = prefix + QLatin1Char('[') + QString::number(k) + QLatin1Char(']');
        const TicketTemplateActorSpec& actor = actors.at(k);
        fields.append({at + QStringLiteral("[source]"),
                       ticket_template_actor_api::sourceValue(actor.source)});
        fields.append({at + QStringLiteral("[ref_id]"), actor.refId});
        fields.append(
            {at + QStringLiteral("[scope]"), ticket_template_actor_api::scopeValue(actor.scope)});
    }
}

// Stored ids are never sent: every list numbers its written fields again from f_1.
void writeAttributes(Fields& fields, const QString& prefix,
                     const QList<TicketTemplateAttribute>& attributes) {
    // Counts the fields written, not those visited, so a skipped one leaves no gap. With a blank
    // text field followed by a filled dropdown, the dropdown becomes index 0 with the key f_1.
    int written = 0;
    for (const TicketTemplateAttribute& attribute : attributes) {
        QString label = attribute.label.trimmed();
        QString placeholder;
        QStringList options;
        if (attribute.kind == TicketTemplateAttributeKind::inputTextField) {
            if (label.isEmpty()) {
                continue;
            }
            placeholder = attribute.placeholder.trimmed();
        } else {
            for (const QString& entry : attribute.entries) {
                const QString option = entry.trimmed();
                if (!option.isEmpty()) {
                    options.append(option);
                }
            }
            if (options.isEmpty()) {
                continue;
            }
            if (label.isEmpty()) {
                label = TicketTemplateAttributeKindApi::defaultWrittenLabel(attribute.kind);
            }
        }
        const QString at = prefix + QLatin1Char('[') + QString::number(written) + QLatin1Char(']');
        // Raised between its two uses: the index in the brackets counts from 0, the key from 1.
        ++written;
        fields.append(
            {at + QStringLiteral("[key]"), QStringLiteral("f_") + QString::number(written)});
        fields.append({at + QStringLiteral("[label]"), label});
        fields.append({at + QStringLiteral("[type]"),
                       TicketTemplateAttributeKindApi::apiType(attribute.kind)});
        if (!placeholder.isEmpty()) {
            fields.append({at + QStringLiteral("[placeholder]"), placeholder});
        }
        for (qsizetype m = 0; m < options.size(); ++m) {
            fields.append(
                {at + QStringLiteral("[options][") + QString::number(m) + QLatin1Char(']'),
                 options.at(m)});
        }
    }
}

// Writes what it is given without filtering, so callers pass the filled reasons. The
// purchase-request key is written only when the flag is set; there is no key for false.
void writeReasons(Fields& fields, const QString& prefix,
                  const QList<TicketTemplateStepReason>& reasons) {
    for (qsizetype k = 0; k < reasons.size(); ++k) {
        const QString at = prefix + QLatin1Char('[') + QString::number(k) + QLatin1Char(']');
        fields.append({at + QStringLiteral("[label]"), reasons.at(k).label.trimmed()});
        if (reasons.at(k).purchaseRequest) {
            fields.append({at + QStringLiteral("[is_purchase_request]"), QStringLiteral("1")});
        }
    }
}

void writeStep(Fields& fields, qsizetype index, const TicketTemplateApprovalStep& step) {
    const QString at = QStringLiteral("steps[") + QString::number(index) + QLatin1Char(']');
    const QString number = QString::number(index + 1);
    fields.append({at + QStringLiteral("[step_no]"), number});
    fields.append({at + QStringLiteral("[name]"), QStringLiteral("Step ") + number});
    // An expense step sends its origin in place of actors and reasons, even if the step object
    // holds some. Custom fields and the task assignment below are written for both kinds of step.
    if (step.expenseOrigin) {
        fields.append({at + QStringLiteral("[origin]"), QStringLiteral("expense")});
    } else {
        writeActors(fields, at + QStringLiteral("[actors]"), step.actors);
        writeReasons(fields, at + QStringLiteral("[approve_options]"), step.filledApproveReasons());
        writeReasons(fields, at + QStringLiteral("[reject_options]"), step.filledRejectReasons());
    }
    if (step.attributeEnabled) {
        writeAttributes(fields, at + QStringLiteral("[fields]"), step.attributes);
    }
    if (step.taskAssign) {
        // Empty both when the task assignee is all and when a source is chosen without target ids;
        // either case is written as mode all with no assignee entries.
        const QList<TicketTemplateActorSpec> specs = step.taskAssigneeSpecs();
        fields.append({at + QStringLiteral("[task_assign]"), QStringLiteral("1")});
        fields.append({at + QStringLiteral("[task_assignee_mode]"),
                       specs.isEmpty() ? QStringLiteral("all") : QStringLiteral("selected")});
        writeActors(fields, at + QStringLiteral("[task_assignees]"), specs);
    }
}

bool isCodeCharacter(QChar c) {
    return (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ||
           (c >= QLatin1Char('0') && c <= QLatin1Char('9'));
}

} // namespace

// For example, IT help-desk (v2) is raised to IT HELP-DESK (V2), becomes IT_HELP_DESK_V2_ in the
// loop and ends as IT_HELP_DESK_V2. Letters outside A to Z count as separators, so a name wholly
// in Cyrillic gives TEMPLATE.
QString SaveTicketTemplateRequest::codeFromName(const QString& trimmedName) {
    const QString upper = trimmedName.toUpper();
    QString code;
    code.reserve(upper.size());
    bool inRun = false;
    for (const QChar c : upper) {
        if (isCodeCharacter(c)) {
            code.append(c);
            inRun = false;
        } else if (!inRun) {
            code.append(QLatin1Char('_'));
            inRun = true;
        }
    }
    qsizetype begin = 0;
    qsizetype end = code.size();
    while (begin < end && code.at(begin) == QLatin1Char('_')) {
        ++begin;
    }
    while (end > begin && code.at(end - 1) == QLatin1Char('_')) {
        --end;
    }
    code = code.mid(begin, end - begin);
    if (code.isEmpty()) {
        return QStringLiteral("TEMPLATE");
    }
    return code.left(maxCodeLength);
}

TicketTemplateFormFields SaveTicketTemplateRequest::toFormFields() const {
    Fields fields;
    const QString trimmed = name.trimmed();
    fields.append({QStringLiteral("name"), trimmed});
    fields.append({QStringLiteral("code"), codeFromName(trimmed)});
    fields.append({QStringLiteral("kind"), TicketTemplateKindDisplay::apiValue(kind)});
    fields.append({QStringLiteral("audiences[0][audience_type]"),
                   isExternal ? QStringLiteral("everyone") : QStringLiteral("company")});
    // Without a mode the key is left out altogether; the assignees below are written either way.
    if (assigneeMode) {
        fields.append({QStringLiteral("assignee_mode"),
                       ticket_template_assignee_mode_api::apiValue(*assigneeMode)});
    }
    writeActors(fields, QStringLiteral("assignees"), assignees);
    writeAttributes(fields, QStringLiteral("fields"), attributes);
    for (qsizetype i = 0; i < steps.size(); ++i) {
        writeStep(fields, i, steps.at(i));
    }
    return fields;
}

// One running index spans the targets and the kept entries. Two member ids and one kept external
// entry without an id give audiences[0] and audiences[1] with type user and an audience_id, then
// audiences[2] with type external and no id. An audience whose id list is empty adds nothing, and
// duplicates are not merged.
TicketTemplateFormFields UpdateTemplateAudiencesRequest::toFormFields() const {
    QList<TicketTemplateAudienceRef> refs;
    for (const auto& [audience, ids] : audienceTargets) {
        for (const QString& id : ids) {
            refs.append({audience, id, {}});
        }
    }
    refs.append(keptAudiences);
    Fields fields;
    for (qsizetype i = 0; i < refs.size(); ++i) {
        const QString at = QStringLiteral("audiences[") + QString::number(i) + QLatin1Char(']');
        fields.append({at + QStringLiteral("[audience_type]"),
                       TicketTemplateAudienceApi::apiValue(refs.at(i).audience)});
        if (refs.at(i).targetId) {
            fields.append({at + QStringLiteral("[audience_id]"), *refs.at(i).targetId});
        }
    }
    return fields;
}
