#pragma once

#include "features/attachment/domain/entities/attachment.h"
#include "features/document/presentation/video_poster_providers.h"

#include <QPixmap>
#include <QPointer>
#include <QWidget>

#include <optional>

class ProviderContainer;
class QLabel;

// A video of a message: a 16 : 9 card (at most maxHeightPx high) with the poster when one
// exists, else a plain box; a round play badge; along the bottom the name, the length and
// size, and the download control. A click stops the audio player and opens the video in
// the document viewer. A purged video is the cleaned-up chip instead.
class VideoMessageWidget : public QWidget {
    Q_OBJECT
public:
    static constexpr int widthPx = 280;
    static constexpr int maxHeightPx = 280;

    VideoMessageWidget(ProviderContainer& container, Attachment attachment,
                       std::optional<QString> slug, QWidget* parent = nullptr);

    const Attachment& attachment() const { return attachment_; }
    QWidget* downloadControl() const { return download_; }
    bool isCleanedUp() const { return cleanedUp_; }
    QString nameText() const;
    QString metaText() const;

    // The poster's length (mm:ss below an hour, hh:mm:ss from one) and the size, joined
    // by " · "; none when both are missing.
    static std::optional<QString> metaLabel(const std::optional<VideoPoster>& poster,
                                            std::optional<qint64> size);

    bool hasHeightForWidth() const override { return !cleanedUp_; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void refresh();
    void refreshPoster(const std::optional<VideoPoster>& poster);
    void refreshTexts();
    void placeBottomBar();
    void openFullScreen();

    ProviderContainer& container_;
    Attachment attachment_;
    std::optional<QString> slug_;
    bool cleanedUp_ = false;
    std::optional<VideoPoster> poster_;
    QPixmap posterPicture_;
    QWidget* bottomBar_ = nullptr;
    QLabel* name_ = nullptr;
    QLabel* meta_ = nullptr;
    QWidget* metaChip_ = nullptr;
    QPointer<QWidget> download_;
    QPointer<QWidget> watermark_;
};
