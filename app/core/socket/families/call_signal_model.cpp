#include "core/socket/families/call_signal_model.h"

#include "core/socket/families/family_payload.h"

CallSignalModel CallSignalModel::fromJson(const QJsonObject& json) {
    return CallSignalModel{
        jsonValueText(json.value(QLatin1String("type"))),
        jsonValueText(json.value(QLatin1String("call_id"))),
        jsonValueText(json.value(QLatin1String("caller_user_id"))),
        jsonValueText(json.value(QLatin1String("caller_name"))),
    };
}

IncomingCallSignal CallSignalModel::toEntity(const QDateTime& receivedAt) const {
    return IncomingCallSignal{callId, callerUserId, callerName, receivedAt};
}

const SocketFamilyStateProvider<IncomingCallSignal>
    incomingCallSignalProvider({.name = "incomingCallSignal"});
