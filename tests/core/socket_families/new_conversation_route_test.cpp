/*
 * Checks where an announced conversation ends up: inserted into a list, skipped with a reason, or
 * answered by a refetch. A table of company and frame pairs drives the route decision, and
 * separate tests cover the pieces around it: frame parsing, list keys and the throttle for
 * refreshing an open chat. The current time is passed in as an argument, so no case depends on the
 * real clock.
 */
#include "core/socket/families/family_payload.h"
#include "core/socket/families/new_conversation_route.h"
#include "family_test_support.h"

#include <gtest/gtest.h>

namespace {

// Serves as the receipt time, so a frame without its own timestamp has an exact expected value.
const QDateTime kNow = QDateTime(QDate(2024, 1, 1), QTime(0, 0), Qt::UTC);

// "insert <key>", "skip <reason>" or "refetch".
QString describe(const NewConversationRoute& route) {
    if (std::holds_alternative<RefetchAfterSlimFrame>(route)) {
        return QStringLiteral("refetch");
    }
    // The reason becomes part of the compared text, so rewording it in the route code breaks the
    // table below.
    if (const auto* skip = std::get_if<SkipConversationFrame>(&route)) {
        return QStringLiteral("skip ") + skip->reason;
    }
    // std::get throws if the route holds neither of the alternatives handled above nor an insert,
    // so a new alternative needs its own branch here.
    return QStringLiteral("insert ") + keyText(std::get<InsertIntoList>(route).key);
}

// One row of the routing table. The name becomes part of the test's name, so it must be unique and
// contain letters, digits or underscores.
struct RouteCase {
    const char* name;
    std::optional<QString> currentCompany;
    const char* frame;
    const char* expected;
};

class NewConversationRouteTest : public testing::TestWithParam<RouteCase> {};

TEST_P(NewConversationRouteTest, Routes) {
    const RouteCase& c = GetParam();
    // The expected text is decoded as UTF-8 because some skip reasons contain a dash outside
    // ASCII.
    EXPECT_EQ(describe(resolveNewConversationRoute(c.currentCompany, json(c.frame), kNow)),
              QString::fromUtf8(c.expected));
}

// An external conversation goes to the client list whatever its company, as c9 against c1 shows.
// Otherwise "none" leads to chat and "feed" to report, provided the company matches. A frame
// lacking what the choice needs asks for a refetch: "none" without the external flag could be
// client or chat, and a missing company on either side leaves nothing to compare. Company ids are
// compared as text, so the number 7 matches "7".
INSTANTIATE_TEST_SUITE_P(
    Frames, NewConversationRouteTest,
    testing::Values(
        RouteCase{"externalWithoutCompanyLandsInClientList", std::nullopt,
                  R"({"id":"1","slug":"s","ai_action":"none","is_external_enabled":true})",
                  "insert /client"},
        RouteCase{
            "externalOfAnotherCompanyStillLands", QStringLiteral("c1"),
            R"({"id":"1","slug":"s","ai_action":"none","is_external_enabled":true,"company_id":"c9"})",
            "insert /client"},
        RouteCase{"noneWithoutExternalFlagIsSlim", QStringLiteral("c1"),
                  R"({"id":"1","slug":"s","ai_action":"none","company_id":"c1"})", "refetch"},
        RouteCase{"missingCompanyIsSlim", QStringLiteral("c1"),
                  R"({"id":"1","slug":"s","ai_action":"feed"})", "refetch"},
        RouteCase{"noCurrentCompanyIsSlim", QStringLiteral(""),
                  R"({"id":"1","slug":"s","ai_action":"feed","company_id":"c1"})", "refetch"},
        RouteCase{
            "anotherCompanyIsSkipped", QStringLiteral("c1"),
            R"({"id":"1","slug":"s","ai_action":"none","is_external_enabled":false,"company_id":"c2"})",
            "skip for another company — ignored"},
        RouteCase{
            "numericCompanyIdMatches", QStringLiteral("7"),
            R"({"id":"1","slug":"s","ai_action":"none","is_external_enabled":false,"company_id":7})",
            "insert 7/chat"},
        RouteCase{"feedIsAReport", QStringLiteral("c1"),
                  R"({"id":"1","slug":"s","ai_action":"feed","company_id":"c1"})",
                  "insert c1/report"},
        RouteCase{"unknownAiActionIsSkipped", QStringLiteral("c1"),
                  R"({"id":"1","slug":"s","ai_action":"task","company_id":"c1"})",
                  "skip unknown aiAction \"task\" — skipping"}),
    [](const testing::TestParamInfo<RouteCase>& info) { return std::string(info.param.name); });

// The routing fields are fine (feed, matching company), so the frame gets as far as being parsed
// for insertion. There the numeric id is rejected, unlike a numeric company_id, which routing
// accepts.
TEST(NewConversationRoute, AFrameThatMustBePlacedButDoesNotParseThrows) {
    EXPECT_THROW(resolveNewConversationRoute(
                     QStringLiteral("c1"),
                     json(R"({"id":5,"slug":"s","ai_action":"feed","company_id":"c1"})"), kNow),
                 PayloadFormatError);
}

TEST(ConversationFrame, ReadsRoutingFieldsAndRejectsWrongTypes) {
    const ConversationFrame frame = ConversationFrame::fromJson(
        json(R"({"data":{"id":"9","slug":"s9","ai_action":"none","is_archived":true,
                 "latest_message":{"id":"m1"},"updated_at":"2024-03-01T00:00:00Z"}})"),
        kNow);
    EXPECT_EQ(frame.id, QStringLiteral("9"));
    EXPECT_EQ(frame.slug, QStringLiteral("s9"));
    EXPECT_TRUE(frame.isArchived);
    // The frame has no external flag; the parsed field falls back to false. Routing still has to
    // tell absent from false, which this field alone can't show.
    EXPECT_FALSE(frame.isExternalEnabled);
    EXPECT_EQ(frame.latestMessageId, QStringLiteral("m1"));
    EXPECT_EQ(frame.updatedAt, QDateTime(QDate(2024, 3, 1), QTime(0, 0), Qt::UTC));
    // The raw object is kept beside the parsed fields, already taken out of its "data" wrapper.
    EXPECT_TRUE(frame.data.contains(QStringLiteral("ai_action")));

    // Without updated_at the passed time is used. A value that is present but unreadable throws
    // instead, as one of the frames below shows.
    EXPECT_EQ(ConversationFrame::fromJson(json(R"({"id":"1","slug":"s"})"), kNow).updatedAt, kNow);

    // Each frame spoils a single field: a missing id, then a wrong type or an unreadable time in
    // an optional or required field. Wrong types are not coerced, so "2" is no count and "yes" no
    // boolean.
    for (const char* bad :
         {R"({"slug":"s"})", R"({"id":"1","slug":2})",
          R"({"id":"1","slug":"s","is_archived":"yes"})", R"({"id":"1","slug":"s","name":3})",
          R"({"id":"1","slug":"s","updated_at":"not a time"})",
          R"({"id":"1","slug":"s","latest_message":"m1"})",
          R"({"id":"1","slug":"s","unseen_messages_count":"2"})"}) {
        EXPECT_THROW(ConversationFrame::fromJson(json(bad), kNow), PayloadFormatError) << bad;
    }
}

TEST(ConversationListKey, ClientListIgnoresTheCompany) {
    // Client keys carry an empty company, so c1 and no company at all yield the same key and share
    // one list.
    EXPECT_EQ(conversationListKeyOrNull(std::nullopt, ConversationListType::client),
              (ConversationListKey{QString(), ConversationListType::client}));
    EXPECT_EQ(conversationListKeyOrNull(QStringLiteral("c1"), ConversationListType::client),
              (ConversationListKey{QString(), ConversationListType::client}));
    // Chat lists belong to a company, so an empty company gives no key.
    EXPECT_FALSE(conversationListKeyOrNull(QStringLiteral(""), ConversationListType::chat));
    EXPECT_EQ(conversationListKeyOrNull(QStringLiteral("c1"), ConversationListType::report),
              (ConversationListKey{QStringLiteral("c1"), ConversationListType::report}));
}

// One input row for the throttle and its expected answer. Times are in milliseconds, and an empty
// last means no refresh has happened yet.
struct BumpCase {
    bool confirmed;
    std::optional<std::int64_t> last;
    bool known;
    std::int64_t now;
    bool bump;
};

TEST(OpenChatRefresh, ThrottlesByChannelState) {
    // An unconfirmed channel allows a refresh every 3 s: after one at 1000, 3999 is too early and
    // 4000 is allowed. A confirmed channel stretches this to 60 s, with the limit itself allowed
    // again. A first refresh has no wait.
    const BumpCase cases[] = {
        {false, std::nullopt, false, 0, true},
        {false, 1000, false, 3999, false},
        {false, 1000, false, 4000, true},
        {true, std::nullopt, true, 0, false}, // delivered by NewMessage
        {true, std::nullopt, false, 0, true},
        {true, 0, false, 59999, false},
        {true, 0, false, 60000, true},
        {false, std::nullopt, true, 0, true}, // known only counts with a confirmed channel
    };
    for (const BumpCase& c : cases) {
        EXPECT_EQ(shouldBumpOpenChatRefresh(c.confirmed, c.last, c.known, c.now), c.bump)
            << c.confirmed << " " << c.last.value_or(-1) << " " << c.known << " " << c.now;
    }
}

} // namespace
