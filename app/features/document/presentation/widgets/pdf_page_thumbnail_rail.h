#pragma once

#include <QAbstractScrollArea>
#include <QHash>
#include <QImage>

#include <functional>
#include <optional>

class CommonPopupMenu;
class PdfPageRaster;
class ProviderContainer;
class QVariantAnimation;

// The page thumbnails on the left of the reader: one painted list of 200-pixel rows, each a
// white 128 × 166 box with the page and its number; the current page's box has a 2-pixel
// border and is revealed centred. Thumbnails are small rasters of their own, made for the
// visible rows and kept apart from the page images.
class PdfPageThumbnailRail : public QAbstractScrollArea {
    Q_OBJECT
public:
    static constexpr int kWidth = 168;
    static constexpr int kRowHeight = 200;
    static constexpr int kBoxWidth = 128;
    static constexpr int kBoxHeight = 166;

    PdfPageThumbnailRail(ProviderContainer& container, const QString& path, int pageCount,
                         std::function<void(int)> onJumpToPage, QWidget* parent = nullptr);
    ~PdfPageThumbnailRail() override;

    int pageCount() const { return pageCount_; }
    int currentPage() const { return current_; }
    // The row's box in viewport coordinates.
    QRect boxRect(int page) const;
    int rowAt(QPoint viewportPoint) const;
    QVariantAnimation* revealAnimation() const { return reveal_; }
    PdfPageRaster* thumbnails() const { return thumbnails_; }

    // With an export action a secondary click (or a long press) on a row opens its page
    // menu, "Export page as PNG"; without one no menu opens.
    void setOnExportPage(std::function<void(int)> onExportPage);
    void setExportingPage(std::optional<int> page);
    std::optional<int> exportingPage() const { return exportingPage_; }
    // The page menu at `globalPos` for `page`; null without an export action.
    CommonPopupMenu* showPageMenu(QPoint globalPos, int page);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void showEvent(QShowEvent* event) override;

private:
    void updateRange();
    void revealPage(int page);
    void requestThumbnails();

    ProviderContainer& container_;
    int pageCount_;
    int current_ = 0;
    std::function<void(int)> onJumpToPage_;
    PdfPageRaster* thumbnails_ = nullptr;
    QVariantAnimation* reveal_;
    bool revealed_ = false;
    std::function<void(int)> onExportPage_;
    std::optional<int> exportingPage_;
};
