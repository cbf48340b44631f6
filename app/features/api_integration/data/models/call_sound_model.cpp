/*
 * Reads a call sound from its JSON object; a missing name becomes empty and a missing "in_use"
 * counts as false.
 */
#include "features/api_integration/data/models/call_sound_model.h"

#include "core/types/json_fields.h"

CallSoundModel CallSoundModel::fromJson(const QJsonObject& json) {
    CallSoundModel model;
    model.name = json_fields::strictText(json, QStringLiteral("name"), QString());
    model.inUse = json_fields::strictBool(json, QStringLiteral("in_use")).value_or(false);
    return model;
}
