/*
 * Converts between an invitation answer and the server's text; fromApi searches the values by
 * their response(), so the two directions share one table.
 */
#include "shared/enums/event_rsvp_response.h"

std::optional<EventRsvpResponse> EventRsvpResponse::fromApi(const std::optional<QString>& text) {
    if (!text) {
        return std::nullopt;
    }
    // Handled before the search because no value's response() is "maybe"; such an answer is
    // written back as "tentative".
    if (*text == QLatin1String("maybe")) {
        return tentative;
    }
    const QList<EventRsvpResponse> all = values();
    for (const EventRsvpResponse answer : all) {
        if (answer.response() == *text) {
            return answer;
        }
    }
    return std::nullopt;
}

QString EventRsvpResponse::response() const {
    switch (value_) {
    case pending:
        return QStringLiteral("pending");
    case accepted:
        return QStringLiteral("accepted");
    case declined:
        return QStringLiteral("declined");
    case tentative:
        return QStringLiteral("tentative");
    }
    return QStringLiteral("pending");
}
