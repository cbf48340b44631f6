#pragma once

#include "features/token_management/domain/entities/member_token_usage.h"

#include <QJsonObject>
#include <QJsonValue>

// Reads a member row (the same shape in the list and the detail). Keys read as text must hold
// text: a numeric "user.id" throws JsonShapeError and so fails the whole call.
class MemberTokenUsageModel {
public:
    static MemberTokenUsage rowToEntity(const QJsonObject& json);
    // A whole number unchanged, another number rounded, anything else parsed as a decimal
    // integer from its text ("120"), 0 when that fails ("12.5", "4.2e1", true, null).
    static qint64 readInt(const QJsonValue& value);
};
