#pragma once

#include "features/conversation/domain/entities/forward_target.h"

class QJsonObject;

struct ForwardTargetModel : ForwardTarget {
    // Throws JsonShapeError when a key holds something other than text.
    static ForwardTargetModel fromJson(const QJsonObject& json);
    ForwardTarget toEntity() const { return *this; }
};
