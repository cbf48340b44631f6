#include "features/conversation/data/models/parse_message_model_batch.h"

#include "features/company/domain/json_fields.h"
#include "utils/background/background_task.h"

QList<ChatMessageModel> parseMessageModelRows(const QJsonArray& rows) {
    QList<ChatMessageModel> models;
    models.reserve(rows.size());
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const QJsonValue row = rows.at(i);
        if (!row.isObject()) {
            throw JsonShapeError(
                QStringLiteral("message row %1 is not an object").arg(i).toStdString());
        }
        // Wrapped so that the row itself is the message, whatever its own "data" holds.
        models.append(ChatMessageModel::fromJson(QJsonObject{{QStringLiteral("data"), row}}));
    }
    return models;
}

QCoro::Task<QList<ChatMessageModel>> parseMessageModelBatch(QJsonArray rows) {
    if (rows.isEmpty()) {
        co_return QList<ChatMessageModel>{};
    }
    std::function<QList<ChatMessageModel>()> work = [rows] { return parseMessageModelRows(rows); };
    QCoro::Task<QList<ChatMessageModel>> task = runInBackground(std::move(work));
    QList<ChatMessageModel> models = co_await std::move(task);
    co_return models;
}
