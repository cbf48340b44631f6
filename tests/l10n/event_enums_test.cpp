/*
 * Checks how two enums are read from API texts: every listed value must survive a round trip
 * through its own code, and matching is exact. The two differ on unknown input: an event type
 * becomes meeting, while an RSVP answer becomes no value.
 */
#include "shared/enums/event_rsvp_response.h"
#include "shared/enums/event_type.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

TEST(EventEnumsTest, EventTypeReadsItsCodesAndFallsBackToMeeting) {
    for (const EventType type : EventType::values()) {
        EXPECT_EQ(EventType::fromApiCode(type.apiCode()), type);
    }
    EXPECT_EQ(EventType::fromApiCode(QStringLiteral("appointment")), EventType::appointment);
    EXPECT_EQ(EventType::fromApiCode(QStringLiteral("event")), EventType::event);
    // Each text misses a known code by case, a leading space or being empty, so nothing is trimmed
    // or case-folded.
    for (const char* unknown : {"", "Event", "webinar", " event"}) {
        EXPECT_EQ(EventType::fromApiCode(QString::fromUtf8(unknown)), EventType::meeting)
            << unknown;
    }
}

TEST(EventEnumsTest, RsvpResponseReadsItsTextsAndMaybeAsTentative) {
    for (const EventRsvpResponse answer : EventRsvpResponse::values()) {
        EXPECT_EQ(EventRsvpResponse::fromApi(answer.response()), answer);
    }
    EXPECT_EQ(EventRsvpResponse::fromApi(QStringLiteral("maybe")), EventRsvpResponse::tentative);
    EXPECT_EQ(EventRsvpResponse::fromApi(QStringLiteral("declined")), EventRsvpResponse::declined);
    EXPECT_EQ(EventRsvpResponse::fromApi(std::nullopt), std::nullopt);
    // "maybe " misses the alias "maybe" by its trailing space alone.
    for (const char* unknown : {"", "Accepted", "yes", "maybe "}) {
        EXPECT_EQ(EventRsvpResponse::fromApi(QString::fromUtf8(unknown)), std::nullopt) << unknown;
    }
}

} // namespace
