/*
 * Exercises the emoji catalogue from raw text to recent picks. A small hand-written table goes
 * through the parser first, then the colour font is asked about single, joined and undrawable
 * sequences. The built-in groups must pass that same one-glyph check, tones included. The last
 * test feeds one of those groups into the recents, which are static state shared by the whole
 * process, so it resets them before and after itself.
 */
#include "common_widget/emoji/emoji_catalog.h"
#include "common_widget/emoji/emoji_recents.h"

#include <QSet>

#include <gtest/gtest.h>

namespace {

TEST(EmojiCatalogTest, TheTableIsReadIntoTheEightGroupsWithFiveTonesOrNone) {
    // Columns are group, emoji, name and space-separated tones, split by tabs. The flags row ends
    // after the name and must still be read.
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
    // All eight groups come back even when no row filled them, which the fixed indexes below rely
    // on.
    ASSERT_EQ(groups.size(), 8);
    EXPECT_EQ(groups[0].category, EmojiCategory::smileys);
    EXPECT_EQ(groups[7].category, EmojiCategory::flags);
    ASSERT_EQ(groups[0].emoji.size(), 2);
    EXPECT_EQ(groups[0].emoji[0].emoji, QStringLiteral("😀"));
    EXPECT_TRUE(groups[0].emoji[0].skinTones.isEmpty());
    EXPECT_EQ(groups[0].emoji[1].skinTones.value(2), QStringLiteral("👋🏽"));
    // A bad tone list costs the dog its tones, not its place in the group.
    ASSERT_EQ(groups[1].emoji.size(), 1);
    EXPECT_TRUE(groups[1].emoji[0].skinTones.isEmpty());
    // Group 2 is food, whose one row has an empty emoji column and is dropped.
    EXPECT_TRUE(groups[2].emoji.isEmpty());
    EXPECT_EQ(groups[7].emoji.value(0).name, QStringLiteral("chequered flag"));
}

TEST(EmojiCatalogTest, TheColourFontDrawsKnownEmojiAndJoinedSequencesAsOnePicture) {
    struct Case {
        const char* what;
        QString text;
        bool hasGlyphs;
        bool oneGlyph;
    };
    const Case cases[] = {
        {"single", QStringLiteral("😀"), true, true},
        {"skin tone", QStringLiteral("👋🏽"), true, true},
        {"joined people", QStringLiteral("🧑‍🤝‍🧑"), true, true},
        {"joined with a selector", QStringLiteral("🕵️‍♂️"), true, true},
        {"regional letters", QStringLiteral("🇲🇲"), true, true},
        {"keycap", QStringLiteral("#️⃣"), true, true},
        {"two pictures", QStringLiteral("😀😀"), true, false},
        {"a join the font does not know", QStringLiteral("🐶‍🍕"), true, false},
        {"a letter", QStringLiteral("a"), false, false},
        {"unassigned", QString::fromUcs4(U"\U0001FAFF"), false, false},
        {"nothing", QString(), false, false},
    };
    for (const Case& c : cases) {
        // The two answers differ for sequences the font can draw but does not join: two faces have
        // glyphs, yet make two pictures.
        EXPECT_EQ(EmojiCatalog::fontDraws(c.text), c.hasGlyphs) << c.what;
        EXPECT_EQ(EmojiCatalog::drawsAsOneGlyph(c.text), c.oneGlyph) << c.what;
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
            // What the picker offers is drawn as one picture, tones included.
            EXPECT_TRUE(EmojiCatalog::drawsAsOneGlyph(entry.emoji)) << entry.emoji.toStdString();
            // Inside this loop the name toned means the string and hides the counter, which is
            // visible again at the addition below.
            for (const QString& toned : entry.skinTones) {
                EXPECT_TRUE(EmojiCatalog::drawsAsOneGlyph(toned)) << toned.toStdString();
            }
            EXPECT_FALSE(seen.contains(entry.emoji)) << entry.emoji.toStdString();
            seen.insert(entry.emoji);
            toned += entry.skinTones.isEmpty() ? 0 : 1;
        }
    }
    // Emoji 15.0 has 1870 emoji without tones, 305 of them with five tones;
    // the colour font of the same release draws them all.
    EXPECT_EQ(seen.size(), 1870);
    // Counts entries that have tones, not the tones: a hand with five tones adds 1.
    EXPECT_EQ(toned, 305);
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
    // Thirty distinct picks overflow a list of 28, so food[29] down to food[2] remain and both
    // earlier picks fall off the end.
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
