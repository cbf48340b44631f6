#pragma once

#include "core/types/result.h"

#include <QCoroTask>
#include <QHash>
#include <QImage>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

// The decoded sticker images of one open markup editor, each asset decoded once: the
// editor's notifier creates it and disposes it, the on-screen painters and the export draw
// from it. Lookups never wait; a sticker not decoded yet is simply not drawn.
class MarkupStickerImages : public std::enable_shared_from_this<MarkupStickerImages> {
public:
    static constexpr char logName[] = "MarkupStickerImages";

    // Reads and decodes one asset; runs on a pool thread and throws what went wrong.
    using Decoder = std::function<QImage(const QString& asset)>;

    // Create through std::make_shared: a decode keeps the cache alive until it ends.
    explicit MarkupStickerImages(Decoder decoder = {});
    ~MarkupStickerImages();
    MarkupStickerImages(const MarkupStickerImages&) = delete;
    MarkupStickerImages& operator=(const MarkupStickerImages&) = delete;

    // At once when decoded; a load during a decode of the same asset shares that decode.
    QCoro::Task<Result<QImage>> load(QString asset);
    std::optional<QImage> operator[](const QString& asset) const;
    // Every decoded image by its asset path (shared, cheap to copy).
    const QHash<QString, QImage>& images() const { return images_; }
    // Releases every image; decodes still running end in "Editor closed".
    void dispose();
    bool isDisposed() const { return disposed_; }

    // The asset bundle's WebP sticker, decoded; the default decoder.
    static QImage decodeAsset(const QString& asset);

private:
    struct PendingDecode;

    QCoro::Task<Result<QImage>> decode(QString asset, std::shared_ptr<PendingDecode> pending);

    Decoder decoder_;
    QHash<QString, QImage> images_;
    QHash<QString, std::shared_ptr<PendingDecode>> pending_;
    bool disposed_ = false;
};
