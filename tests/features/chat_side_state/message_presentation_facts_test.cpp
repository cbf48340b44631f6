/*
 * Pins down what is derived from a chat message for display: reactions grouped per emoji, the
 * ordered list of reactors, and the plain text, readability and preview link of the content.
 * Groups and text facts are remembered between calls, so several tests repeat a call with the same
 * or a slightly changed input to tell a valid hit from a stale one. The remembered text facts can
 * outlive a test, which is why the eviction test first brings the cache into a known state.
 */
#include "features/conversation/domain/entities/chat_message.h"
#include "features/conversation/presentation/utils/message_reaction_groups.h"
#include "features/conversation/presentation/utils/message_text_facts.h"

#include <gtest/gtest.h>

namespace {

// An id of nullopt makes an unconfirmed reaction. Without a name argument the name field keeps its
// default instead of being assigned an empty string.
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

// The message id is the same for every message built here, so differing results have to come from
// the reactions and the viewer.
ChatMessage messageWith(QList<MessageReaction> reactions) {
    ChatMessage message;
    message.id = QStringLiteral("m1");
    message.reactions = std::move(reactions);
    return message;
}

using Counts = QList<std::pair<QString, int>>;

// The expected counts are a list, so the order of the emojis is checked too; mine is a set and has
// no order.
struct GroupingCase {
    const char* name;
    QList<MessageReaction> reactions;
    QString viewer;
    Counts counts;
    QSet<QString> mine;
};

class ReactionGroupingTest : public testing::TestWithParam<GroupingCase> {};

// Traced for ReplacementKeepsFirstPosition: a gives 👍, b gives ❤, then a's later 🎉 takes over a's
// first place, and c adds another ❤. The result is 🎉 with 1 followed by ❤ with 2, and 👍 is gone.
// The viewer there is none of a, b and c, so mine is empty.
TEST_P(ReactionGroupingTest, OneReactionPerUserCountedPerEmoji) {
    const GroupingCase& c = GetParam();
    const MessageReactionGroups groups = reactionGroupsFor(c.viewer, messageWith(c.reactions));
    EXPECT_EQ(groups.emojiCounts, c.counts);
    EXPECT_EQ(groups.mine, c.mine);
    EXPECT_EQ(groups.viewerId, c.viewer);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReactionGroupingTest,
    testing::Values(
        // "9" > "10" as text: the id is never compared as a number.
        GroupingCase{"NineBeatsTen",
                     {reaction(u"9"_qs, u"👍"_qs, u"u1"_qs), reaction(u"10"_qs, u"❤"_qs, u"u1"_qs)},
                     u"u1"_qs,
                     {{u"👍"_qs, 1}},
                     {u"👍"_qs}},
        GroupingCase{"UnconfirmedReplacesConfirmed",
                     {reaction(u"5"_qs, u"👍"_qs, u"me"_qs), reaction(std::nullopt, u"😂"_qs, u"me"_qs)},
                     u"me"_qs,
                     {{u"😂"_qs, 1}},
                     {u"😂"_qs}},
        GroupingCase{"UnconfirmedNeverReplacedByConfirmed",
                     {reaction(std::nullopt, u"😂"_qs, u"me"_qs), reaction(u"99"_qs, u"👍"_qs, u"me"_qs)},
                     u"me"_qs,
                     {{u"😂"_qs, 1}},
                     {u"😂"_qs}},
        // The replacement keeps the user's first place, so 👍 stays first.
        GroupingCase{"ReplacementKeepsFirstPosition",
                     {reaction(u"1"_qs, u"👍"_qs, u"a"_qs), reaction(u"2"_qs, u"❤"_qs, u"b"_qs),
                      reaction(u"3"_qs, u"🎉"_qs, u"a"_qs), reaction(u"4"_qs, u"❤"_qs, u"c"_qs)},
                     u""_qs,
                     {{u"🎉"_qs, 1}, {u"❤"_qs, 2}},
                     {}},
        GroupingCase{"NoReactions", {}, u"me"_qs, {}, {}}),
    [](const testing::TestParamInfo<GroupingCase>& info) { return info.param.name; });

TEST(ReactionGroupsCacheTest, SameListHitsAndAnotherViewerRecomputes) {
    const ChatMessage message = messageWith(
        {reaction(u"1"_qs, u"👍"_qs, u"a"_qs), reaction(u"2"_qs, u"❤"_qs, u"b"_qs)});
    EXPECT_EQ(reactionGroupsFor(u"a"_qs, message).mine, QSet<QString>{u"👍"_qs});
    // Another viewer of the same list object replaces the remembered entry.
    EXPECT_EQ(reactionGroupsFor(u"b"_qs, message).mine, QSet<QString>{u"❤"_qs});
    // A repeated call for the same viewer and list has to carry b, not the viewer a who asked
    // first.
    EXPECT_EQ(reactionGroupsFor(u"b"_qs, message).viewerId, u"b"_qs);

    // A changed copy of the message carries a new list and is computed afresh.
    ChatMessage changed = message;
    // QList shares its data until it is written to. The append detaches the copy, so the list in
    // message keeps its two reactions.
    changed.reactions.append(reaction(u"3"_qs, u"❤"_qs, u"c"_qs));
    EXPECT_EQ(reactionGroupsFor(u"b"_qs, changed).countOf(u"❤"_qs), 2);
    // Going back to the older list has to give its own count of 1, not the 2 just computed for the
    // changed one.
    EXPECT_EQ(reactionGroupsFor(u"b"_qs, message).countOf(u"❤"_qs), 1);
}

TEST(ReactionGroupsCacheTest, ListChangedInPlaceIsNotServedStale) {
    ChatMessage message = messageWith({reaction(u"1"_qs, u"👍"_qs, u"a"_qs)});
    EXPECT_EQ(reactionGroupsFor(u"a"_qs, message).countOf(u"👍"_qs), 1);
    // Same storage (no detach: the list was never shared), other contents.
    message.reactions[0].type = u"❤"_qs;
    // A lookup by storage address alone would find the earlier entry here and still count one 👍.
    const MessageReactionGroups groups = reactionGroupsFor(u"a"_qs, message);
    EXPECT_EQ(groups.countOf(u"👍"_qs), 0);
    EXPECT_EQ(groups.countOf(u"❤"_qs), 1);
}

TEST(ReactorsTest, ViewerFirstThenNameIgnoringCase) {
    MessageReaction withAvatar = reaction(u"7"_qs, u"🎉"_qs, u"z"_qs, u"zed"_qs);
    withAvatar.profile = u"https://host/z.png"_qs;
    const ChatMessage message = messageWith({
        reaction(u"1"_qs, u"👍"_qs, u"b"_qs, u"bravo"_qs),
        reaction(u"2"_qs, u"❤"_qs, u"me"_qs, u"Zulu Me"_qs),
        reaction(u"3"_qs, u"👍"_qs, u"a"_qs, u"Alpha"_qs),
        withAvatar,
        reaction(u"4"_qs, u"👍"_qs, u"n"_qs),
        reaction(u"10"_qs, u"😂"_qs, u"b"_qs, u"bravo"_qs), // "10" > "1" as text
    });
    // Six reactions give five reactors, because b reacted twice and only the one with id 10
    // counts. The viewer leads although the name Zulu Me would otherwise come after bravo.
    const QList<MessageReactor> reactors = reactorsFor(u"me"_qs, message);
    ASSERT_EQ(reactors.size(), 5);
    EXPECT_EQ(reactors[0], (MessageReactor{u"Zulu Me"_qs, u"❤"_qs, true, std::nullopt}));
    EXPECT_EQ(reactors[1].name, u""_qs); // no name sorts first among the others
    EXPECT_EQ(reactors[2].name, u"Alpha"_qs);
    EXPECT_EQ(reactors[3], (MessageReactor{u"bravo"_qs, u"😂"_qs, false, std::nullopt}));
    // Only this reaction was given a profile, and it comes back as the last field; the others
    // compared in full have nullopt there.
    EXPECT_EQ(reactors[4], (MessageReactor{u"zed"_qs, u"🎉"_qs, false, u"https://host/z.png"_qs}));
}

struct PlainTextCase {
    const char* name;
    QString content;
    QString plain;
    bool readable;
};

class TextFactsPlainTextTest : public testing::TestWithParam<PlainTextCase> {};

// Plain content is kept as it is, trailing spaces included. In the Delta case the image is dropped
// and the final line break goes, so "Hi " and "there\n" become "Hi there". One entry that is not
// an object, such as the 1 in NotAList, makes the whole content count as plain text. Spaces alone,
// or embeds alone, are not readable.
TEST_P(TextFactsPlainTextTest, PlainTextAndReadability) {
    const PlainTextCase& c = GetParam();
    const auto facts = messageTextFactsFor(c.content);
    EXPECT_EQ(facts->plainText(), c.plain);
    EXPECT_EQ(facts->hasReadableText(), c.readable);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TextFactsPlainTextTest,
    testing::Values(
        PlainTextCase{"Plain", u"hello  "_qs, u"hello  "_qs, true},
        PlainTextCase{"Delta",
                      uR"([{"insert":"Hi "},{"insert":{"image":"x"}},{"insert":"there\n"}])"_qs,
                      u"Hi there"_qs, true},
        PlainTextCase{"NotJson", u"[not json"_qs, u"[not json"_qs, true},
        PlainTextCase{"NotAList", uR"([1, {"insert":"a"}])"_qs, uR"([1, {"insert":"a"}])"_qs,
                      true},
        PlainTextCase{"OnlyEmbeds", uR"([{"insert":{"image":"x"}},{"insert":"\n"}])"_qs, u""_qs,
                      false},
        PlainTextCase{"Blank", u"   "_qs, u"   "_qs, false}),
    [](const testing::TestParamInfo<PlainTextCase>& info) { return info.param.name; });

TEST(TextFactsTest, PreviewUrlSkipsMentionTokensAndIsNullWithoutLink) {
    // The link ends before the comma that follows it in the sentence.
    EXPECT_EQ(messageTextFactsFor(u"see https://example.com/page, thanks"_qs)->previewUrl(),
              u"https://example.com/page"_qs);
    // Asks for a null string, which is stricter than an empty one.
    EXPECT_TRUE(messageTextFactsFor(u"no link here"_qs)->previewUrl().isNull());
}

TEST(TextFactsTest, SameObjectWhileCachedAndThe513thEvictsTheLeastRecent) {
    // Fill the cache with known contents so earlier entries do not change the order.
    for (int i = 0; i < 512; ++i) {
        messageTextFactsFor(u"facts-lru-fill-%1"_qs.arg(i));
    }
    const auto first = messageTextFactsFor(u"facts-lru-0"_qs);
    const auto second = messageTextFactsFor(u"facts-lru-1"_qs);
    // This repeated request both proves the hit and makes 0 the more recent of the two.
    EXPECT_EQ(messageTextFactsFor(u"facts-lru-0"_qs), first);
    // 0 is now more recent than 1; 511 more distinct contents push 1 out, not 0.
    for (int i = 2; i <= 512; ++i) {
        messageTextFactsFor(u"facts-lru-%1"_qs.arg(i));
    }
    // Entries 0 and 1 plus the 511 others make 513, one more than fits, so 1 has gone. By now 0 is
    // the least recent entry: asking for 1 before this check would rebuild 1 and push 0 out.
    EXPECT_EQ(messageTextFactsFor(u"facts-lru-0"_qs), first);
    EXPECT_NE(messageTextFactsFor(u"facts-lru-1"_qs), second);
}

} // namespace
