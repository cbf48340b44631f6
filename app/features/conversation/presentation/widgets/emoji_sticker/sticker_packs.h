#pragma once

#include <QList>
#include <QString>

class AppLocalizations;

struct Sticker {
    QString id;
    QString assetPath;
    // Searched, never shown.
    QString name;

    bool operator==(const Sticker&) const = default;
};

struct StickerPack {
    QString id;
    QString coverPath;
    QList<Sticker> stickers;
};

// The three built-in packs: "original", "thadingyut", "halloween".
const QList<StickerPack>& builtInStickerPacks();
// "Original" and "Halloween" in every language, "Thadingyut" translated, others as given.
QString stickerPackLabel(const QString& packId, const AppLocalizations& texts);
