#pragma once

#include "features/image_markup/domain/entities/image_markup_editor_key.h"
#include "features/image_markup/domain/entities/markup_enums.h"
#include "framework/async/time_source.h"

#include <QAbstractButton>
#include <QList>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class MarkupCircleButton;
class MarkupRailCell;
class ProviderContainer;
class QScrollArea;

// One 40 × 40 aspect cell: the ratio's outline (or the free-crop glyph) above its label.
class MarkupAspectCell : public QAbstractButton {
    Q_OBJECT
public:
    MarkupAspectCell(CropAspect aspect, QWidget* parent = nullptr);

    CropAspect aspect() const { return aspect_; }
    void setSelected(bool selected);
    bool isSelected() const { return selected_; }
    void setAction(std::function<void()> action);
    bool hasAction() const { return static_cast<bool>(action_); }
    QSize sizeHint() const override { return {40, 40}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    CropAspect aspect_;
    bool selected_ = false;
    std::function<void()> action_;
};

// While cropping: Back, the turn and mirror card and the aspect card. It selects five
// values of the state (path, export flag, editable, turns, aspect), so a crop drag
// rebuilds none of it.
class MarkupCropRail : public QWidget {
    Q_OBJECT
public:
    static constexpr int kScrollStep = 40;
    static constexpr int kScrollMs = 180;

    MarkupCropRail(ProviderContainer& container, ImageMarkupEditorKey key, bool horizontal,
                   QWidget* parent = nullptr);
    ~MarkupCropRail() override;

    MarkupCircleButton* backButton() const { return back_; }
    MarkupRailCell* rotateCell() const { return rotate_; }
    MarkupRailCell* flipCell() const { return flip_; }
    MarkupAspectCell* aspectCell(CropAspect aspect) const;
    QScrollArea* aspectList() const { return list_; }
    // The shown width over height of the current image, once its size is known.
    std::optional<double> imageAspect() const { return imageAspect_; }
    int rebuilds() const { return rebuilds_; }
    // `_scrollBy`: ±40 px, clamped to the list, in 180 ms easing out.
    void scrollBy(int delta);

private:
    struct Shown {
        std::optional<QString> path;
        bool exporting = false;
        bool editable = false;
        int quarterTurns = 0;
        CropAspect aspect = CropAspect::custom;
        bool operator==(const Shown&) const = default;
    };
    void apply(const Shown& shown);
    void watchSize(const QString& path);
    void refreshActions();
    int scrollValue() const;
    void setScrollValue(int value);

    ProviderContainer& container_;
    ImageMarkupEditorKey key_;
    bool horizontal_ = false;
    Shown shown_;
    std::optional<double> imageAspect_;
    std::optional<QSizeF> pixelSize_;
    QObject* sizeWatch_ = nullptr;
    MarkupCircleButton* back_ = nullptr;
    MarkupRailCell* crop_ = nullptr;
    MarkupRailCell* rotate_ = nullptr;
    MarkupRailCell* flip_ = nullptr;
    QList<MarkupAspectCell*> aspects_;
    QScrollArea* list_ = nullptr;
    TimeSource::TimerId animation_ = 0;
    int rebuilds_ = 0;
};
