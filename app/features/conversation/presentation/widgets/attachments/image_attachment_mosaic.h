#pragma once

#include "features/attachment/domain/entities/attachment.h"

#include <QList>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QWidget>

#include <optional>

class ImageMessageWidget;
class ProviderContainer;

// The pictures of a message with an auto-delete window, grouped, every picture shown:
// 1 the plain picture (with its chips); 2 a row of ratio 2.5; 3 the hero (ratio 4 : 3, the
// first picture left at 55 %, two stacked right at 45 %); 4 a 1 : 1 square of 2 × 2;
// more the hero followed by balanced rows, a row of k pictures at ratio k × 1.25. Tiles
// and rows are 4 px apart.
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

    // Where each tile goes in a mosaic `width` wide, for 2 pictures and more (none for
    // fewer: a single picture is the plain preview).
    static QList<QRect> tileRects(int count, int width);
    // How many tiles each row below the hero holds, for `rest` pictures.
    static QList<int> balancedRows(int rest);

    // The tiles, or the one plain preview of a single picture.
    const QList<ImageMessageWidget*>& tiles() const { return tiles_; }
    ImageMessageWidget* plainImage() const { return plain_; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    Inputs inputs_;
    QList<ImageMessageWidget*> tiles_;
    QPointer<ImageMessageWidget> plain_;
};
