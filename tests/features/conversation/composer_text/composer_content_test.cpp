/*
 * Checks how composer content becomes stored text and is read back. Members are written as
 * @[name](id) and keywords as #[name](id), either in plain text or in the string inserts of a
 * delta. The tests cover writing such tokens, putting them in place of typed names, collecting
 * them, and encoding operations that hold mention embeds; the last one chains these steps into a
 * round trip. JSON results are compared as strings, so spacing and key order count.
 */
#include "composer_text_support.h"

#include "features/conversation/presentation/widgets/composer/composer_content.h"
#include "features/conversation/presentation/widgets/composer/mention_text_editing_controller.h"
#include "shared/delta/mention_embed.h"
#include "shared/delta/quill_delta_parser.h"
#include "utils/common/json_text.h"

#include <QJsonDocument>

#include <gtest/gtest.h>

namespace {

using Known = ComposerContent::KnownMention;

// Text that does not parse, or is not an array, gives an empty array instead of an error, so a
// typo in a case appears as missing operations.
QJsonArray opsOf(const char* json) {
    return QJsonDocument::fromJson(QByteArray(json)).array();
}

// The embed object becomes the insert of an operation without attributes.
QJsonObject insertOf(const QJsonObject& embed) {
    return QJsonObject{{"insert", embed}};
}

} // namespace

TEST(ComposerContent, TokensAreWrittenAsTheyStand) {
    EXPECT_EQ(ComposerContent::memberToken("Ann", "7"), "@[Ann](7)");
    EXPECT_EQ(ComposerContent::keywordToken("Budget", "k2"), "#[Budget](k2)");
    // Nothing is escaped: such a token is not read back as one.
    EXPECT_EQ(ComposerContent::memberToken("A]n", "7)"), "@[A]n](7))");
}

TEST(ComposerContent, KnownMentionsAreSubstitutedLongestNameFirst) {
    // "Ann" is the start of "Anna" and is listed first on purpose of the check: replaced in list
    // order, "@Anna" would become "@[Ann](1)a".
    const QList<Known> members{{"1", "Ann"}, {"2", "Anna"}};
    struct Case {
        const char* name;
        QList<Known> known;
        QString text;
        QChar sigil;
        QString expected;
    };
    // No word boundary is needed after a name, so "@Annabel" becomes "@[Anna](2)bel". Text that
    // merely looks like JSON is treated as plain, even inside its quotes. A delta is parsed and
    // written again, and QJsonObject sorts its keys, which is why "attributes" comes before
    // "insert" in the result though the input has them the other way round.
    const Case cases[] = {
        {"both names", members, "@Anna and @Ann", '@', "@[Anna](2) and @[Ann](1)"},
        {"inside a longer word", members, "@Annabel", '@', "@[Anna](2)bel"},
        {"every occurrence", members, "@Ann @Ann", '@', "@[Ann](1) @[Ann](1)"},
        {"other sigil untouched", members, "#Ann", '@', "#Ann"},
        {"keywords", {{"k2", "Budget"}}, "#Budget and @Budget", '#', "#[Budget](k2) and @Budget"},
        {"nothing known", {}, "@Ann", '@', "@Ann"},
        {"empty text", members, "", '@', ""},
        {"begins with [ but is not JSON", members, "[@Ann", '@', "[@[Ann](1)"},
        {"JSON but not a delta", members, R"j(["@Ann"])j", '@', R"j(["@[Ann](1)"])j"},
        // In a delta only string inserts change; embeds and attributes stay.
        {"delta", members,
         R"j([{"insert":"hi @Ann"},{"insert":{"image":"@Ann.png"}},{"insert":"\n","attributes":{"bold":true}}])j",
         '@',
         R"j([{"insert":"hi @[Ann](1)"},{"insert":{"image":"@Ann.png"}},{"attributes":{"bold":true},"insert":"\n"}])j"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ComposerContent::substituteTokens(c.known, c.text, c.sigil), c.expected)
            << c.name;
    }
}

TEST(ComposerContent, KnownMentionsAreCollectedOncePerPairAnywhereInTheText) {
    // One user is known beforehand, to show that collecting adds to the lists and also skips pairs
    // that were there already.
    QList<Known> users{{"1", "Bo"}};
    QList<Known> keywords;
    // Name and id together make a pair: Ann with 7 is taken once although it occurs twice, and Ann
    // with 8 is a separate entry. Tokens with an empty name, an empty id or no closing bracket are
    // passed over.
    ComposerContent::collectKnownMentions(
        R"j([{"insert":"@[Ann](7) #[Budget](k2) @[Ann](7) @[Ann](8) @[](9) @[Cy]() @[Bo](1) @[Di](3"}])j",
        users, keywords);
    EXPECT_EQ(users, (QList<Known>{{"1", "Bo"}, {"7", "Ann"}, {"8", "Ann"}}));
    EXPECT_EQ(keywords, (QList<Known>{{"k2", "Budget"}}));
}

TEST(ComposerContent, RichOperationsAreWrittenWithMentionTokens) {
    // The member embed carries a picture path and the keyword embed a bold attribute. Neither may
    // turn up in the encoded text, since a token has room for a name and an id only.
    const QJsonArray withEmbeds{
        QJsonObject{{"insert", "Hi "}},
        insertOf(MentionEmbed::fromMention("7", "Ann", QString("p/ann.png")).toEmbedObject()),
        QJsonObject{{"insert", " "}},
        QJsonObject{{"insert", KeywordMentionEmbed::fromKeyword("k2", "Budget").toEmbedObject()},
                    {"attributes", QJsonObject{{"bold", true}}}},
        QJsonObject{{"insert", " မင်္ဂလာ\n"}},
    };
    struct Case {
        const char* name;
        QJsonArray ops;
        bool plainTextOnly;
        QString expected;
    };
    // Blank content gives an empty string in both modes, not an empty delta, while an image counts
    // as content even with no text beside it. Flattening cuts white space at the end alone: "  x
    // \n\n" becomes "  x".
    const Case cases[] = {
        {"one line", opsOf(R"j([{"insert":"hello\n"}])j"), false, R"j([{"insert":"hello\n"}])j"},
        {"one line flattened", opsOf(R"j([{"insert":"hello\n"}])j"), true, "hello"},
        {"blank", opsOf(R"j([{"insert":"  \n"},{"insert":"\t\n"}])j"), false, ""},
        {"blank flattened", opsOf(R"j([{"insert":" \n"}])j"), true, ""},
        {"an image alone is content", opsOf(R"j([{"insert":{"image":"a.png"}},{"insert":"\n"}])j"),
         false, R"j([{"insert":{"image":"a.png"}},{"insert":"\n"}])j"},
        {"formatting kept",
         opsOf(
             R"j([{"insert":"big","attributes":{"bold":true}},{"insert":"\n","attributes":{"list":"bullet"}}])j"),
         false,
         R"j([{"attributes":{"bold":true},"insert":"big"},{"attributes":{"list":"bullet"},"insert":"\n"}])j"},
        // Each embed becomes its own token insert, its attributes dropped; non-ASCII is
        // written as it is.
        {"mention embeds", withEmbeds, false,
         R"j([{"insert":"Hi "},{"insert":"@[Ann](7)"},{"insert":" "},{"insert":"#[Budget](k2)"},{"insert":" မင်္ဂလာ\n"}])j"},
        {"mention embeds flattened", withEmbeds, true, "Hi @[Ann](7) #[Budget](k2) မင်္ဂလာ"},
        {"leading white space stays when flattened", opsOf(R"j([{"insert":"  x  \n\n"}])j"), true,
         "  x"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ComposerContent::encodeRichOps(c.ops, c.plainTextOnly), c.expected) << c.name;
    }
}

// The composer writes content this way and loads it back the same way.
TEST(ComposerContent, WrittenContentLoadsBackToTheSameContent) {
    // The one-line field: trimmed, placeholders as tokens.
    MentionTextEditingController field;
    // Seeding keeps the outer spaces, so trimming is left to the caller below.
    field.seedFromRaw("  hi @[Ann](7)  ");
    EXPECT_EQ(field.text(), withPlaceholders("  hi ¤  "));
    // Trimming before expanding loses no chip, as U+FFFC is not white space. Placeholders are
    // matched to mentions by order, so the removed spaces do not shift them either.
    const QString plain = field.expandMentionPlaceholders(field.text().trimmed());
    EXPECT_EQ(plain, "hi @[Ann](7)");
    MentionTextEditingController again;
    again.seedFromRaw(plain);
    EXPECT_EQ(again.expandMentionPlaceholders(again.text()), plain);

    // The rich editor: tokens become embeds without a picture and come back as tokens.
    const QString rich =
        R"j([{"insert":"Hi "},{"insert":"@[Ann](7)"},{"insert":" and "},{"insert":"#[Budget](k2)"},{"insert":"\n"}])j";
    const std::optional<QJsonArray> decoded = QuillDeltaParser::tryDecodeDelta(rich);
    ASSERT_TRUE(decoded);
    // Each token here is an insert of its own and turns into one embed, so the count stays at 5
    // and index 1 is Ann.
    const QJsonArray embeds = mentionTokensToEmbeds(*decoded);
    ASSERT_EQ(embeds.size(), 5);
    const std::optional<CustomBlockEmbed> ann =
        CustomBlockEmbed::fromEmbedObject(embeds.at(1).toObject().value("insert").toObject());
    ASSERT_TRUE(ann);
    // The picture is empty because the stored token never held one.
    EXPECT_EQ(MentionEmbed::parsePayload(ann->data()), (MentionPayload{"7", "Ann", std::nullopt}));
    // An exact match is possible because `rich` is already written in the encoder's own compact
    // form.
    EXPECT_EQ(ComposerContent::encodeRichOps(embeds, false), rich);

    // Known mentions collected from loaded content turn typed names into tokens again.
    QList<Known> users;
    QList<Known> keywords;
    ComposerContent::collectKnownMentions(rich, users, keywords);
    // One call handles one sigil, so the calls are nested: the inner gives "@[Ann](7) #Budget" and
    // the outer then replaces the keyword.
    EXPECT_EQ(ComposerContent::substituteTokens(
                  keywords, ComposerContent::substituteTokens(users, "@Ann #Budget", '@'), '#'),
              "@[Ann](7) #[Budget](k2)");
}
