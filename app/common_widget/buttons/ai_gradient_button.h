#pragma once

#include <QAbstractButton>

#include <functional>

class AppLoadingIndicator;

// The AI action's button: the AI icon and label on the left-to-right gradient from
// 0xFF1D2AA6 to 0xFF7B00E6. While loading it is grey, shows a spinner and cannot be
// pressed.
class AiGradientButton : public QAbstractButton {
    Q_OBJECT
public:
    static constexpr QRgb gradientStart = 0xFF1D2AA6;
    static constexpr QRgb gradientEnd = 0xFF7B00E6;
    static constexpr char iconAsset[] = "assets/svgs/ai_generate_icon.svg";

    explicit AiGradientButton(QWidget* parent = nullptr);

    void setLoading(bool loading);
    bool isLoading() const { return loading_; }
    // Pressable: enabled and not loading.
    bool canPress() const { return isEnabled() && !loading_; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    AppLoadingIndicator* spinner_;
    bool loading_ = false;
};
