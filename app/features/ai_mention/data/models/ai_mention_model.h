#pragma once

#include "features/ai_mention/domain/entities/ai_mention.h"

#include <QJsonObject>

namespace ai_mention_model {

// One administration row. Throws JsonShapeError when "relative_words" is present and not a
// list: the whole reply is then unreadable.
AiMention fromJson(const QJsonObject& json);

} // namespace ai_mention_model
