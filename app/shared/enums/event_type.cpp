/*
 * Maps event kinds to server codes and back, with the switch in apiCode() serving both directions.
 */
#include "shared/enums/event_type.h"

EventType EventType::fromApiCode(const QString& code) {
    const QList<EventType> all = values();
    for (const EventType type : all) {
        if (type.apiCode() == code) {
            return type;
        }
    }
    // Case matters: "Event" matches nothing and becomes a meeting, as an empty code does.
    return meeting;
}

QString EventType::apiCode() const {
    switch (value_) {
    case meeting:
        return QStringLiteral("meeting");
    case event:
        return QStringLiteral("event");
    case appointment:
        return QStringLiteral("appointment");
    }
    return QStringLiteral("meeting");
}
