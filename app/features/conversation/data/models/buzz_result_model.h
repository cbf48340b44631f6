#pragma once

#include "features/conversation/domain/entities/buzz_result.h"

#include <QJsonValue>
#include <QString>

struct BuzzResultModel : BuzzResult {
    // `requestedId` stands in when the reply names no message.
    static BuzzResultModel fromJson(const QJsonValue& reply, const QString& requestedId);
    BuzzResult toEntity() const { return *this; }
};
