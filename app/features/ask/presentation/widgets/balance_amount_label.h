#pragma once

#include <QImage>
#include <QWidget>

#include <memory>
#include <optional>

class LottieAnimation;
class TimeSource;

namespace ask {
class AskFrameTicker;
}

// A token balance in the brand text colour: "Unlimited" beside a looping infinity
// animation when there is no quota, else the remaining count (the quota when none is
// given) in compact form followed by " Tk". The animation is loaded when first needed and
// renders frames only while the label is shown; when it cannot be loaded an empty
// 16 × 16 box holds its place.
class BalanceAmountLabel : public QWidget {
    Q_OBJECT
public:
    static constexpr char logName[] = "BalanceAmountLabel";
    static constexpr int animationSide = 40;
    static constexpr int fallbackSide = 16;

    struct Style {
        int amountSize = 14;
        int suffixSize = 11;
        int amountWeight = 600;
        int suffixWeight = 500;
    };

    BalanceAmountLabel(std::optional<qint64> quota, std::optional<qint64> remaining,
                       QWidget* parent = nullptr);
    // `time`: the frames' clock; null means real time.
    BalanceAmountLabel(std::optional<qint64> quota, std::optional<qint64> remaining, Style style,
                       QWidget* parent = nullptr, TimeSource* time = nullptr);
    ~BalanceAmountLabel() override;

    void setBalance(std::optional<qint64> quota, std::optional<qint64> remaining);
    bool isUnlimited() const { return !quota_.has_value(); }
    // What is written: "Unlimited" (translated) or e.g. "1.5K Tk".
    QString shownText() const;

    // Whether the infinity animation is loaded (false before it was first needed).
    bool hasAnimation() const { return animation_ != nullptr; }
    // True while frames are being produced.
    bool isAnimating() const;
    // Frames rendered so far; a frame is rendered only when the shown one changes.
    int renderedFrames() const { return renderedFrames_; }
    int currentFrame() const { return frame_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QString amountText() const;
    QFont amountFont() const;
    QFont suffixFont() const;
    // The animation's or the empty box's side; 0 with a quota.
    int markSide() const;
    void ensureAnimation();
    void syncTicker();
    void onFrame();

    std::optional<qint64> quota_;
    std::optional<qint64> remaining_;
    Style style_;
    std::unique_ptr<ask::AskFrameTicker> ticker_;
    std::unique_ptr<LottieAnimation> animation_;
    // The theme the loaded animation belongs to; a load is tried once per theme.
    std::optional<bool> loadedForDark_;
    QImage frameImage_;
    int frame_ = -1;
    int renderedFrames_ = 0;
};
