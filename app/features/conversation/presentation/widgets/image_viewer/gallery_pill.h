#pragma once

#include <QColor>
#include <QWidget>

class AppLoadingIndicator;

// The fill of the viewer's floating controls (action bar buttons, pills, filmstrip).
QColor viewerChromeFill(const QWidget* context);
// Fills `widget` in that colour as a pill (ends fully rounded, no outline); for
// its paint event.
void paintViewerPill(QWidget* widget);

// A small rounded pill with a spinner: the single view shows it while the conversation's
// gallery is still being located.
class GalleryPill : public QWidget {
    Q_OBJECT
public:
    explicit GalleryPill(QWidget* parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    AppLoadingIndicator* spinner_;
};
