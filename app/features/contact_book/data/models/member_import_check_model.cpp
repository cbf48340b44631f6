#include "features/contact_book/data/models/member_import_check_model.h"

#include "core/types/json_fields.h"

#include <QJsonArray>

#include <cmath>

namespace {

std::optional<int> wholeNumber(const QJsonValue& value) {
    if (value.isDouble()) {
        return int(std::trunc(value.toDouble()));
    }
    if (value.isString()) {
        bool ok = false;
        const int parsed = value.toString().toInt(&ok);
        return ok ? std::optional<int>(parsed) : std::nullopt;
    }
    return std::nullopt;
}

// A text unchanged, a number as its decimal text, anything else the empty text.
QString memberText(const QJsonValue& value) {
    return json_fields::lenientTextOrNumber(value, json_fields::NumberText::shortest);
}

// The first of `keys` the object holds.
QJsonValue firstPresent(const QJsonObject& object, std::initializer_list<const char*> keys) {
    for (const char* key : keys) {
        const auto found = object.constFind(QLatin1String(key));
        if (found != object.constEnd()) {
            return *found;
        }
    }
    return QJsonValue(QJsonValue::Undefined);
}

std::optional<int> rowOf(const QJsonObject& entry) {
    return wholeNumber(firstPresent(entry, {"row", "row_number", "line"}));
}

void readErrors(const QJsonArray& entries, QList<MemberImportError>& errors) {
    for (const QJsonValue& item : entries) {
        if (item.isString()) {
            errors.append(MemberImportError{std::nullopt, std::nullopt, item.toString(), {}});
            continue;
        }
        if (!item.isObject()) {
            continue;
        }
        const QJsonObject entry = item.toObject();
        const std::optional<int> row = rowOf(entry);
        const QJsonValue rawValue = entry.value(QStringLiteral("value"));
        const std::optional<QString> value = json_fields::looseText(rawValue);
        const QJsonValue byField = entry.value(QStringLiteral("errors"));
        if (byField.isObject()) {
            const QJsonObject fields = byField.toObject();
            for (auto it = fields.constBegin(); it != fields.constEnd(); ++it) {
                const std::optional<ContactImportField> field =
                    MemberImportCheckModel::fieldOfKey(it.key(), value);
                for (const QJsonValue& message : it.value().toArray()) {
                    if (message.isString()) {
                        errors.append(MemberImportError{row, field, message.toString(), {}});
                    }
                }
            }
            continue;
        }
        const QJsonValue key = firstPresent(entry, {"field", "column", "attribute"});
        const QJsonValue message = firstPresent(entry, {"message", "error", "reason"});
        errors.append(MemberImportError{
            row,
            key.isString() ? MemberImportCheckModel::fieldOfKey(key.toString(), value)
                           : std::nullopt,
            message.isString() ? message.toString() : QString(), value});
    }
}

} // namespace

std::optional<ContactImportField>
MemberImportCheckModel::fieldOfKey(const QString& key, const std::optional<QString>& value) {
    if (key == QLatin1String("name")) {
        return ContactImportField::name;
    }
    if (key == QLatin1String("email")) {
        return ContactImportField::email;
    }
    if (key == QLatin1String("phone") || key == QLatin1String("phone_number")) {
        return ContactImportField::phone;
    }
    if (key == QLatin1String("system_role")) {
        return ContactImportField::systemRole;
    }
    if (key == QLatin1String("position") || key == QLatin1String("role")) {
        return ContactImportField::position;
    }
    if (key == QLatin1String("department")) {
        return ContactImportField::department;
    }
    if (key == QLatin1String("identifier")) {
        return value && value->contains(QLatin1Char('@')) ? ContactImportField::email
                                                          : ContactImportField::phone;
    }
    return std::nullopt;
}

bool MemberImportCheckModel::isCheckShaped(const QJsonObject& data) {
    return data.contains(QStringLiteral("ok")) || data.contains(QStringLiteral("errors"));
}

MemberImportCheck MemberImportCheckModel::toEntity() const {
    MemberImportCheck check;
    const QJsonObject summary = data.value(QStringLiteral("summary")).toObject();
    check.summary.total = wholeNumber(summary.value(QStringLiteral("total"))).value_or(0);
    check.summary.create = wholeNumber(summary.value(QStringLiteral("create"))).value_or(0);
    check.summary.update = wholeNumber(summary.value(QStringLiteral("update"))).value_or(0);
    check.summary.skip = wholeNumber(summary.value(QStringLiteral("skip"))).value_or(0);
    for (const QJsonValue& item : data.value(QStringLiteral("rows")).toArray()) {
        const QJsonObject row = item.toObject();
        const std::optional<int> number = wholeNumber(row.value(QStringLiteral("row")));
        if (!item.isObject() || !number) {
            continue;
        }
        check.rows.append(
            MemberImportParsedRow{*number, memberText(row.value(QStringLiteral("name"))),
                                  memberText(row.value(QStringLiteral("identifier"))),
                                  memberText(row.value(QStringLiteral("role"))),
                                  memberText(row.value(QStringLiteral("department")))});
    }
    readErrors(data.value(QStringLiteral("errors")).toArray(), check.errors);
    const QJsonValue ok = data.value(QStringLiteral("ok"));
    if (rejected) {
        check.ok = false;
    } else if (!json_fields::isMissing(ok)) {
        if (!ok.isBool()) {
            throw JsonShapeError("the import check's ok is not a boolean");
        }
        check.ok = ok.toBool();
    } else {
        check.ok = check.errors.isEmpty();
    }
    return check;
}
