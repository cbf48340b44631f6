/*
 * Pins down how each reader of check replies treats fields of the wrong type. readCheckReply()
 * throws on any of them, the conversation reader forgives only the time, and the pinned reader
 * forgives all three and keeps defaults instead. The message reader adds last_seen to the result.
 * The last tests cover the helpers that tell a reply from an echo, unwrap `data` and turn JSON
 * values into text.
 */
#include "core/socket/families/check_reply_reader.h"
#include "core/socket/families/family_payload.h"
#include "family_test_support.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

struct ReaderCase {
    const char* name;
    const char* reply;
    // When true, the reader must throw and the fields below are not looked at.
    bool throws;
    // Empty means that the key was absent or null, which is not the same as an explicit false.
    std::optional<bool> needToSync;
    bool reset;
    const char* raw; // expected latestUpdatedAtRaw
    // Whether the raw text gave a valid time; the parsed time itself is not compared.
    bool parsedTime;
};

class StrictReaderTest : public testing::TestWithParam<ReaderCase> {};

TEST_P(StrictReaderTest, ReadsOrRejects) {
    const ReaderCase& c = GetParam();
    if (c.throws) {
        EXPECT_THROW(readCheckReply(json(c.reply)), PayloadFormatError);
        return;
    }
    const SocketCheckResult result = readCheckReply(json(c.reply));
    EXPECT_EQ(result.needToSync, c.needToSync);
    EXPECT_EQ(result.reset, c.reset);
    EXPECT_EQ(result.latestUpdatedAtRaw, QString::fromUtf8(c.raw));
    EXPECT_EQ(result.latestUpdatedAt.isValid(), c.parsedTime);
}

// The name of each case becomes part of the test name, so it must be unique and made of letters
// and digits only. "unparsableTimeKeepsText" shows that bad time text is no error: "yesterday"
// stays in the raw field and only the parsed time is invalid. A time sent as a number does throw.
INSTANTIATE_TEST_SUITE_P(
    Replies, StrictReaderTest,
    testing::Values(
        ReaderCase{
            "full",
            R"({"need_to_sync":true,"reset":false,"latest_updated_at":"2024-05-01T10:00:00.123456Z"})",
            false, true, false, "2024-05-01T10:00:00.123456Z", true},
        ReaderCase{"nestedInData", R"({"event":"x","data":{"need_to_sync":false,"reset":true}})",
                   false, false, true, "", false},
        ReaderCase{"onlyGateTime", R"({"latest_updated_at":"2024-05-01 10:00:00"})", false,
                   std::nullopt, false, "2024-05-01 10:00:00", true},
        ReaderCase{"nullsAreAbsent",
                   R"({"need_to_sync":null,"reset":null,"latest_updated_at":null})", false,
                   std::nullopt, false, "", false},
        ReaderCase{"unparsableTimeKeepsText", R"({"latest_updated_at":"yesterday"})", false,
                   std::nullopt, false, "yesterday", false},
        ReaderCase{"needToSyncAsText", R"({"need_to_sync":"true"})", true, {}, false, "", false},
        ReaderCase{
            "resetAsNumber", R"({"need_to_sync":true,"reset":1})", true, {}, false, "", false},
        ReaderCase{
            "timeAsNumber", R"({"latest_updated_at":1714557600})", true, {}, false, "", false}),
    [](const testing::TestParamInfo<ReaderCase>& info) { return std::string(info.param.name); });

TEST(CheckReplyReader, ConversationReplyIgnoresANonTextTimeButNotWrongFlags) {
    // The numeric time 42 is treated as absent while need_to_sync is still read; a reset sent as
    // text throws just as in the strict reader.
    const SocketCheckResult result =
        readConversationCheckReply(json(R"({"latest_updated_at":42,"need_to_sync":true})"));
    EXPECT_TRUE(result.latestUpdatedAtRaw.isEmpty());
    EXPECT_EQ(result.needToSync, true);
    EXPECT_THROW(readConversationCheckReply(json(R"({"reset":"yes"})")), PayloadFormatError);
}

TEST(CheckReplyReader, PinnedReplyNeverThrowsAndKeepsOnlyRightTypes) {
    // One reply mixes all outcomes: the number 7 gives an empty time, the text "true" is not
    // converted and leaves reset false, and the real boolean is kept.
    const SocketCheckResult result = readPinnedCheckReply(
        json(R"({"data":{"latest_updated_at":7,"reset":"true","need_to_sync":false}})"));
    EXPECT_TRUE(result.latestUpdatedAtRaw.isEmpty());
    EXPECT_FALSE(result.reset);
    EXPECT_EQ(result.needToSync, false);
}

TEST(CheckReplyReader, MessageReplyReadsLastSeenOnlyWhenComplete) {
    // The numeric message_id 42 is accepted and becomes the text "42".
    const MessageCheckResult full = readMessageCheckReply(json(
        R"({"need_to_sync":true,"last_seen":{"message_id":42,"message_created_at":"2024-05-01T10:00:00Z"}})"));
    ASSERT_TRUE(full.lastSeen.has_value());
    EXPECT_EQ(full.lastSeen->messageId, QStringLiteral("42"));
    EXPECT_TRUE(full.lastSeenPresent);

    // An explicit null sets lastSeenPresent without a value, so callers can tell "nothing seen"
    // from a reply that did not mention last_seen at all.
    const MessageCheckResult nullSeen =
        readMessageCheckReply(json(R"({"need_to_sync":false,"last_seen":null})"));
    EXPECT_TRUE(nullSeen.lastSeenPresent);
    EXPECT_FALSE(nullSeen.lastSeen.has_value());

    // The id alone is not enough: a time that does not parse drops the whole last_seen.
    const MessageCheckResult badTime = readMessageCheckReply(json(
        R"({"need_to_sync":false,"last_seen":{"message_id":"m1","message_created_at":"soon"}})"));
    EXPECT_FALSE(badTime.lastSeen.has_value());

    const MessageCheckResult absent = readMessageCheckReply(json(R"({"need_to_sync":false})"));
    EXPECT_FALSE(absent.lastSeenPresent);
}

TEST(CheckReplyReader, GateNeedsOneOfTheTwoKeysEvenWhenNull) {
    // Only the presence of a key counts, not its value, so null and the unparsable "x" both pass.
    // `reset` is not a gate key, and a payload with just that and `since` is taken for an echo.
    EXPECT_TRUE(hasCheckGateFields(json(R"({"need_to_sync":null})")));
    EXPECT_TRUE(hasCheckGateFields(json(R"({"latest_updated_at":"x"})")));
    EXPECT_FALSE(hasCheckGateFields(json(R"({"since":"2024-01-01","reset":true})")));
}

TEST(FamilyPayload, ValuesAsTextAndUnwrapping) {
    // Whole numbers get no decimal part, so an id sent as 12 and one sent as "12" end up as the
    // same text.
    EXPECT_EQ(jsonValueText(QJsonValue(12)), QStringLiteral("12"));
    EXPECT_EQ(jsonValueText(QJsonValue(1.5)), QStringLiteral("1.5"));
    EXPECT_EQ(jsonValueText(QJsonValue(true)), QStringLiteral("true"));
    EXPECT_EQ(jsonValueText(QJsonValue(QJsonValue::Null)), QString());
    EXPECT_EQ(jsonValueText(QJsonValue()), QString());

    EXPECT_EQ(unwrapDataObject(QJsonValue(json(R"({"data":{"a":1},"b":2})"))), json(R"({"a":1})"));
    // A `data` that is not an object is left in place and the outer object is returned unchanged.
    EXPECT_EQ(unwrapDataObject(QJsonValue(json(R"({"data":"x","b":2})"))),
              json(R"({"data":"x","b":2})"));
    // Text is not parsed here, even when it holds valid JSON.
    EXPECT_FALSE(unwrapDataObject(QJsonValue(QStringLiteral("{}"))).has_value());
}

} // namespace
