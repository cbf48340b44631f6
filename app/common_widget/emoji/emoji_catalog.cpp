#include "common_widget/emoji/emoji_catalog.h"

#include "core/logging/dev_log.h"
#include "shared/assets/asset_resolver.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFontDatabase>
#include <QGlyphRun>
#include <QHash>
#include <QTextLayout>

namespace {

const QString kEmojiFamily = QStringLiteral("Noto Color Emoji");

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
        devLog(QStringLiteral("emoji table missing; pickers stay empty"),
               QLatin1String(EmojiCatalog::logName));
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
                    entry.skinTones.clear();
                    break;
                }
            }
            drawn.append(std::move(entry));
        }
        kept += drawn.size();
        group.emoji = std::move(drawn);
    }
    devLog(QStringLiteral("%1 emoji drawable (%2 ms)").arg(kept).arg(clock.elapsed()),
           QLatin1String(EmojiCatalog::logName));
    return groups;
}

} // namespace

const QList<EmojiGroup>& EmojiCatalog::groups() {
    static const QList<EmojiGroup> loaded = loadCheckedGroups();
    return loaded;
}

const QList<EmojiCategory>& EmojiCatalog::categories() {
    static const QList<EmojiCategory> all = {
        EmojiCategory::smileys,    EmojiCategory::animals, EmojiCategory::food,
        EmojiCategory::activities, EmojiCategory::travel,  EmojiCategory::objects,
        EmojiCategory::symbols,    EmojiCategory::flags,
    };
    return all;
}

QFont EmojiCatalog::emojiFont(int pixelSize) {
    QFont font(kEmojiFamily);
    font.setPixelSize(qMax(1, pixelSize));
    return font;
}

bool EmojiCatalog::fontDraws(const QString& emoji) {
    if (emoji.isEmpty()) {
        return false;
    }
    QTextLayout layout(emoji, emojiFont(28));
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    int drawn = 0;
    for (const QGlyphRun& run : layout.glyphRuns()) {
        const QList<quint32> glyphs = run.glyphIndexes();
        const QList<QPointF> positions = run.positions();
        for (int i = 0; i < glyphs.size(); ++i) {
            if (glyphs[i] == 0) {
                return false; // a code point no font has
            }
            // Joiners and selectors stay behind as invisible glyphs; count
            // only those that advance.
            const qreal next =
                i + 1 < positions.size() ? positions[i + 1].x() : run.boundingRect().right();
            if (next - positions[i].x() > 0.5) {
                ++drawn;
            }
        }
    }
    return drawn == 1;
}

QList<EmojiGroup> EmojiCatalog::parseTable(const QString& text) {
    QList<EmojiGroup> groups;
    for (EmojiCategory category : categories()) {
        groups.append(EmojiGroup{category, {}});
    }
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (const QString& line : lines) {
        if (line.isEmpty() || line.startsWith(QLatin1Char('#'))) {
            continue;
        }
        const QStringList fields = line.split(QLatin1Char('\t'));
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
            if (tones.size() == 5) {
                entry.skinTones = tones;
            }
        }
        groups[static_cast<int>(key.value())].emoji.append(std::move(entry));
    }
    return groups;
}
