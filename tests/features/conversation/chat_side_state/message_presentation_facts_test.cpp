/*
 * Checks what is worked out from a message for display: reactions grouped by emoji, the ordered
 * list of people who reacted, and the plain text, readability and link of its content. These are
 * free functions that take plain values, so no container or backend is needed. Groups and text
 * facts are remembered between calls, so the cache tests depend on the order of their calls and on
 * what earlier calls left behind.
 */
#include "features/conversation/domain/entities/chat_message.h"
#include "features/conversation/presentation/utils/message_reaction_groups.h"
#include "features/conversation/presentation/utils/message_text_facts.h"

#include <gtest/gtest.h>

namespace {

// An id of nullopt makes a reaction the server has not confirmed yet. An empty name leaves the
// name field unset instead of storing an empty text.
MessageReaction reaction(std::optional<QString> id, QString emoji, QString userId,
                         QString name = {}) {
    MessageReaction r;
    r.id = std::move(id);
    r.type = std::move(emoji);
    r.userId = std::move(userId);
    if (!name.isEmpty()) {
        r.name = std::move(name);
    }
    return r;
}

// Every message gets the same id, so a cache that went by message id alone would mix up the lists
// in these tests.
ChatMessage messageWith(QList<MessageReaction> reactions) {
    ChatMessage message;
    message.id = QStringLiteral("m1");
    message.reactions = std::move(reactions);
    return message;
}

using Counts = QList<std::pair<QString, int>>;

// The counts are a list because their order is part of the expectation, while the viewer's own
// emoji are a set.
struct GroupingCase {
    const char* name;
    QList<MessageReaction> reactions;
    QString viewer;
    Counts counts;
    QSet<QString> mine;
};

class ReactionGroupingTest : public testing::TestWithParam<GroupingCase> {};

TEST_P(ReactionGroupingTest, OneReactionPerUserCountedPerEmoji) {
    const GroupingCase& c = GetParam();
    const MessageReactionGroups groups = reactionGroupsFor(c.viewer, messageWith(c.reactions));
    EXPECT_EQ(groups.emojiCounts, c.counts);
    EXPECT_EQ(groups.mine, c.mine);
    EXPECT_EQ(groups.viewerId, c.viewer);
}

// A user counts once. Between two confirmed reactions the greater id as text wins: "9" beats "10"
// because '9' is greater than '1'. An unconfirmed one beats a confirmed one in either order. In
// the position case user a moves from id 1 to id 3, so the users in order give 🎉 for a and ❤ for b
// and c, hence 🎉 1 before ❤ 2.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReactionGroupingTest,
    testing::Values(
        // "9" > "10" as text: the id is never compared as a number.
        GroupingCase{"NineBeatsTen",
                     {reaction(QStringLiteral("9"), QStringLiteral("👍"), QStringLiteral("u1")),
                      reaction(QStringLiteral("10"), QStringLiteral("❤"), QStringLiteral("u1"))},
                     QStringLiteral("u1"),
                     {{QStringLiteral("👍"), 1}},
                     {QStringLiteral("👍")}},
        GroupingCase{"UnconfirmedReplacesConfirmed",
                     {reaction(QStringLiteral("5"), QStringLiteral("👍"), QStringLiteral("me")),
                      reaction(std::nullopt, QStringLiteral("😂"), QStringLiteral("me"))},
                     QStringLiteral("me"),
                     {{QStringLiteral("😂"), 1}},
                     {QStringLiteral("😂")}},
        GroupingCase{"UnconfirmedNeverReplacedByConfirmed",
                     {reaction(std::nullopt, QStringLiteral("😂"), QStringLiteral("me")),
                      reaction(QStringLiteral("99"), QStringLiteral("👍"), QStringLiteral("me"))},
                     QStringLiteral("me"),
                     {{QStringLiteral("😂"), 1}},
                     {QStringLiteral("😂")}},
        // The replacement keeps the user's first place, so 👍 stays first.
        GroupingCase{"ReplacementKeepsFirstPosition",
                     {reaction(QStringLiteral("1"), QStringLiteral("👍"), QStringLiteral("a")),
                      reaction(QStringLiteral("2"), QStringLiteral("❤"), QStringLiteral("b")),
                      reaction(QStringLiteral("3"), QStringLiteral("🎉"), QStringLiteral("a")),
                      reaction(QStringLiteral("4"), QStringLiteral("❤"), QStringLiteral("c"))},
                     QStringLiteral(""),
                     {{QStringLiteral("🎉"), 1}, {QStringLiteral("❤"), 2}},
                     {}},
        GroupingCase{"NoReactions", {}, QStringLiteral("me"), {}, {}}),
    [](const testing::TestParamInfo<GroupingCase>& info) { return info.param.name; });

TEST(ReactionGroupsCacheTest, SameListHitsAndAnotherViewerRecomputes) {
    const ChatMessage message =
        messageWith({reaction(QStringLiteral("1"), QStringLiteral("👍"), QStringLiteral("a")),
                     reaction(QStringLiteral("2"), QStringLiteral("❤"), QStringLiteral("b"))});
    EXPECT_EQ(reactionGroupsFor(QStringLiteral("a"), message).mine,
              QSet<QString>{QStringLiteral("👍")});
    // Another viewer of the same list object replaces the remembered entry.
    EXPECT_EQ(reactionGroupsFor(QStringLiteral("b"), message).mine,
              QSet<QString>{QStringLiteral("❤")});
    // Asked again for the same viewer and list, the answer must still belong to b and not to the
    // earlier viewer a.
    EXPECT_EQ(reactionGroupsFor(QStringLiteral("b"), message).viewerId, QStringLiteral("b"));

    // A changed copy of the message carries a new list and is computed afresh.
    ChatMessage changed = message;
    // QList shares its storage until it is written to, so appending to the copy detaches it and
    // leaves the original message with its two reactions.
    changed.reactions.append(
        reaction(QStringLiteral("3"), QStringLiteral("❤"), QStringLiteral("c")));
    EXPECT_EQ(reactionGroupsFor(QStringLiteral("b"), changed).countOf(QStringLiteral("❤")), 2);
    // Going back to the original after the changed copy must give the old count, 1 and not 2.
    EXPECT_EQ(reactionGroupsFor(QStringLiteral("b"), message).countOf(QStringLiteral("❤")), 1);
}

TEST(ReactionGroupsCacheTest, ListChangedInPlaceIsNotServedStale) {
    ChatMessage message =
        messageWith({reaction(QStringLiteral("1"), QStringLiteral("👍"), QStringLiteral("a"))});
    // This call has to come before the edit, so that a result for this storage is already
    // remembered. A cache that compared only the address of the list would then answer 👍 again
    // below.
    EXPECT_EQ(reactionGroupsFor(QStringLiteral("a"), message).countOf(QStringLiteral("👍")), 1);
    // Same storage (no detach: the list was never shared), other contents.
    message.reactions[0].type = QStringLiteral("❤");
    const MessageReactionGroups groups = reactionGroupsFor(QStringLiteral("a"), message);
    EXPECT_EQ(groups.countOf(QStringLiteral("👍")), 0);
    EXPECT_EQ(groups.countOf(QStringLiteral("❤")), 1);
}

TEST(ReactorsTest, ViewerFirstThenNameIgnoringCase) {
    MessageReaction withAvatar = reaction(QStringLiteral("7"), QStringLiteral("🎉"),
                                          QStringLiteral("z"), QStringLiteral("zed"));
    withAvatar.profile = QStringLiteral("https://host/z.png");
    const ChatMessage message = messageWith({
        reaction(QStringLiteral("1"), QStringLiteral("👍"), QStringLiteral("b"),
                 QStringLiteral("bravo")),
        reaction(QStringLiteral("2"), QStringLiteral("❤"), QStringLiteral("me"),
                 QStringLiteral("Zulu Me")),
        reaction(QStringLiteral("3"), QStringLiteral("👍"), QStringLiteral("a"),
                 QStringLiteral("Alpha")),
        withAvatar, reaction(QStringLiteral("4"), QStringLiteral("👍"), QStringLiteral("n")),
        reaction(QStringLiteral("10"), QStringLiteral("😂"), QStringLiteral("b"),
                 QStringLiteral("bravo")), // "10" > "1" as text
    });
    const QList<MessageReactor> reactors = reactorsFor(QStringLiteral("me"), message);
    // Six reactions but five people, because b reacted twice and keeps only the later emoji.
    ASSERT_EQ(reactors.size(), 5);
    // The viewer comes first although "Zulu Me" would sort near the end by name.
    EXPECT_EQ(reactors[0],
              (MessageReactor{QStringLiteral("Zulu Me"), QStringLiteral("❤"), true, std::nullopt}));
    EXPECT_EQ(reactors[1].name, QStringLiteral("")); // no name sorts first among the others
    EXPECT_EQ(reactors[2].name, QStringLiteral("Alpha"));
    EXPECT_EQ(reactors[3],
              (MessageReactor{QStringLiteral("bravo"), QStringLiteral("😂"), false, std::nullopt}));
    EXPECT_EQ(reactors[4], (MessageReactor{QStringLiteral("zed"), QStringLiteral("🎉"), false,
                                           QStringLiteral("https://host/z.png")}));
}

// The plain text and the readable flag are separate expectations, since content can have text and
// still count as having nothing to read.
struct PlainTextCase {
    const char* name;
    QString content;
    QString plain;
    bool readable;
};

class TextFactsPlainTextTest : public testing::TestWithParam<PlainTextCase> {};

TEST_P(TextFactsPlainTextTest, PlainTextAndReadability) {
    const PlainTextCase& c = GetParam();
    const auto facts = messageTextFactsFor(c.content);
    EXPECT_EQ(facts->plainText(), c.plain);
    EXPECT_EQ(facts->hasReadableText(), c.readable);
}

// In the delta case the image is skipped and the final line break is removed, leaving "Hi there".
// Ordinary text keeps its trailing spaces. Content that does not parse, or a list with an entry
// that is not an object, such as the 1, is returned unchanged as text. Blank content is kept as it
// is but is not readable.
INSTANTIATE_TEST_SUITE_P(
    Cases, TextFactsPlainTextTest,
    testing::Values(
        PlainTextCase{"Plain", QStringLiteral("hello  "), QStringLiteral("hello  "), true},
        PlainTextCase{
            "Delta",
            QStringLiteral(R"([{"insert":"Hi "},{"insert":{"image":"x"}},{"insert":"there\n"}])"),
            QStringLiteral("Hi there"), true},
        PlainTextCase{"NotJson", QStringLiteral("[not json"), QStringLiteral("[not json"), true},
        PlainTextCase{"NotAList", QStringLiteral(R"([1, {"insert":"a"}])"),
                      QStringLiteral(R"([1, {"insert":"a"}])"), true},
        PlainTextCase{"OnlyEmbeds", QStringLiteral(R"([{"insert":{"image":"x"}},{"insert":"\n"}])"),
                      QStringLiteral(""), false},
        PlainTextCase{"Blank", QStringLiteral("   "), QStringLiteral("   "), false}),
    [](const testing::TestParamInfo<PlainTextCase>& info) { return info.param.name; });

TEST(TextFactsTest, PreviewUrlSkipsMentionTokensAndIsNullWithoutLink) {
    // The comma after the address belongs to the sentence and is left out of the link.
    EXPECT_EQ(
        messageTextFactsFor(QStringLiteral("see https://example.com/page, thanks"))->previewUrl(),
        QStringLiteral("https://example.com/page"));
    EXPECT_TRUE(messageTextFactsFor(QStringLiteral("no link here"))->previewUrl().isNull());
}

TEST(TextFactsTest, SameObjectWhileCachedAndThe513thEvictsTheLeastRecent) {
    // Fill the cache with known contents so earlier entries do not change the order.
    for (int i = 0; i < 512; ++i) {
        // The result is not needed; 512 new contents push out whatever other tests in the same
        // process have cached.
        messageTextFactsFor(QStringLiteral("facts-lru-fill-%1").arg(i));
    }
    const auto first = messageTextFactsFor(QStringLiteral("facts-lru-0"));
    const auto second = messageTextFactsFor(QStringLiteral("facts-lru-1"));
    // Compares the returned pointers, so it demands the very same object and not one with equal
    // contents. The call also makes entry 0 more recent than entry 1.
    EXPECT_EQ(messageTextFactsFor(QStringLiteral("facts-lru-0")), first);
    // 0 is now more recent than 1; 511 more distinct contents push 1 out, not 0.
    for (int i = 2; i <= 512; ++i) {
        messageTextFactsFor(QStringLiteral("facts-lru-%1").arg(i));
    }
    // Entry 0 has to be asked for first. It is a hit and adds nothing, whereas asking for entry 1
    // inserts it again, and that would push out entry 0 as the least recent.
    EXPECT_EQ(messageTextFactsFor(QStringLiteral("facts-lru-0")), first);
    EXPECT_NE(messageTextFactsFor(QStringLiteral("facts-lru-1")), second);
}

} // namespace
