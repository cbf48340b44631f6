#include "features/conversation/data/models/edit_log_entry_model.h"

#include "core/types/json_fields.h"

#include <QJsonObject>

EditLogEntry editLogEntryFromJson(const QJsonValue& row, const QDateTime& now) {
    if (!row.isObject()) {
        throw JsonShapeError("an edit log row is not an object");
    }
    const QJsonObject json = row.toObject();
    EditLogEntry entry;
    entry.id = json_fields::looseText(json, QStringLiteral("id")).value_or(QString());
    if (const auto editor = json_fields::strictObject(json, QStringLiteral("edited_by"))) {
        entry.editor.id = json_fields::looseText(*editor, QStringLiteral("id")).value_or(QString());
        entry.editor.name =
            json_fields::looseText(*editor, QStringLiteral("name")).value_or(QString());
        // Not kept, but a profile of another kind means the row is not what we think.
        static_cast<void>(json_fields::strictText(*editor, QStringLiteral("profile")));
    }
    entry.from = json_fields::strictText(json, QStringLiteral("from"));
    const QJsonValue created = json.value(QLatin1String("created_at"));
    std::optional<QDateTime> createdAt;
    if (created.isString()) {
        createdAt = json_fields::parseIsoDateTime(created.toString());
    }
    entry.createdAt = createdAt.value_or(now);
    return entry;
}
