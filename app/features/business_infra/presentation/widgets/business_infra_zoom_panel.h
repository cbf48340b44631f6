#pragma once

#include <QFrame>

#include <functional>

class InkIconButton;
class QLabel;

// The floating zoom control of the canvas: zoom in, the percentage, zoom out, a divider,
// fit to view and reset view, one column.
class BusinessInfraZoomPanel : public QFrame {
public:
    struct Actions {
        std::function<void()> onZoomIn;
        std::function<void()> onZoomOut;
        std::function<void()> onFit;
        std::function<void()> onReset;
    };

    explicit BusinessInfraZoomPanel(Actions actions, QWidget* parent = nullptr);

    // Follows every change of the view, animations and gestures included.
    void setScale(double scale);
    QString percentText() const;

    // scale × 100 to the nearest whole number (halves away from zero) and "%".
    static QString percentFor(double scale);

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslate();

    InkIconButton* zoomIn_;
    QLabel* percent_;
    InkIconButton* zoomOut_;
    InkIconButton* fit_;
    InkIconButton* reset_;
};
