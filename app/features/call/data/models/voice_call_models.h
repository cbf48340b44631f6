#pragma once

#include "features/call/domain/entities/call_presence.h"
#include "features/call/domain/entities/call_session.h"
#include "features/call/domain/entities/originated_call.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QList>

// Readers of the call service's replies. A value of the wrong JSON kind where the reply's
// shape is fixed throws JsonShapeError, which fails the whole call.
struct CallSessionModel {
    static CallSession fromJson(const QJsonObject& data);
};

// An originate reply: ids as text whatever their JSON kind; `isVideo` is only logged.
struct OriginatedCallModel {
    QString callId;
    QString dialUri;
    bool isVideo = false;

    static OriginatedCallModel fromJson(const QJsonObject& data);
    // Empty ids become absent.
    OriginatedCall toEntity() const;
};

struct CallPresenceModel {
    static CallPresence fromJson(const QJsonObject& json);
    // Items that are not objects are skipped; reply order is kept.
    static QList<CallPresence> listFromJson(const QJsonArray& items);
};
