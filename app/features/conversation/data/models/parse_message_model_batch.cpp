#include "features/conversation/data/models/parse_message_model_batch.h"

#include "core/types/json_fields.h"
#include "utils/background/background_slices.h"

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
    // Long pages are read in slices on several threads; a slice below this size costs
    // more to hand over than it saves.
    constexpr qsizetype minSlice = 150;
    std::function<QList<ChatMessageModel>(qsizetype, qsizetype)> work = [rows](qsizetype from,
                                                                               qsizetype to) {
        QJsonArray slice;
        for (qsizetype i = from; i < to; ++i) {
            slice.append(rows.at(i));
        }
        try {
            return parseMessageModelRows(slice);
        } catch (const JsonShapeError& error) {
            throw JsonShapeError(QStringLiteral("rows from %1: ").arg(from).toStdString() +
                                 error.what());
        }
    };
    QCoro::Task<QList<ChatMessageModel>> parsing =
        runSlicesInBackground(rows.size(), minSlice, std::move(work));
    QList<ChatMessageModel> models = co_await std::move(parsing);
    co_return models;
}
