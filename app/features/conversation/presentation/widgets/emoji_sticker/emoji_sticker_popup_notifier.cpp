/*
 * Works out the active pack and the matching stickers from the popup's state, and changes that
 * state. Each setter edits a copy of the current state and passes the whole copy to setState(), so
 * the choices it does not touch carry over.
 */
#include "features/conversation/presentation/widgets/emoji_sticker/emoji_sticker_popup_notifier.h"

const StickerPack& EmojiStickerPopupState::activePack() const {
    const QList<StickerPack>& packs = builtInStickerPacks();
    for (const StickerPack& pack : packs) {
        if (pack.id == selectedPackId) {
            return pack;
        }
    }
    // Reached when no pack has the selected id. The list must hold at least one pack, because
    // first() needs an element.
    return packs.first();
}

QList<Sticker> EmojiStickerPopupState::filteredStickers() const {
    const QString query = searchQuery.trimmed().toLower();
    // A search of spaces alone counts as no search and gives the whole pack.
    if (query.isEmpty()) {
        return activePack().stickers;
    }
    QList<Sticker> found;
    for (const Sticker& sticker : activePack().stickers) {
        if (sticker.name.toLower().contains(query)) {
            found.append(sticker);
        }
    }
    return found;
}

void EmojiStickerPopupNotifier::setTab(EmojiStickerTab tab) {
    EmojiStickerPopupState next = state();
    next.tab = tab;
    if (tab == EmojiStickerTab::emoji) {
        next.searchQuery.clear();
    }
    setState(std::move(next));
}

void EmojiStickerPopupNotifier::setSearchQuery(const QString& text) {
    EmojiStickerPopupState next = state();
    next.searchQuery = text;
    setState(std::move(next));
}

void EmojiStickerPopupNotifier::selectPack(const QString& id) {
    EmojiStickerPopupState next = state();
    next.selectedPackId = id;
    setState(std::move(next));
}

EmojiStickerPopupState EmojiStickerPopupNotifier::build(Ref&) {
    return {};
}

const NotifierProvider<EmojiStickerPopupNotifier>
    emojiStickerPopupNotifierProvider({.name = "emojiStickerPopup", .autoDispose = true});
