#pragma once

#include <QFont>
#include <QList>
#include <QString>
#include <QStringList>

// The emoji tabs after the recents, in the order the pickers show them.
enum class EmojiCategory { smileys, animals, food, activities, travel, objects, symbols, flags };

struct EmojiEntry {
    QString emoji;
    QString name;
    // Light to dark; empty when the emoji takes no skin tone.
    QStringList skinTones;
};

struct EmojiGroup {
    EmojiCategory category;
    QList<EmojiEntry> emoji;
};

// The emoji the pickers offer: "assets/emoji/emoji_table.tsv" read once, with
// only the emoji the colour font draws kept (and a skin-tone row only when it
// draws all five).
class EmojiCatalog {
public:
    static constexpr char logName[] = "EmojiCatalog";

    // Loaded on first use; later calls return the same groups.
    static const QList<EmojiGroup>& groups();
    static const QList<EmojiCategory>& categories();
    // The font the pickers draw emoji in, at `pixelSize`. It takes no glyphs
    // from other fonts, so a joined sequence is shaped inside the colour font
    // into its one picture.
    static QFont emojiFont(int pixelSize);
    // The compatibility check: the colour font has a glyph for every code
    // point of `emoji` (joiners, variation selectors, the keycap mark and tag
    // characters aside). A table lookup, cheap enough for every emoji at once.
    static bool fontDraws(const QString& emoji);
    // The full check: fontDraws and the emoji shapes to exactly one picture's
    // width. Shaping costs about a third of a millisecond per emoji.
    static bool drawsAsOneGlyph(const QString& emoji);

    // The emoji whose name contains `query` (trimmed, any case), in picker order; none
    // for an empty query.
    static QList<EmojiEntry> search(const QString& query);

    // Parses the table's text; lines that are not a known category with an
    // emoji are dropped. No font check.
    static QList<EmojiGroup> parseTable(const QString& text);
};
