#pragma once

#include "features/api_integration/domain/entities/call_sound.h"

#include <QJsonObject>

// A sound object of the "/call-sounds" replies; a wrong-typed key throws JsonShapeError.
struct CallSoundModel {
    QString name;
    bool inUse = false;

    static CallSoundModel fromJson(const QJsonObject& json);
    CallSound toEntity() const { return CallSound{name, inUse}; }
};
