/*
 * Holds the built-in stickers as tables of file stem and label, and turns them into packs with ids
 * and asset paths. The list is built on the first call to builtInStickerPacks and shared by all
 * callers after that. Ids and paths both derive from the stems, so the tables must match the asset
 * files.
 */
#include "features/image_markup/domain/entities/sticker_packs.h"

namespace {

// The pack's id doubles as its asset folder, while the prefix goes only into the sticker ids. In
// "original" with prefix "og", the stem "got_an_idea" gives the id "og_got_an_idea" and the path
// "assets/images/stickers/original/got_an_idea.webp". Renaming a file therefore changes its
// sticker's id too.
StickerPack makeStickerPack(const QString& id, const QString& prefix,
                            std::initializer_list<std::pair<const char*, const char*>> stickers,
                            const QString& coverFile) {
    StickerPack pack;
    pack.id = id;
    // The cover is named by stem and is not checked against the table.
    pack.coverPath = QStringLiteral("assets/images/stickers/%1/%2.webp").arg(id, coverFile);
    for (const auto& [file, name] : stickers) {
        const QString stem = QString::fromLatin1(file);
        pack.stickers.append({prefix + u'_' + stem,
                              QStringLiteral("assets/images/stickers/%1/%2.webp").arg(id, stem),
                              QString::fromUtf8(name)});
    }
    return pack;
}

} // namespace

const QList<StickerPack>& builtInStickerPacks() {
    // A function-local static: initialised once, even with several threads calling, and the
    // returned reference stays valid until the program exits.
    static const QList<StickerPack> packs{
        makeStickerPack(QStringLiteral("original"), QStringLiteral("og"),
                        {{"laughing", "Laughing"},
                         {"excited", "Excited"},
                         {"surprised", "Surprised"},
                         {"thinking", "Thinking"},
                         {"got_an_idea", "Got an Idea"},
                         {"got_it", "Got it"},
                         {"done", "Done"},
                         {"thank_you", "Thank You"},
                         {"paying_respects", "Paying Respects"},
                         {"observant", "Observant"},
                         {"sad", "Sad"},
                         {"disappointed", "Disappointed"},
                         {"angry", "Angry"},
                         {"glitching", "Glitching"}},
                        QStringLiteral("laughing")),
        makeStickerPack(QStringLiteral("thadingyut"), QStringLiteral("td"),
                        {{"happy_thadingyut", "Happy Thadingyut"},
                         {"lantern_holder", "Lantern Holder"},
                         {"offering_basket", "Offering Basket"},
                         {"sparkler", "Sparkler"}},
                        QStringLiteral("happy_thadingyut")),
        makeStickerPack(QStringLiteral("halloween"), QStringLiteral("hw"),
                        {{"happy_halloween", "Happy Halloween"},
                         {"spooky_jack_o_lantern", "Spooky Jack-o'-lantern"},
                         {"vampire", "Vampire"},
                         {"witch", "Witch"}},
                        QStringLiteral("happy_halloween")),
    };
    return packs;
}
