#pragma once

#include "features/document/presentation/widgets/reader_toolbar.h"

#include <functional>

class AppLoadingIndicator;
class CommonPopupMenuButtonBase;
class DocumentZoomControls;
class ProviderContainer;
class QLabel;
class ReaderToolbarButton;

// The PDF reader's toolbar: "Page thumbnails", "Page N of M" and the zoom controls with
// "Fit width", then while a page export runs a spinner, and the actions menu ("More actions":
// "Add signature", "Export page as PNG") when either action is given.
class PdfViewerToolbar : public ReaderToolbar {
    Q_OBJECT
public:
    PdfViewerToolbar(ProviderContainer& container, int pageCount, QWidget* parent = nullptr);

    ReaderToolbarButton* railButton() const { return rail_; }
    QLabel* positionLabel() const { return position_; }
    DocumentZoomControls* zoomControls() const { return zoom_; }

    // Either may be empty; with neither the menu is not shown.
    void setActions(std::function<void()> onAddSignature, std::function<void()> onExportPage);
    void setExporting(bool exporting);
    bool isExporting() const { return exporting_; }
    CommonPopupMenuButtonBase* actionsMenu() const { return menu_; }
    AppLoadingIndicator* exportSpinner() const { return spinner_; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslate();
    void showState();
    void rebuildMenu();

    ProviderContainer& container_;
    int pageCount_;
    ReaderToolbarButton* rail_;
    QLabel* position_;
    DocumentZoomControls* zoom_;
    QWidget* spinnerBox_ = nullptr;
    AppLoadingIndicator* spinner_ = nullptr;
    CommonPopupMenuButtonBase* menu_ = nullptr;
    std::function<void()> onAddSignature_;
    std::function<void()> onExportPage_;
    bool exporting_ = false;
};
