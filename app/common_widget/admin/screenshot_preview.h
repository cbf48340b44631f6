#pragma once

#include <QImage>
#include <QSizeF>
#include <QString>
#include <QWidget>

#include <optional>

// A screenshot of one of our screens inside an illustration drawn over it: a picture of a
// fixed aspect, at most its design width wide, with the screenshot stretched into a rounded
// box and the illustration scaled to fit over the whole picture. Places are given in units of
// the design width.
class ScreenshotPreview : public QWidget {
    Q_OBJECT
public:
    struct ShotRect {
        double left;
        double top;
        double width;
        double height;
        double cornerRadius;
    };

    ScreenshotPreview(QSizeF designSize, ShotRect shot, QString shotPath, QString illustrationPath,
                      QWidget* parent = nullptr);

    // The pixel width the screenshot is decoded at for a laid-out scale; none below 1.
    static std::optional<int> decodeWidthFor(double devicePixelRatio, double width, double scale);

    void setShotRect(ShotRect shot);
    void setIllustrationPath(const QString& path);
    const QString& illustrationPath() const { return illustrationPath_; }
    const QString& shotPath() const { return shotPath_; }
    // The screenshot's box in this widget's coordinates, at the current width.
    QRectF shotArea() const;
    // Whether the screenshot could be read at the last paint.
    bool shotLoaded() const { return !shot_.isNull(); }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double scale() const;
    void decodeShot(std::optional<int> width);

    QSizeF designSize_;
    ShotRect shotRect_;
    QString shotPath_;
    QString illustrationPath_;
    QImage shot_;
    std::optional<int> decodedWidth_;
    bool decoded_ = false;
};
