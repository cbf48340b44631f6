#pragma once

#include "features/image_markup/domain/entities/sticker_packs.h"

#include "framework/state/notifier.h"
#include "framework/state/notifier_provider.h"

enum class EmojiStickerTab { emoji, sticker };

struct EmojiStickerPopupState {
    EmojiStickerTab tab = EmojiStickerTab::emoji;
    QString selectedPackId = QStringLiteral("original");
    QString searchQuery;

    // The chosen pack, or "original" for an unknown id.
    const StickerPack& activePack() const;
    // The active pack's stickers whose name contains the trimmed search, ignoring case.
    QList<Sticker> filteredStickers() const;

    bool operator==(const EmojiStickerPopupState&) const = default;
};

// The popup's tab, pack and search; fresh whenever no popup watches it.
class EmojiStickerPopupNotifier : public Notifier<EmojiStickerPopupState> {
public:
    // Stickers keep the search text; emoji clear it.
    void setTab(EmojiStickerTab tab);
    void setSearchQuery(const QString& text);
    void selectPack(const QString& id);

protected:
    EmojiStickerPopupState build(Ref& ref) override;
};

extern const NotifierProvider<EmojiStickerPopupNotifier> emojiStickerPopupNotifierProvider;
