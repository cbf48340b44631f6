#pragma once

#include "features/ai_mention/data/models/mentionable_keyword_model.h"

#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

// One delta page of the keyword list.
struct MentionableKeywordsSyncResponseModel {
    QList<MentionableKeywordModel> data;
    bool hasNext = false;
    std::optional<QString> nextSince;
    std::optional<QString> nextSinceId;
    bool reset = false;

    // Rows that are not objects are skipped; a row that does not read throws JsonShapeError.
    static MentionableKeywordsSyncResponseModel fromJson(const QJsonObject& reply);
};
