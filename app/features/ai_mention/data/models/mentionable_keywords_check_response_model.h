#pragma once

#include "features/ai_mention/domain/entities/mentionable_keywords_check_result.h"

#include <QJsonObject>

// The keyword check reply, by HTTP or by socket. Throws JsonShapeError on a value of
// another kind.
struct MentionableKeywordsCheckResponseModel : MentionableKeywordsCheckResult {
    static MentionableKeywordsCheckResponseModel fromJson(const QJsonObject& reply);
    MentionableKeywordsCheckResult toEntity() const { return *this; }
};
