#pragma once

#include <QHash>
#include <QImage>
#include <QObject>
#include <QString>

#include <memory>

class ImageCache;
class ImageCacheEntry;

// The conversation rows' photos: fetched through the picture cache on first sight, decoded
// once at the row's avatar size and kept, so a repaint or a scroll only copies them. Rows ask
// while painting; `changed` tells the list to paint again once a photo has arrived.
class ConversationAvatarImages : public QObject {
    Q_OBJECT
public:
    // Photos kept before the oldest half is let go (several screens of rows).
    static constexpr int kKeptPhotos = 400;

    ConversationAvatarImages(std::shared_ptr<ImageCache> cache, QObject* parent = nullptr);
    ~ConversationAvatarImages() override;

    // The photo behind `photo` (stored path or address) `side` device pixels square, or null
    // while it loads, when it failed, or when it resolves to no web address.
    QImage imageFor(const QString& photo, int side);

signals:
    void changed();

private:
    struct Slot {
        std::shared_ptr<ImageCacheEntry> entry;
        QImage image;
        int side = 0;
        quint64 lastUse = 0;
    };

    void decode(const QString& url);
    void trim();

    std::shared_ptr<ImageCache> cache_;
    QHash<QString, Slot> slots_;
    quint64 uses_ = 0;
};
