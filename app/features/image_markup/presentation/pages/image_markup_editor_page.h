#pragma once

#include "core/types/message_expiry.h"
#include "features/image_markup/domain/entities/edited_image.h"
#include "features/image_markup/domain/entities/image_edit_item.h"
#include "features/image_markup/domain/entities/image_markup_editor_key.h"
#include "features/image_markup/presentation/widgets/markup_thumbnail_strip.h"

#include <QCoroTask>
#include <QList>
#include <QMetaType>
#include <QWidget>

#include <optional>

class ImageEditPreview;
class MarkupStickerPicker;
class MarkupCircleButton;
class MarkupComposerBar;
class ProviderContainer;
class QBoxLayout;

// What the editor hands back: the chosen timer and the images to send; no images when the
// user closed it.
struct ImageMarkupResult {
    MessageExpiry expiry;
    QList<EditedImage> images;
};
Q_DECLARE_METATYPE(ImageMarkupResult)

// What a caller opens the editor with (see push).
struct ImageMarkupRequest {
    QList<ImageEditItem> items;
    ImageMarkupEditorKey key;
    // The attachment slots left.
    int maxItems = 10;
    MarkupPickMore onPickMore;
    bool opensToolRail = false;
    // The disappearing timer is offered (private conversations).
    bool allowsExpiry = false;
};

// The full-screen markup editor the composer opens for the images about to be sent. It
// loads the batch after its first frame, lays the preview and the controls out for desktop
// or mobile size, closes with the export's result, and asks before throwing edits away.
class ImageMarkupEditorPage : public QWidget {
    Q_OBJECT
public:
    // Completes at once with nothing for no items; otherwise when the page's route closes
    // (with nothing when it closed without a result).
    static QCoro::Task<ImageMarkupResult> push(ProviderContainer& container,
                                               QList<ImageEditItem> items, QWidget* context,
                                               ImageMarkupEditorKey key, int maxItems,
                                               MarkupPickMore onPickMore, bool opensToolRail,
                                               bool allowsExpiry);
    static QCoro::Task<ImageMarkupResult> push(ProviderContainer& container, QWidget* context,
                                               ImageMarkupRequest request);

    ImageMarkupEditorPage(ProviderContainer& container, ImageMarkupEditorKey key,
                          QList<ImageEditItem> items, MarkupPickMore onPickMore, int maxItems,
                          bool opensToolRail, bool allowsExpiry, QWidget* parent = nullptr);
    ~ImageMarkupEditorPage() override;

    // The Close button and every request to leave the route.
    QCoro::Task<void> handleClose();
    bool isDiscardPromptOpen() const { return discardPromptOpen_; }
    bool isDesktopLayout() const { return desktop_.value_or(true); }
    ImageEditPreview* preview() const { return preview_; }
    MarkupComposerBar* composerBar() const { return bar_; }
    MarkupCircleButton* closeButton() const { return close_; }
    QWidget* railSlot() const { return railSlot_; }
    // Shown while the sticker tool's picker is open on an editable image.
    MarkupStickerPicker* stickerPicker() const { return stickerPicker_; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct RailShape {
        bool cropping = false;
        bool toolRailOpen = false;
        bool slider = false;
        bool colors = false;
        bool loaded = false;
        bool operator==(const RailShape&) const = default;
    };

    void loadBatch();
    void build();
    void rebuildRailSlot(const RailShape& shape);
    void showStickerPicker(bool shown);
    void placeStickerPicker();
    void finish(const ImageMarkupResult& result);
    void cancel();

    ProviderContainer& container_;
    ImageMarkupEditorKey key_;
    QList<ImageEditItem> items_;
    MarkupPickMore onPickMore_;
    int maxItems_ = 10;
    bool opensToolRail_ = false;
    bool allowsExpiry_ = false;
    bool discardPromptOpen_ = false;
    bool loadRequested_ = false;
    bool loaded_ = false;
    bool closed_ = false;
    std::optional<bool> desktop_;
    RailShape railShape_;
    QWidget* background_ = nullptr;
    QWidget* body_ = nullptr;
    QWidget* loading_ = nullptr;
    ImageEditPreview* preview_ = nullptr;
    MarkupComposerBar* bar_ = nullptr;
    MarkupCircleButton* close_ = nullptr;
    QWidget* railSlot_ = nullptr;
    QWidget* colorSlot_ = nullptr;
    MarkupStickerPicker* stickerPicker_ = nullptr;
};
