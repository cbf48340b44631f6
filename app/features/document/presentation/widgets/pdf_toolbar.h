#pragma once

#include "features/document/presentation/widgets/reader_toolbar.h"

class DocumentZoomControls;
class ProviderContainer;
class QLabel;
class ReaderToolbarButton;

// The PDF reader's toolbar: "Page thumbnails", "Page N of M" and the zoom controls with
// "Fit width". (Its actions menu comes with signing and page export.)
class PdfViewerToolbar : public ReaderToolbar {
    Q_OBJECT
public:
    PdfViewerToolbar(ProviderContainer& container, int pageCount, QWidget* parent = nullptr);

    ReaderToolbarButton* railButton() const { return rail_; }
    QLabel* positionLabel() const { return position_; }
    DocumentZoomControls* zoomControls() const { return zoom_; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslate();
    void showState();

    ProviderContainer& container_;
    int pageCount_;
    ReaderToolbarButton* rail_;
    QLabel* position_;
    DocumentZoomControls* zoom_;
};
