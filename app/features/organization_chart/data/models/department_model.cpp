/*
 * Reads a department from JSON and converts it into the domain entity. fromJson() settles the gaps
 * in a reply, deriving ids and count from the member list when they are not given, so toEntity()
 * only has to copy, pick the parent and record the order.
 */
#include "features/organization_chart/data/models/department_model.h"

#include "core/types/json_fields.h"

#include <QJsonArray>

#include <cmath>

namespace {

// Keeps the order of the elements, on which the choice of parent in toEntity() depends.
QStringList departmentTextList(const QJsonValue& value) {
    QStringList texts;
    for (const QJsonValue& element : value.toArray()) {
        texts.append(json_fields::textOf(element));
    }
    return texts;
}

} // namespace

bool DepartmentModel::readBool(const QJsonValue& value) {
    switch (value.type()) {
    case QJsonValue::Bool:
        return value.toBool();
    case QJsonValue::Double:
        return value.toDouble() != 0;
    case QJsonValue::String: {
        const QString text = value.toString().toLower();
        // The text is not trimmed, so "TRUE" is true but " true" with a space is false.
        return text == QLatin1String("true") || text == QLatin1String("1");
    }
    default:
        return false;
    }
}

DepartmentModel DepartmentModel::fromJson(const QJsonObject& json) {
    using json_fields::strictText;
    DepartmentModel model;
    model.id = strictText(json, QStringLiteral("id"), QString());
    model.name = strictText(json, QStringLiteral("name"), QString());
    model.status = strictText(json, QStringLiteral("status"), QStringLiteral("active"));
    const QJsonValue parents = json.value(QStringLiteral("parent_ids"));
    if (parents.isArray()) {
        model.parentIds = departmentTextList(parents);
    }
    const QJsonValue members = json.value(QStringLiteral("members"));
    if (members.isArray()) {
        for (const QJsonValue& element : members.toArray()) {
            if (element.isObject()) {
                model.members.append(DepartmentMemberModel::fromJson(element.toObject()));
            }
        }
    }
    const QJsonValue ids = json.value(QStringLiteral("member_ids"));
    // An empty array counts as given and leaves the ids empty, even when members are listed. Only
    // an absent or wrongly typed key takes the ids from the members.
    if (ids.isArray()) {
        model.memberIds = departmentTextList(ids);
    } else {
        for (const DepartmentMemberModel& member : model.members) {
            model.memberIds.append(member.id);
        }
    }
    const QJsonValue count = json.value(QStringLiteral("member_count"));
    if (json_fields::isMissing(count)) {
        // Counts the members parsed above, so skipped elements are left out.
        model.memberCount = int(model.members.size());
    } else if (count.isDouble() && std::isfinite(count.toDouble())) {
        // Fractions are cut, not rounded: 3.9 becomes 3.
        model.memberCount = int(std::trunc(count.toDouble()));
    } else {
        throw JsonShapeError("member_count: expected a number");
    }
    model.membersShareReports = readBool(json.value(QStringLiteral("members_share_reports")));
    model.color = strictText(json, QStringLiteral("color"));
    if (model.color && model.color->isEmpty()) {
        model.color.reset();
    }
    return model;
}

Department DepartmentModel::toEntity(qint64 position) const {
    Department department;
    department.id = id;
    department.name = name;
    department.status = status;
    if (!parentIds.isEmpty()) {
        // With several parents the last one wins: ["a", "b"] gives "b".
        department.parentId = parentIds.last();
    }
    for (const DepartmentMemberModel& member : members) {
        department.members.append(member.toEntity());
    }
    department.memberCount = memberCount;
    department.memberIds = memberIds;
    department.color = color;
    // The position is stored as milliseconds after the epoch, so sorting by this stamp restores
    // the reply's order. Position 2 becomes 00:00:00.002 UTC on the first day.
    department.orderStamp = QDateTime::fromMSecsSinceEpoch(position, Qt::UTC);
    department.membersShareReports = membersShareReports;
    return department;
}
