#pragma once

#include <QList>
#include <QString>

#include <optional>

// A member's answer to an event invitation; response() is the text the server
// exchanges (and the calendar sends as form field `response`).
// Button labels: AppLocalizations::yes(), no(), maybe(); pending has none.
class EventRsvpResponse {
public:
    enum Value { pending, accepted, declined, tentative };

    constexpr EventRsvpResponse(Value value) : value_(value) {}
    constexpr operator Value() const { return value_; }

    // Pending, accepted, declined, tentative.
    static QList<EventRsvpResponse> values() { return {pending, accepted, declined, tentative}; }

    // No text: nothing (no answer known). "maybe" reads as tentative; otherwise
    // the member whose response equals the text exactly, else nothing.
    static std::optional<EventRsvpResponse> fromApi(const std::optional<QString>& text);

    QString response() const;

private:
    Value value_;
};
