#pragma once

#include "features/image_markup/domain/entities/image_edit_item.h"
#include "features/image_markup/domain/entities/image_markup_editor_key.h"
#include "features/image_markup/domain/entities/markup_enums.h"
#include "features/image_markup/domain/entities/markup_rect.h"
#include "features/image_markup/presentation/widgets/markup_painters.h"

#include <QImage>
#include <QPixmap>
#include <QPointF>
#include <QPointer>
#include <QSizeF>
#include <QWidget>

#include <QCoroTask>

#include <map>
#include <optional>
#include <utility>

class MarkupCircleButton;
class MarkupInlineTextField;
class ProviderContainer;
class QLabel;
class QTouchEvent;

// The sizes the preview lays an image out in (logical pixels).
struct PreviewSizes {
    // The pixel size after the turns.
    QSizeF shown;
    // What of it is on screen: all of it while cropping or uncropped, else the crop.
    QSizeF visible;
    // The visible size scaled to fit the available size (also up).
    QSizeF fitted;
    // The size the whole image is laid out at, so that the crop fills the fitted box.
    QSizeF whole;
    // Where the layers sit inside the fitted window.
    QPointF offset;
    // The window clips (the whole size differs from the fitted one).
    bool clipped = false;

    bool operator==(const PreviewSizes&) const = default;
};

PreviewSizes previewSizesFor(QSizeF pixelSize, int quarterTurns, const MarkupRect& crop,
                             bool showsWhole, QSizeF available);
// The crop confirm button's centre: 23 right of and 18 below the crop's bottom-right
// corner (in the available area), kept 17 inside it.
QPointF cropConfirmCentre(const QRectF& cropInArea, QSizeF available);

// The current image with every edit, fitted into the space the page gives it: the crop
// alone (the whole image while cropping), turned and mirrored, the stroke and overlay
// layers over it and the active tool's surface on top, with the round "Done" button that
// ends cropping. The photo and the strokes are kept as pixels, so a crop drag or a pen
// move repaints from cached layers. When `zoomable` (the mobile layout), the fitted box
// zooms 1 … 5 times by pinch, wheel or Ctrl +/−/0 and pans while zoomed; the layers are
// then laid out at the zoomed size, so every surface maps the pointer through the zoom.
class ImageEditPreview : public QWidget {
    Q_OBJECT
public:
    ImageEditPreview(ProviderContainer& container, ImageMarkupEditorKey key, bool zoomable,
                     QWidget* parent = nullptr);
    ~ImageEditPreview() override;

    const PreviewSizes& sizes() const { return sizes_; }
    // The fitted box that clips the layers to the crop.
    QWidget* clipBox() const { return window_; }
    QWidget* canvas() const;
    QWidget* surface() const { return surface_; }
    MarkupInlineTextField* textField() const;
    MarkupCircleButton* confirmButton() const { return confirm_; }
    bool showsBrokenImage() const;
    // Times the layers were painted, for tests and the bench.
    int canvasPaints() const;
    // The zoom factor, 1 … 5, and where the zoomed fitted box's top-left sits inside the
    // fitted box (never positive, so the box stays covered).
    double zoom() const { return zoom_; }
    QPointF zoomPan() const { return pan_; }

    static constexpr double kMaxZoom = 5.0;

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    class Canvas;
    struct Watched {
        std::optional<ImageEditItem> item;
        std::optional<MarkupTool> tool;
        bool editingText = false;
        std::optional<int> selected;
        bool operator==(const Watched&) const = default;
    };

    void apply(const Watched& watched);
    void watchSize(const QString& path);
    QCoro::Task<void> loadPhoto(QString path);
    void relayout();
    void syncSurface();
    void syncTextField();
    bool zoomApplies() const;
    bool canZoom() const;
    bool canPan() const;
    // Zooms by `factor` keeping the point `focus` (in the fitted box) over the same place of
    // the image, then moves the view by `shift`.
    void zoomAbout(double factor, QPointF focus, QPointF shift = {});
    void resetZoom();
    bool handleTouch(QTouchEvent* event, QWidget* from);

    ProviderContainer& container_;
    ImageMarkupEditorKey key_;
    bool zoomable_ = false;
    Watched watched_;
    std::optional<QSizeF> pixelSize_;
    bool sizeFailed_ = false;
    QObject* sizeWatch_ = nullptr;
    QString photoPath_;
    QImage photo_;
    bool photoFailed_ = false;
    PreviewSizes sizes_;
    QWidget* window_ = nullptr;
    Canvas* canvas_ = nullptr;
    QWidget* surface_ = nullptr;
    std::optional<MarkupTool> surfaceTool_;
    QPointer<MarkupInlineTextField> textField_;
    MarkupCircleButton* confirm_ = nullptr;
    QLabel* status_ = nullptr;
    double zoom_ = 1.0;
    QPointF pan_;
    // The zoom starts afresh for another image or another turn.
    std::optional<std::pair<QString, int>> zoomFor_;
    // Touch points down, in the fitted box's coordinates, by id.
    std::map<int, QPointF> touches_;
    std::optional<QPointF> dragFrom_;
};
