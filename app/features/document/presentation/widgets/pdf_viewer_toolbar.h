#pragma once

#include <QString>
#include <QWidget>

#include <tuple>

class ProviderContainer;
class QLabel;
class ReaderToolbarButton;

// "Zoom out", the zoom as a percentage (desktop sizes only), "Zoom in" and a reset button
// whose tooltip is `fitLabel`, over documentZoomProvider. Each button is enabled only while
// its step can change the zoom.
class DocumentZoomControls : public QWidget {
    Q_OBJECT
public:
    DocumentZoomControls(ProviderContainer& container, const QString& fitLabel,
                         QWidget* parent = nullptr);

    void setFitLabel(const QString& fitLabel);

    // zoom × 100 to the nearest whole number, halves away from zero, and "%".
    static QString percentText(double zoom);

    ReaderToolbarButton* zoomOutButton() const { return zoomOut_; }
    ReaderToolbarButton* zoomInButton() const { return zoomIn_; }
    ReaderToolbarButton* resetButton() const { return reset_; }
    QLabel* percentLabel() const { return percent_; }

protected:
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // What the row shows: (zoom, can zoom in, can zoom out, can reset).
    using Shown = std::tuple<double, bool, bool, bool>;
    void show(const Shown& shown);
    void retranslate();
    void restyle();
    void followWindowSize();

    ProviderContainer& container_;
    ReaderToolbarButton* zoomOut_;
    QLabel* percent_;
    ReaderToolbarButton* zoomIn_;
    ReaderToolbarButton* reset_;
    Shown shown_{-1.0, false, false, false};
    QWidget* watchedWindow_ = nullptr;
};
