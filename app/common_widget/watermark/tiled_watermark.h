#pragma once

#include "common_widget/watermark/watermark_painter.h"

#include <QWidget>

#include <memory>

// The confidential stamp: a faint, slanted, repeated text (with optional
// glyphs and second text) over the content below. It fills its parent, stays
// on top of its siblings and lets every mouse event through.
class TiledWatermark : public QWidget {
    Q_OBJECT
public:
    // Place it as the last child of the widget it covers.
    explicit TiledWatermark(WatermarkParams params, QWidget* parent = nullptr);
    ~TiledWatermark() override;

    // Repaints only when the stamp would look different.
    void setParams(WatermarkParams params);
    const WatermarkParams& params() const;
    const WatermarkPainter& painter() const { return *painter_; }
    // Times the stamp has been repainted because it changed (not for exposure).
    int changeCount() const { return changes_; }

    // For light pages and documents: black at 6 %.
    static QColor onPaper();
    // For images and video: white at 6 %.
    static QColor onDarkMedia();
    static constexpr qreal kDefaultOpacity = 0.06;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void rebuild(WatermarkParams params);
    void fillParent();

    std::unique_ptr<WatermarkPainter> painter_;
    int changes_ = 0;
};
