#pragma once

#include "features/attachment/domain/entities/attachment.h"

#include <QList>
#include <QRect>
#include <QString>
#include <QWidget>

#include <optional>

class ImageMessageWidget;
class ProviderContainer;

// The pictures of a message with an auto-delete window, grouped: 1 the plain picture;
// 2 a row (aspect 2.5); 3 a large first with two smaller (aspect 4:3); 4 a 2 × 2 grid;
// more the group of 3 followed by balanced rows of square tiles, 4 px apart.
class ImageAttachmentMosaic : public QWidget {
    Q_OBJECT
public:
    static constexpr int gapPx = 4;
    static constexpr int widthPx = 280;

    struct Inputs {
        QList<Attachment> images;
        bool isOwn = false;
        std::optional<QString> slug;
        std::optional<QString> messageId;
        std::optional<int> autoDeleteSeconds;
        bool allowImageEditing = false;
    };

    ImageAttachmentMosaic(ProviderContainer& container, Inputs inputs, QWidget* parent = nullptr);

    // Where each of `count` tiles goes in a mosaic `width` wide.
    static QList<QRect> tileRects(int count, int width);
    // How many tiles each row below the group of 3 holds, for `rest` pictures.
    static QList<int> balancedRows(int rest);

    const QList<ImageMessageWidget*>& tiles() const { return tiles_; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    Inputs inputs_;
    QList<ImageMessageWidget*> tiles_;
};
