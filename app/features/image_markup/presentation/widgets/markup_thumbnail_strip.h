#pragma once

#include "features/image_markup/domain/entities/image_edit_item.h"
#include "features/image_markup/domain/entities/image_markup_editor_key.h"

#include <QCoroTask>
#include <QHash>
#include <QImage>
#include <QList>
#include <QRectF>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class ProviderContainer;

// Asks the caller for more images, given how many the editor holds.
using MarkupPickMore = std::function<QCoro::Task<QList<ImageEditItem>>(int alreadyQueued)>;

// The batch as one painted row: 58 px thumbnails (decoded 174 px wide on a pool thread),
// the remove badge on the current one, and the add tile. No widget per thumbnail.
class MarkupThumbnailStrip : public QWidget {
    Q_OBJECT
public:
    static constexpr double kThumb = 58;
    static constexpr double kGap = 8;
    static constexpr int kDecodeWidth = 174;

    MarkupThumbnailStrip(ProviderContainer& container, ImageMarkupEditorKey key,
                         MarkupPickMore onPickMore, QWidget* parent = nullptr);

    QRectF thumbRect(int index) const;
    QRectF removeBadgeRect() const;
    QRectF addTileRect() const;
    bool isAddEnabled() const;
    // Decoded thumbnails by path; a file that does not decode holds a null image.
    const QHash<QString, QImage>& thumbnails() const { return thumbs_; }
    // Blocking; what the pool runs.
    static QImage decodeThumbnail(const QString& path);

    QSize sizeHint() const override;

signals:
    void thumbnailDecoded(const QString& path);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void decodeMissing();
    QCoro::Task<void> decode(QString path);
    QCoro::Task<void> pickMore();

    ProviderContainer& container_;
    ImageMarkupEditorKey key_;
    MarkupPickMore onPickMore_;
    QList<QString> paths_;
    int index_ = 0;
    bool exporting_ = false;
    bool canAddMore_ = false;
    QHash<QString, QImage> thumbs_;
    QHash<QString, bool> decoding_;
};
