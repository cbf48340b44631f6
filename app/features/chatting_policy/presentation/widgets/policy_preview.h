#pragma once

#include <QImage>
#include <QRectF>
#include <QWidget>

#include <optional>

// A picture of a chat page as each transparency mode shows it: the screenshot in the
// window of the mode's illustration, at most 498 px wide, 498 : 389.
class PolicyPreview : public QWidget {
    Q_OBJECT
public:
    static constexpr double kWidth = 498;
    static constexpr double kHeight = 389;

    struct ShotRect {
        double left;
        double top;
        double width;
        double height;
        double cornerRadius;
    };

    explicit PolicyPreview(
        bool isPrivacy,
        QString shotPath = QStringLiteral("assets/images/transparency_policy_preview.png"),
        QWidget* parent = nullptr);

    // The screenshot's place in units of the 498-wide picture.
    static ShotRect shotRectFor(bool isPrivacy);
    // The pixel width the screenshot is decoded at for a laid-out scale; none below 1.
    static std::optional<int> decodeWidthFor(double devicePixelRatio, double width, double scale);

    bool isPrivacy() const { return isPrivacy_; }
    // Whether the screenshot could be read at the last paint.
    bool shotLoaded() const { return !shot_.isNull(); }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void decodeShot(std::optional<int> width);

    bool isPrivacy_;
    QString shotPath_;
    QImage shot_;
    std::optional<int> decodedWidth_;
    bool decoded_ = false;
};
