#pragma once

#include "features/image_markup/domain/entities/image_markup_editor_key.h"

#include <QCoroTask>
#include <QImage>
#include <QList>
#include <QWidget>

class ProviderContainer;
class QAbstractButton;
class QGridLayout;
class QHBoxLayout;

// The sticker tool's card: a tab per built-in pack over a grid of the pack's stickers. A
// cell places its sticker and leaves the picker open for more. The floating form (desktop)
// is 290 × 194 with no close button; the compact form runs across the page, 238 high, with
// the cross. The chosen tab lasts as long as the editor.
class MarkupStickerPicker : public QWidget {
    Q_OBJECT
public:
    static constexpr int kFloatingWidth = 290;
    static constexpr int kFloatingHeight = 194;
    static constexpr int kCompactHeight = 238;
    static constexpr int kCellSide = 47;
    static constexpr int kCoverDecodeWidth = 128;
    static constexpr int kCellDecodeWidth = 256;

    MarkupStickerPicker(ProviderContainer& container, ImageMarkupEditorKey key, bool compact,
                        QWidget* parent = nullptr);

    QSize sizeHint() const override;
    const QList<QAbstractButton*>& packTabs() const { return tabs_; }
    const QList<QAbstractButton*>& stickerCells() const { return cells_; }
    // Compact form only.
    QAbstractButton* closeButton() const { return close_; }

    // The asset decoded at `width` pixels wide off the UI thread, kept for the process; a
    // null image when it does not read.
    static QCoro::Task<QImage> thumbnail(QString asset, int width);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void showPack(int index);

    ProviderContainer& container_;
    ImageMarkupEditorKey key_;
    bool compact_;
    QList<QAbstractButton*> tabs_;
    QList<QAbstractButton*> cells_;
    QAbstractButton* close_ = nullptr;
    QWidget* grid_ = nullptr;
    QGridLayout* gridLayout_ = nullptr;
    int shownPack_ = -1;
};
