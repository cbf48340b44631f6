#pragma once

#include "common_widget/common_ink_well.h"

#include <QColor>
#include <QWidget>

#include <functional>
#include <optional>

// The tappable face of a CallPadButton; screen readers see it as the pad button's button.
class CallPadWell : public CommonInkWell {
    Q_OBJECT
public:
    CallPadWell(QWidget* child, QWidget* parent);
};

// A rounded rectangle of a fixed size holding one centred child, with an optional one-pixel
// border and, when elevated, a soft shadow. Without a tap action it does not react.
class CallPadButton : public QWidget {
    Q_OBJECT
public:
    struct Look {
        QColor fill;
        // Invalid: no border.
        QColor borderColor;
        bool elevated = false;
        qreal radius = 14;
    };

    CallPadButton(qreal width, qreal height, QWidget* child, Look look,
                  std::function<void()> onTap = {}, QWidget* parent = nullptr);

    void setOnTap(std::function<void()> onTap);
    // What a tap does now (nothing without an action).
    void press();
    // A switch's state (on or off) for screen readers; unset for a plain button.
    void setSwitchState(std::optional<bool> on);
    std::optional<bool> switchState() const { return switchState_; }
    CallPadWell* well() const { return well_; }
    // What screen readers call the button, for a child that paints its text.
    void setButtonName(const QString& name);
    bool reacts() const;
    bool hasShadow() const { return graphicsEffect() != nullptr; }
    QWidget* child() const;
    // Scales the box (the child keeps its own sizes).
    void setBoxSize(qreal width, qreal height);
    // A new fill, border or shadow; the shadow comes and goes with `elevated`.
    void setLook(const Look& look);
    const Look& look() const { return look_; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void applyShadow();

    qreal width_;
    qreal height_;
    Look look_;
    CallPadWell* well_;
    std::function<void()> onTap_;
    std::optional<bool> switchState_;
};
