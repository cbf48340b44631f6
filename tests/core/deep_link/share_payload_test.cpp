/*
 * Parses channel maps of mixed quality with SharePayload::fromChannel, then asks hand-built
 * payloads whether they are empty. The two halves treat blank text differently: parsing keeps "  "
 * as it came, while isEmpty() trims first, so a payload can hold text and still count as empty.
 */
#include "core/deep_link/share_payload.h"

#include <gtest/gtest.h>

namespace {

struct FromChannelCase {
    const char* name;
    EncodableMap map;
    SharePayload expected;
};

TEST(SharePayloadTest, FromChannelKeepsOnlyUsableEntries) {
    const std::vector<FromChannelCase> cases = {
        {"empty map", {}, {}},
        {"files and text",
         {{"filePaths", EncodableList{"/tmp/a.png", "/tmp/b.pdf"}},
          {"text", "hello"},
          {"mimeType", "image/png"}},
         {{"/tmp/a.png", "/tmp/b.pdf"}, QStringLiteral("hello"), "image/png"}},
        {"a number and an empty text are dropped",
         {{"filePaths", EncodableList{42, "", EncodableValue()}}},
         {}},
        {"usable paths survive among junk",
         {{"filePaths", EncodableList{EncodableList{"/x"}, "/tmp/c.txt", ""}}},
         {{"/tmp/c.txt"}, std::nullopt, ""}},
        {"filePaths that is not a list", {{"filePaths", "/tmp/a.png"}}, {}},
        {"text and mime type of other kinds are absent",
         {{"text", 7}, {"mimeType", EncodableValue()}},
         {}},
        {"whitespace text is kept as given", {{"text", "  "}}, {{}, QStringLiteral("  "), ""}},
    };
    for (const FromChannelCase& c : cases) {
        // Parsing must not throw on a wrong kind of value: a number in filePaths or text costs
        // that entry and leaves the rest usable.
        EXPECT_EQ(SharePayload::fromChannel(c.map), c.expected) << c.name;
    }
}

TEST(SharePayloadTest, EmptinessLooksAtFilesAndTrimmedText) {
    EXPECT_TRUE(SharePayload().isEmpty());
    EXPECT_TRUE((SharePayload{{}, QStringLiteral(" \n\t"), {}}).isEmpty());
    EXPECT_FALSE((SharePayload{{}, QStringLiteral(" hi "), {}}).isEmpty());
    // One path is enough without any text.
    const SharePayload files{{"/tmp/a"}, std::nullopt, {}};
    EXPECT_TRUE(files.hasFiles());
    EXPECT_FALSE(files.hasText());
    EXPECT_FALSE(files.isEmpty());
}

} // namespace
