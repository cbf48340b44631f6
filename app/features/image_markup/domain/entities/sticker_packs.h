#pragma once

#include <QList>
#include <QString>

// One built-in sticker; `name` is its label (the composer searches it, neither shows it).
struct Sticker {
    QString id;
    QString assetPath;
    QString name;

    bool operator==(const Sticker&) const = default;
};

struct StickerPack {
    QString id;
    QString coverPath;
    QList<Sticker> stickers;
};

// The one sticker catalogue, for the markup editor's picker and the composer's sticker tab:
// "original", "thadingyut", "halloween".
const QList<StickerPack>& builtInStickerPacks();
