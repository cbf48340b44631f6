/*
 * Turns JSON replies into the feature's entities, reading leniently: missing ids and names become
 * empty, list items that are not objects are skipped, and amounts may arrive as numbers or as
 * text. The one reply refused outright is an approver table without a list, which throws. Readers
 * of whole replies take the rows out through `ApiEnvelope` and pass each one to the reader of a
 * single entry.
 */
#include "features/expense_approver/data/models/expense_approver_models.h"

#include "core/types/api_envelope.h"
#include "core/types/json_fields.h"
#include "features/expense_approver/domain/entities/expense_approver_enums.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <cmath>

namespace {

QList<ExpenseApproverOption> expenseOptionList(const QJsonValue& value) {
    QList<ExpenseApproverOption> options;
    // A missing field lands here too, so a card without subjects or departments still reads, with
    // empty lists.
    if (!value.isArray()) {
        return options;
    }
    for (const QJsonValue& item : value.toArray()) {
        if (item.isObject()) {
            options.append(expense_approver_models::optionFromJson(item.toObject()));
        }
    }
    return options;
}

// The text a value stands for when it is neither null nor a number.
QString expenseValueText(const QJsonValue& value) {
    switch (value.type()) {
    case QJsonValue::String:
        return value.toString();
    case QJsonValue::Bool:
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QJsonValue::Array:
        return QString::fromUtf8(QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact));
    case QJsonValue::Object:
        return QString::fromUtf8(QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact));
    // Null, undefined and numbers end here; `expenseAmountFromJson` has dealt with them before it
    // calls.
    default:
        return {};
    }
}

} // namespace

// Gives a whole amount, or nothing when the value cannot be read as one. The text "1500" gives
// 1500 by the integer route; "12.9" fails there, is read as a double and cut to 12, and "-12.9"
// gives -12. The text "abc", a boolean or an array gives nothing.
std::optional<qint64> expenseAmountFromJson(const QJsonValue& value) {
    if (value.isNull() || value.isUndefined()) {
        return std::nullopt;
    }
    if (value.isDouble()) {
        return ApiEnvelope::readInt(value);
    }
    const QString text = expenseValueText(value).trimmed();
    bool ok = false;
    // Tried before the double, which holds whole numbers exactly only up to 2^53; a longer amount
    // could lose its last digits.
    const qint64 whole = text.toLongLong(&ok);
    if (ok) {
        return whole;
    }
    const double number = text.toDouble(&ok);
    if (!ok || !std::isfinite(number) || number >= 9.2e18 || number <= -9.2e18) {
        return std::nullopt;
    }
    return static_cast<qint64>(std::trunc(number));
}

namespace expense_approver_models {

ExpenseApproverOption optionFromJson(const QJsonObject& json) {
    return {json_fields::lenientText(json, QLatin1String("id")).value_or(QString()),
            json_fields::lenientText(json, QLatin1String("name")).value_or(QString()),
            json_fields::lenientText(json, QLatin1String("email"))};
}

ExpenseApproverRow rowFromJson(const QJsonObject& json) {
    ExpenseApproverRow row;
    row.id = json_fields::lenientText(json, QLatin1String("id")).value_or(QString());
    row.subjectType = expense_enums::fromKey<ApproverSubjectType>(
        json_fields::lenientText(json, QLatin1String("subject_type")).value_or(QString()));
    row.subjects = expenseOptionList(json.value(QLatin1String("subjects")));
    row.departments = expenseOptionList(json.value(QLatin1String("departments")));
    // A missing or unreadable amount becomes 0 on a card, while the change log keeps it absent.
    row.amount = expenseAmountFromJson(json.value(QLatin1String("amount"))).value_or(0);
    row.sortOrder = ApiEnvelope::readInt(json.value(QLatin1String("sort_order"))).value_or(0);
    return row;
}

ExpenseApproverTable tableFromJson(const QJsonValue& body) {
    const std::optional<QJsonArray> rows = ApiEnvelope::listRows(body);
    // Only the absence of a list throws; a list with no items gives an empty table.
    if (!rows) {
        throw JsonShapeError("the expense approver list reply is not a list");
    }
    ExpenseApproverTable table;
    for (const QJsonValue& item : *rows) {
        if (item.isObject()) {
            table.rows.append(rowFromJson(item.toObject()));
        }
    }
    // The mode sits beside the rows in an object. A bare array has no place for it and leaves
    // `table.mode` at its default.
    if (body.isObject()) {
        table.mode = expense_enums::fromKey<ExpenseResolutionMode>(
            json_fields::lenientText(body.toObject(), QLatin1String("mode")).value_or(QString()));
    }
    return table;
}

QList<ExpenseApproverOption> optionsFromJson(const QJsonValue& body) {
    QList<ExpenseApproverOption> options;
    for (const QJsonValue& item : ApiEnvelope::rows(body)) {
        if (item.isObject()) {
            options.append(optionFromJson(item.toObject()));
        }
    }
    return options;
}

ExpensePendingImpact pendingImpactFromJson(const QJsonObject& json) {
    const QJsonValue value = json.value(QLatin1String("requires_confirmation"));
    // Only an explicit false lifts the confirmation. A missing field, null or the text "false"
    // counts as true.
    return {value.isBool() ? value.toBool() : true};
}

ExpenseChangeLogEntry changeLogEntryFromJson(const QJsonObject& json) {
    ExpenseChangeLogEntry entry;
    entry.id = json_fields::lenientText(json, QLatin1String("id")).value_or(QString());
    entry.subjectLabel =
        json_fields::lenientText(json, QLatin1String("subject_label")).value_or(QString());
    entry.previousAmount = expenseAmountFromJson(json.value(QLatin1String("previous_amount")));
    entry.updatedAmount = expenseAmountFromJson(json.value(QLatin1String("updated_amount")));
    const QJsonValue inFlight = json.value(QLatin1String("affects_in_flight"));
    // The opposite default to `requires_confirmation`: only an explicit true counts.
    entry.affectsInFlight = inFlight.isBool() && inFlight.toBool();
    const QDateTime created = QDateTime::fromString(
        json_fields::lenientText(json, QLatin1String("created_at")).value_or(QString()),
        Qt::ISODateWithMs);
    // A missing or unreadable time leaves `createdAt` as it was constructed. A valid one is turned
    // into local time: 10:00Z becomes 12:00 at UTC+2, while a text without an offset is already
    // taken as local.
    if (created.isValid()) {
        entry.createdAt = created.toLocalTime();
    }
    return entry;
}

PaginatedChangeLog changeLogFromJson(const QJsonValue& body) {
    PaginatedChangeLog log;
    for (const QJsonValue& item : ApiEnvelope::rows(body)) {
        if (item.isObject()) {
            log.entries.append(changeLogEntryFromJson(item.toObject()));
        }
    }
    return log;
}

} // namespace expense_approver_models
