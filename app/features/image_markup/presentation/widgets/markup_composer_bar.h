#pragma once

#include "features/image_markup/domain/entities/image_markup_editor_key.h"
#include "features/image_markup/presentation/widgets/markup_thumbnail_strip.h"

#include <QWidget>

class CommonButton;
class ProviderContainer;

// The batch's thumbnails and the confirm button: "Send" while nothing is edited, "Save"
// after the first edit; it exports the batch and shows its spinner while that runs.
class MarkupComposerBar : public QWidget {
    Q_OBJECT
public:
    MarkupComposerBar(ProviderContainer& container, ImageMarkupEditorKey key,
                      MarkupPickMore onPickMore, bool compact, QWidget* parent = nullptr);

    CommonButton* confirmButton() const { return confirm_; }
    MarkupThumbnailStrip* strip() const { return strip_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool compact_ = false;
    CommonButton* confirm_ = nullptr;
    MarkupThumbnailStrip* strip_ = nullptr;
};
