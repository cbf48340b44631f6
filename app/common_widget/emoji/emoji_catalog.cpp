/*
 * Loads the emoji table, drops what the emoji font cannot draw and serves the rest by group or by
 * name search. The first call to groups() reads the file, parses it with parseTable() and filters
 * it through fontDraws(); the result is kept for the life of the process, and search() walks that
 * same list. Both the parsing and the font checks can also be called on their own.
 */
#include "common_widget/emoji/emoji_catalog.h"

#include "core/logging/dev_log.h"
#include "shared/assets/asset_resolver.h"
#include "shared/theme/app_fonts.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFontMetricsF>
#include <QHash>
#include <QRawFont>

namespace {

// Maps the first field of a table row to its category; parseTable() skips rows whose key is not
// listed here.
const QHash<QString, EmojiCategory>& categoryKeys() {
    static const QHash<QString, EmojiCategory> keys = {
        {QStringLiteral("smileys"), EmojiCategory::smileys},
        {QStringLiteral("animals"), EmojiCategory::animals},
        {QStringLiteral("food"), EmojiCategory::food},
        {QStringLiteral("activities"), EmojiCategory::activities},
        {QStringLiteral("travel"), EmojiCategory::travel},
        {QStringLiteral("objects"), EmojiCategory::objects},
        {QStringLiteral("symbols"), EmojiCategory::symbols},
        {QStringLiteral("flags"), EmojiCategory::flags},
    };
    return keys;
}

QList<EmojiGroup> loadCheckedGroups() {
    QElapsedTimer clock;
    clock.start();
    QFile file(AssetResolver::resolve(QStringLiteral("assets/emoji/emoji_table.tsv")));
    if (!file.open(QIODevice::ReadOnly)) {
        devLogAs<EmojiCatalog>(QStringLiteral("emoji table missing; pickers stay empty"));
        // This empty result is cached by groups() as well, so the file is not tried again until
        // the next start.
        return {};
    }
    QList<EmojiGroup> groups = EmojiCatalog::parseTable(QString::fromUtf8(file.readAll()));
    int kept = 0;
    for (EmojiGroup& group : groups) {
        QList<EmojiEntry> drawn;
        drawn.reserve(group.emoji.size());
        for (EmojiEntry& entry : group.emoji) {
            if (!EmojiCatalog::fontDraws(entry.emoji)) {
                continue;
            }
            for (const QString& toned : entry.skinTones) {
                if (!EmojiCatalog::fontDraws(toned)) {
                    // Tones are offered as a full set or not at all: one that cannot be drawn
                    // clears the list, while the base emoji stays.
                    entry.skinTones.clear();
                    break;
                }
            }
            drawn.append(std::move(entry));
        }
        // Has to come before the move on the next line. It counts base emoji only, not their
        // tones.
        kept += drawn.size();
        group.emoji = std::move(drawn);
    }
    devLogAs<EmojiCatalog>(
        QStringLiteral("%1 emoji drawable (%2 ms)").arg(kept).arg(clock.elapsed()));
    return groups;
}

} // namespace

const QList<EmojiGroup>& EmojiCatalog::groups() {
    static const QList<EmojiGroup> loaded = loadCheckedGroups();
    return loaded;
}

// Matches anywhere inside the name and ignores case, so " Cat " finds a name containing "location"
// too. Results keep the table's group order, and a blank query finds nothing rather than
// everything.
QList<EmojiEntry> EmojiCatalog::search(const QString& query) {
    const QString needle = query.trimmed().toLower();
    QList<EmojiEntry> found;
    if (needle.isEmpty()) {
        return found;
    }
    for (const EmojiGroup& group : groups()) {
        for (const EmojiEntry& entry : group.emoji) {
            if (entry.name.toLower().contains(needle)) {
                found.append(entry);
            }
        }
    }
    return found;
}

// The order matters beyond display: parseTable() creates the groups in this order and then indexes
// them by the enum's numeric value, so each category's position here must equal that value.
const QList<EmojiCategory>& EmojiCatalog::categories() {
    static const QList<EmojiCategory> all = {
        EmojiCategory::smileys,    EmojiCategory::animals, EmojiCategory::food,
        EmojiCategory::activities, EmojiCategory::travel,  EmojiCategory::objects,
        EmojiCategory::symbols,    EmojiCategory::flags,
    };
    return all;
}

QFont EmojiCatalog::emojiFont(int pixelSize) {
    QFont font(AppFonts::emojiFamily());
    // Qt rejects pixel sizes of zero or below, so 1 is the least used.
    font.setPixelSize(qMax(1, pixelSize));
    // Keeps Qt from filling in missing glyphs from other fonts, so that what is drawn agrees with
    // the check in fontDraws().
    font.setStyleStrategy(QFont::NoFontMerging);
    return font;
}

bool EmojiCatalog::fontDraws(const QString& emoji) {
    // Made on the first call and reused, so the emoji font has to be available by then.
    static const QRawFont raw = QRawFont::fromFont(emojiFont(28));
    if (emoji.isEmpty() || !raw.isValid()) {
        return false;
    }
    for (const char32_t codePoint : emoji.toUcs4()) {
        // Joiners, variation selectors, the enclosing keycap and tag characters only modify their
        // neighbours, so the font need not list them. For U+1F468 U+200D U+1F469 only the two
        // people are checked; whether they join into one picture is left to drawsAsOneGlyph().
        const bool invisible = codePoint == 0x200D || codePoint == 0xFE0E || codePoint == 0xFE0F ||
                               codePoint == 0x20E3 ||
                               (codePoint >= 0xE0020 && codePoint <= 0xE007F);
        if (!invisible && !raw.supportsCharacter(static_cast<uint>(codePoint))) {
            return false;
        }
    }
    return true;
}

bool EmojiCatalog::drawsAsOneGlyph(const QString& emoji) {
    if (!fontDraws(emoji)) {
        return false;
    }
    const QFontMetricsF metrics(emojiFont(28));
    // One plain emoji serves as the reference width; two unjoined pictures measure about twice
    // that and fail the half-pixel tolerance.
    static const qreal single = metrics.horizontalAdvance(QStringLiteral("\U0001F600"));
    // A sequence the font does not join comes out as several pictures.
    return qAbs(metrics.horizontalAdvance(emoji) - single) < 0.5;
}

QList<EmojiGroup> EmojiCatalog::parseTable(const QString& text) {
    QList<EmojiGroup> groups;
    for (EmojiCategory category : categories()) {
        // Each category gets its group up front, even if no row fills it, so the indexing below
        // stays in range.
        groups.append(EmojiGroup{category, {}});
    }
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (const QString& line : lines) {
        if (line.isEmpty() || line.startsWith(QLatin1Char('#'))) {
            continue;
        }
        const QStringList fields = line.split(QLatin1Char('\t'));
        // Key, emoji and name are required; the tones in the fourth field are optional.
        if (fields.size() < 3 || fields[1].isEmpty()) {
            continue;
        }
        const auto key = categoryKeys().constFind(fields[0]);
        if (key == categoryKeys().constEnd()) {
            continue;
        }
        EmojiEntry entry{fields[1], fields[2], {}};
        if (fields.size() > 3 && !fields[3].isEmpty()) {
            const QStringList tones = fields[3].split(QLatin1Char(' '), Qt::SkipEmptyParts);
            // Any other number of tones is ignored, and the emoji is kept without them.
            if (tones.size() == 5) {
                entry.skinTones = tones;
            }
        }
        groups[static_cast<int>(key.value())].emoji.append(std::move(entry));
    }
    return groups;
}
