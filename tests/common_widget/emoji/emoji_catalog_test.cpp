#include "common_widget/emoji/emoji_catalog.h"
#include "common_widget/emoji/emoji_recents.h"

#include <QSet>

#include <gtest/gtest.h>

namespace {

TEST(EmojiCatalogTest, TheTableIsReadIntoTheEightGroupsWithFiveTonesOrNone) {
    const QString table =
        QStringLiteral("# a comment line\n"
                       "smileys\t😀\tgrinning face\t\n"
                       "smileys\t👋\twaving hand\t👋🏻 👋🏼 👋🏽 👋🏾 👋🏿\n"
                       "flags\t🏁\tchequered flag\n"
                       "animals\t🐶\tdog face\t🐶 🐶\n"          // not five tones: none kept
                       "component\t🏻\tlight skin tone\t\n" // not a tab
                       "food\t\tno emoji\t\n"
                       "garbage line without tabs\n");
    const QList<EmojiGroup> groups = EmojiCatalog::parseTable(table);
    ASSERT_EQ(groups.size(), 8);
    EXPECT_EQ(groups[0].category, EmojiCategory::smileys);
    EXPECT_EQ(groups[7].category, EmojiCategory::flags);
    ASSERT_EQ(groups[0].emoji.size(), 2);
    EXPECT_EQ(groups[0].emoji[0].emoji, QStringLiteral("😀"));
    EXPECT_TRUE(groups[0].emoji[0].skinTones.isEmpty());
    EXPECT_EQ(groups[0].emoji[1].skinTones.value(2), QStringLiteral("👋🏽"));
    ASSERT_EQ(groups[1].emoji.size(), 1);
    EXPECT_TRUE(groups[1].emoji[0].skinTones.isEmpty());
    EXPECT_TRUE(groups[2].emoji.isEmpty());
    EXPECT_EQ(groups[7].emoji.value(0).name, QStringLiteral("chequered flag"));
}

TEST(EmojiCatalogTest, TheColourFontDrawsSequencesAsOneGlyphAndRejectsWhatFallsApart) {
    struct Case {
        QString text;
        bool drawn;
    };
    const Case cases[] = {
        {QStringLiteral("😀"), true},
        {QStringLiteral("👋🏽"), true},           // skin-tone modifier
        {QStringLiteral("🧑‍🤝‍🧑"), true}, // ZWJ sequence
        {QStringLiteral("🇲🇲"), true},                 // flag of two regional letters
        {QStringLiteral("#️⃣"), true},            // keycap
        {QStringLiteral("😀😀"), false},                // two pictures
        {QString::fromUtf8("\xF0\x9F\x90\xB6\xE2\x80\x8D\xF0\x9F\x8D\x95"), false}, // dog ZWJ pizza
        {QString(), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(EmojiCatalog::fontDraws(c.text), c.drawn) << c.text.toStdString();
    }
}

TEST(EmojiCatalogTest, TheShippedTableKeepsNearlyEveryEmojiAndEachOnce) {
    const QList<EmojiGroup>& groups = EmojiCatalog::groups();
    ASSERT_EQ(groups.size(), 8);
    QSet<QString> seen;
    int toned = 0;
    for (const EmojiGroup& group : groups) {
        EXPECT_FALSE(group.emoji.isEmpty()) << int(group.category);
        for (const EmojiEntry& entry : group.emoji) {
            EXPECT_FALSE(seen.contains(entry.emoji)) << entry.emoji.toStdString();
            seen.insert(entry.emoji);
            toned += entry.skinTones.isEmpty() ? 0 : 1;
        }
    }
    // Emoji 15.0 has 1870 emoji without tones, 306 of them with five tones;
    // the colour font of the same release draws them all.
    EXPECT_GE(seen.size(), 1800);
    EXPECT_GE(toned, 290);
}

TEST(EmojiRecentsTest, ANewPickGoesFirstARepeatMovesUpAndOnly28AreKept) {
    EmojiRecents::reset();
    EmojiRecents::add(QStringLiteral("😀"));
    EmojiRecents::add(QStringLiteral("🐶"));
    EmojiRecents::add(QStringLiteral("😀"));
    EmojiRecents::add(QString()); // ignored
    EXPECT_EQ(EmojiRecents::list(), (QStringList{QStringLiteral("😀"), QStringLiteral("🐶")}));

    const QList<EmojiEntry>& food = EmojiCatalog::groups()[2].emoji;
    ASSERT_GE(food.size(), 30);
    for (int i = 0; i < 30; ++i) {
        EmojiRecents::add(food[i].emoji);
    }
    const QStringList recents = EmojiRecents::list();
    EXPECT_EQ(recents.size(), EmojiRecents::kMaxRecents);
    EXPECT_EQ(recents.first(), food[29].emoji);
    EXPECT_FALSE(recents.contains(QStringLiteral("🐶")));
    EmojiRecents::reset();
}

} // namespace
