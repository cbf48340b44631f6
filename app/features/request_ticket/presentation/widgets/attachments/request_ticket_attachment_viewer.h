#pragma once

#include "features/request_ticket/domain/entities/request_ticket_attachment.h"

#include <QCoroTask>
#include <QImage>
#include <QSize>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class CommonCachedImage;
class CommonSvg;
class ProviderContainer;

// Opens the image of an attachment over the screen (a see-through page on a 25 % barrier)
// with zoom and pan, its download and close buttons; completes when it closes.
QCoro::Task<void> showRequestTicketAttachmentViewer(QWidget* context, ProviderContainer& container,
                                                    RequestTicketAttachment attachment);

namespace attachment_viewer {

// Where a preview comes from. Only a file the user is still attaching is read from disk; any
// address the server gave goes through the picture cache, which resolves a stored path
// against the content host.
struct PreviewSource {
    std::optional<QString> localPath;
    std::optional<QString> address;
    bool operator==(const PreviewSource&) const = default;
};
PreviewSource previewSourceOf(const RequestTicketAttachment& attachment);

// The image filling its box (cover), corners of 6: a local file or the cached network image.
class Preview : public QWidget {
    Q_OBJECT
public:
    Preview(ProviderContainer& container, const PreviewSource& source, QWidget* parent = nullptr);

    bool showsLocalFile() const { return !local_.isNull(); }
    // Null unless the source is an address.
    CommonCachedImage* networkImage() const { return network_; }
    static constexpr qreal kRadius = 6;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QImage local_;
    CommonCachedImage* network_ = nullptr;
};

// A round 44 × 44 button on 0xFFEBEDFF with its icon tinted, grey and inert without an action;
// the tooltip is its label.
class Disc : public QWidget {
    Q_OBJECT
public:
    Disc(const QString& icon, QSize iconSize, const QString& tooltip, const QColor& color,
         std::function<void()> onPress, QWidget* parent = nullptr);

    void setTooltip(const QString& tooltip);
    QString tooltip() const { return toolTip(); }
    bool isInert() const { return !onPress_; }
    QColor iconColor() const;

    static constexpr int kSide = 44;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    std::function<void()> onPress_;
    QColor color_;
    CommonSvg* icon_;
};

// The page the viewer pushes: the image centred 48 from the edges in at most 702 × 702, the
// "Download" (or "Open download folder") and "Close" discs at the top right; a click outside
// the image closes it.
class ViewerPage : public QWidget {
    Q_OBJECT
public:
    // Without `onClose`, closing pops the route the page is shown in.
    ViewerPage(ProviderContainer& container, RequestTicketAttachment attachment,
               std::function<void()> onClose, QWidget* parent = nullptr);

    Preview* preview() const { return preview_; }
    Disc* downloadDisc() const { return download_; }
    Disc* closeDisc() const { return close_; }
    QRect imageRect() const;
    double zoom() const { return zoom_; }
    QPointF pan() const { return pan_; }

    static constexpr int kMaxSide = 702;
    static constexpr int kEdge = 48;
    static constexpr double kMaxZoom = 4.0;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void place();
    void retranslate();
    void close();

    ProviderContainer& container_;
    RequestTicketAttachment attachment_;
    std::function<void()> onClose_;
    Preview* preview_;
    Disc* download_;
    Disc* close_;
    bool saved_ = false;
    double zoom_ = 1.0;
    QPointF pan_;
    std::optional<QPointF> dragFrom_;
    bool pressedOutside_ = false;
};

} // namespace attachment_viewer
