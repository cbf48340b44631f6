#pragma once

#include "features/attachment/domain/entities/attachment.h"

#include <QPointer>
#include <QWidget>

#include <optional>

class ProviderContainer;

// A video of a message: a dark tile with a play glyph and the file's name. A click opens
// a saved copy in the system's player, else starts the download; the download control
// sits in the corner while it applies.
class VideoMessageWidget : public QWidget {
    Q_OBJECT
public:
    static constexpr int widthPx = 240;
    static constexpr int heightPx = 135;

    VideoMessageWidget(ProviderContainer& container, Attachment attachment,
                       std::optional<QString> slug, QWidget* parent = nullptr);

    const Attachment& attachment() const { return attachment_; }
    QWidget* downloadControl() const { return download_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void refresh();

    ProviderContainer& container_;
    Attachment attachment_;
    std::optional<QString> slug_;
    QPointer<QWidget> download_;
    QPointer<QWidget> watermark_;
};
