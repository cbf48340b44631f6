#pragma once

#include "features/api_integration/domain/entities/call_number.h"
#include "utils/common/ordered_json_object.h"

#include <QJsonObject>

// A call number object of the "/call-numbers" replies and the body of a save. Members are
// read as objects under "members" and written as plain ids under "user_ids".
struct CallNumberModel {
    CallNumber number;

    // A wrong-typed key that must be a string or a list throws JsonShapeError.
    static CallNumberModel fromJson(const QJsonObject& json);
    CallNumber toEntity() const { return number; }

    static OrderedJsonObject draftToJson(const CallNumberDraft& draft);
};
