/*
 * Reads one form field object into its domain record through the strict JSON readers, so a key of
 * the wrong type stops the read instead of yielding a half-filled field.
 */
#include "features/request_ticket/data/models/request_ticket_field_model.h"

#include "core/types/json_fields.h"

RequestTicketField RequestTicketFieldModel::toEntity() const {
    RequestTicketField field;
    field.id = json_fields::strictText(json_, QStringLiteral("id"), QString());
    field.key = json_fields::strictText(json_, QStringLiteral("key"), QString());
    field.label = json_fields::strictText(json_, QStringLiteral("label"), QString());
    field.type = RequestTicketFieldTypeApi::fromApiValue(
        json_fields::strictText(json_, QStringLiteral("type")));
    field.isRequired =
        json_fields::strictBool(json_, QStringLiteral("is_required")).value_or(false);
    // The reader gives a 64-bit number, narrowed to the record's int; without the key the field
    // sorts as 0.
    field.sortOrder = static_cast<int>(
        json_fields::strictTruncatedInt(json_, QStringLiteral("sort_order")).value_or(0));
    // Without the key the record keeps its own default options.
    if (const std::optional<QJsonArray> options =
            json_fields::strictArray(json_, QStringLiteral("options"))) {
        field.options = json_fields::lenientTextArray(*options);
    }
    return field;
}
