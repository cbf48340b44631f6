/*
 * Checks the rules beneath the delta widgets without any widget: cutting text into plain, web,
 * email and phone segments, matching shortened mention ids, finding line formats in a delta and
 * comparing cache keys. Most tests are tables of an input and its expected result, so a new rule
 * usually means a new row. The cache key matters most to callers: two contents that must look
 * different may never have equal keys, or one would be shown with the drawing of the other.
 */
#include "common_widget/delta_content/delta_cache_key.h"
#include "common_widget/delta_content/delta_content_rules.h"
#include "common_widget/delta_content/link_segments.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

namespace {

using delta_content_rules::isSameId;
using delta_content_rules::normalizeId;
using delta_content_rules::profileFor;

std::string describe(const QList<LinkSegment>& segments) {
    // Indexed by the value of LinkKind, so the names must stay in the order of that enum.
    static const char* kinds[] = {"none", "url", "email", "phone"};
    std::string text;
    for (const LinkSegment& segment : segments) {
        text += std::string(kinds[static_cast<int>(segment.kind)]) + "[" +
                segment.text.toStdString() + "] ";
    }
    return text;
}

TEST(LinkSegments, WebLinksEmailAddressesAndPhoneNumbersAreFoundAsWritten) {
    struct Case {
        QString text;
        QList<LinkSegment> expected;
    };
    using K = LinkKind;
    // A phone number starts with a plus or a zero. "09-123-456" has eight digits and counts,
    // "09-12-3" has five and does not. A full stop after a phone number or an email address stays
    // outside it, unlike one after a web link.
    const Case cases[] = {
        {"Call +95 9 123 456 789 now",
         {{K::none, "Call "}, {K::phone, "+95 9 123 456 789"}, {K::none, " now"}}},
        {"09-123-456", {{K::phone, "09-123-456"}}},
        // A letter before the zero, or too few digits: no number.
        {"x09-123-456", {{K::none, "x09-123-456"}}},
        {"09-12-3", {{K::none, "09-12-3"}}},
        // Followed by a digit at every possible end: too long to be a number.
        {"ref 0912345678901234", {{K::none, "ref 0912345678901234"}}},
        {"no zero 912345678", {{K::none, "no zero 912345678"}}},
        {"+1-555123456.", {{K::phone, "+1-555123456"}, {K::none, "."}}},
        // Trailing punctuation belongs to a web link.
        {"See (https://a.example/x).", {{K::none, "See ("}, {K::url, "https://a.example/x)."}}},
        {"HTTPS://Example.COM/A?b=1 ok", {{K::url, "HTTPS://Example.COM/A?b=1"}, {K::none, " ok"}}},
        {"ftp://files.example", {{K::none, "ftp://files.example"}}},
        {"mail ann.lee+x@mail.example.org.",
         {{K::none, "mail "}, {K::email, "ann.lee+x@mail.example.org"}, {K::none, "."}}},
        {"a@b.c", {{K::none, "a@b.c"}}},
        // A web link is tried first, so an address inside it stays part of it.
        {"https://a.example/u@b.org", {{K::url, "https://a.example/u@b.org"}}},
        {"https://a.example and 0912345678",
         {{K::url, "https://a.example"}, {K::none, " and "}, {K::phone, "0912345678"}}},
        {"ဖုန်း 09-123-456 ပါ", {{K::none, "ဖုန်း "}, {K::phone, "09-123-456"}, {K::none, " ပါ"}}},
        {"", {{K::none, ""}}},
        {"plain words", {{K::none, "plain words"}}},
    };
    for (const Case& c : cases) {
        const QList<LinkSegment> segments = splitLinkSegments(c.text);
        EXPECT_EQ(segments, c.expected) << c.text.toStdString() << " -> " << describe(segments);
        // No character may be lost or doubled, because the text on screen is put together from
        // these segments. Empty text gives one empty segment, not an empty list.
        QString joined;
        for (const LinkSegment& segment : segments) {
            joined += segment.text;
        }
        EXPECT_EQ(joined, c.text) << "segments cover the text";
    }
}

TEST(MentionIds, ProfilesResolveByExactIdThenByTheFirstIdAShortenedOneBegins) {
    // Map order matters: the longer id comes first.
    const MentionProfiles profiles{{"u-123456789", "p/long.png"},
                                   {"u-12345", "p/short.png"},
                                   {"empty", std::nullopt},
                                   {"abc", "p/abc.png"}};
    struct Case {
        std::optional<MentionProfiles> map;
        QString id;
        std::optional<QString> expected;
    };
    // The id is first looked up as written. "u-12345" is found at once, while "u-12345..." is not;
    // without its dots it then matches the first id that begins with it, which is the longer
    // "u-123456789". Dots alone shorten to nothing and must match nothing, although every id
    // begins with an empty text.
    const Case cases[] = {
        {std::nullopt, "u-12345", std::nullopt},
        {profiles, "", std::nullopt},
        {profiles, "u-12345", "p/short.png"},
        {profiles, "u-12345...", "p/long.png"},
        {profiles, "u-123456789", "p/long.png"},
        {profiles, "ab..", "p/abc.png"},
        {profiles, "ab", "p/abc.png"},
        // An exact id without a picture looks further, and finds itself first.
        {profiles, "empty", std::nullopt},
        {profiles, "...", std::nullopt},
        {profiles, "zz", std::nullopt},
        {MentionProfiles{}, "u-12345", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(profileFor(c.map, c.id), c.expected) << c.id.toStdString();
    }
    // Only dots at the end are dropped; one inside the id stays.
    EXPECT_EQ(normalizeId("abc..."), "abc");
    EXPECT_EQ(normalizeId("a.b."), "a.b");
    EXPECT_EQ(normalizeId("..."), "");
}

TEST(MentionIds, AShortenedIdNamesTheUserFromEightCharacters) {
    struct Case {
        std::optional<QString> mention;
        std::optional<QString> user;
        bool expected;
    };
    // Equal ids match at any length, except two empty ones. A mere beginning needs eight
    // characters, counted without the dots: "abcdefg..." is ten characters as written but leaves
    // seven, so it fails. The dots themselves are not needed, and the match must be at the start
    // of the user's id.
    const Case cases[] = {
        {std::nullopt, "u1", false},
        {"u1", std::nullopt, false},
        {"", "", false},
        {"u1", "u1", true},
        {"u1", "u12", false},
        {"abcdefgh...", "abcdefghijk", true},
        {"abcdefg...", "abcdefghijk", false},
        {"abcdefgh", "abcdefghijk", true},
        {"abcdefgh...", "xabcdefgh", false},
        {"........", "abc", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(isSameId(c.mention, c.user), c.expected)
            << c.mention.value_or("<none>").toStdString() << " / "
            << c.user.value_or("<none>").toStdString();
    }
}

TEST(DeltaBlockAttributes, OnlyLineFormatsAskForTheFullDocument) {
    const auto has = [](const char* json) {
        return delta_content_rules::deltaHasBlockAttrs(QJsonDocument::fromJson(json).array());
    };
    // Every key gets the value 1, even where that is no usual value, so the presence of the key is
    // what decides.
    for (const char* key : {"header", "list", "code-block", "blockquote", "align", "indent"}) {
        const QByteArray json =
            QByteArray(R"([{"insert":"a"},{"insert":"\n","attributes":{")") + key + R"(":1}}])";
        EXPECT_TRUE(has(json.constData())) << key;
    }
    EXPECT_FALSE(has(R"([{"insert":"a","attributes":{"bold":true,"link":"https://x.y"}}])"));
    // Attributes that are a string, an embed in place of text and an entry that is no object must
    // all be passed over; none of them is a line format.
    EXPECT_FALSE(has(R"([{"insert":"a","attributes":"header"},{"insert":"\n"}])"));
    EXPECT_FALSE(has(R"([{"insert":{"image":"x"}},"header"])"));
}

TEST(DeltaCacheKeys, EveryFieldTakesPartAndProfilesCompareAsMaps) {
    DeltaCacheKey base;
    base.content = "Hello @[Ann](u1)";
    base.mentionProfiles = MentionProfiles{{"u1", "a.png"}, {"u2", std::nullopt}};
    base.userId = "me";
    const DeltaCacheKey same = base;
    EXPECT_EQ(base, same);
    EXPECT_EQ(qHash(base), qHash(same));

    DeltaCacheKey reordered = base;
    reordered.mentionProfiles = MentionProfiles{{"u2", std::nullopt}, {"u1", "a.png"}};
    EXPECT_EQ(base, reordered);
    // Keys that compare equal must also hash equal, or a hash lookup with the reordered map would
    // miss the stored entry.
    EXPECT_EQ(qHash(base), qHash(reordered));

    // Each entry changes one field, and a field added to the key needs an entry here. The empty
    // prefix must differ from the default one, and a map that only loses a user without a picture
    // must differ too.
    const std::function<void(DeltaCacheKey&)> changes[] = {
        [](DeltaCacheKey& k) { k.content += "!"; },
        [](DeltaCacheKey& k) { k.prefix = ""; },
        [](DeltaCacheKey& k) { k.maxLines = 2; },
        [](DeltaCacheKey& k) { k.overflow = DeltaOverflow::clip; },
        [](DeltaCacheKey& k) { k.style.setFontWeight(700); },
        [](DeltaCacheKey& k) { k.chipsInPreview = true; },
        [](DeltaCacheKey& k) { k.chipVerticalPadding = 2.0; },
        [](DeltaCacheKey& k) {
            k.mentionProfiles = MentionProfiles{{"u1", "a.png"}};
        },
        [](DeltaCacheKey& k) {
            k.mentionProfiles = MentionProfiles{{"u1", "b.png"}, {"u2", {}}};
        },
        [](DeltaCacheKey& k) { k.mentionProfiles.reset(); },
        [](DeltaCacheKey& k) { k.brightness = AppBrightness::dark; },
        [](DeltaCacheKey& k) { k.userId.reset(); },
        [](DeltaCacheKey& k) { k.selectable = true; },
        [](DeltaCacheKey& k) { k.textScale = 1.3; },
    };
    int index = 0;
    for (const auto& change : changes) {
        // A fresh copy each time, so that changes do not pile up and hide a field that is not
        // compared. Hashes are not checked, since unequal keys may share one.
        DeltaCacheKey changed = base;
        change(changed);
        EXPECT_FALSE(changed == base) << "change " << index;
        ++index;
    }
}

} // namespace
