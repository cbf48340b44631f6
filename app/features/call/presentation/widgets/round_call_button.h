#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QLinearGradient>

#include <functional>
#include <optional>

// The round button of the call screens: a circle with an icon and the label as tooltip. It is
// enabled exactly when it has a tap action; a disabled one shows its gradient at half opacity
// (or the theme's disabled colour) and casts no shadow.
class RoundCallButton : public QAbstractButton {
    Q_OBJECT
public:
    struct Look {
        QColor fill;
        std::optional<QLinearGradient> gradient;
        // Unset: black at 15 %.
        QColor shadowColor;
    };

    RoundCallButton(qreal size, const QString& label, const QString& iconPath, QColor iconColor,
                    std::function<void()> onTap = {}, Look look = {}, QWidget* parent = nullptr);

    // The brand's vertical gradient and its shadow colour.
    static QLinearGradient brandGradient();
    static QColor brandShadow();
    // Hang-up and decline.
    static QColor hangUpRed();

    void setOnTap(std::function<void()> onTap);
    bool hasShadow() const;
    qreal diameter() const { return size_; }
    // Scales the button (the icon follows).
    void setDiameter(qreal size);
    QString iconPath() const { return iconPath_; }
    // The fill painted now (the gradient's top colour when a gradient is painted).
    QColor paintedFill() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    // Return and Enter press it too, as they press the app's other tap targets.
    void keyPressEvent(QKeyEvent* event) override;

private:
    void refresh();

    qreal size_;
    QString iconPath_;
    QColor iconColor_;
    std::function<void()> onTap_;
    Look look_;
};
