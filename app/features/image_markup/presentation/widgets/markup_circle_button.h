#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QSizeF>
#include <QString>

#include <functional>
#include <optional>

// The editor's round button: a glyph on a disc, with its label as tooltip and accessible
// name. Without an action it is drawn at 40 % and ignores presses.
class MarkupCircleButton : public QAbstractButton {
    Q_OBJECT
public:
    struct Look {
        QString svg;
        QSizeF glyphSize{20, 20};
        double diameter = 40;
        double shadowBlur = 6.33;
        double shadowOffset = 1.58;
        bool flat = false;
        std::optional<QColor> glyphColor;
        std::optional<QColor> fillColor;
    };

    MarkupCircleButton(Look look, QWidget* parent = nullptr);

    void setLabel(const QString& label);
    // None disables the button.
    void setAction(std::function<void()> action);
    bool hasAction() const { return static_cast<bool>(action_); }
    void setLook(const Look& look);
    const Look& look() const { return look_; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Look look_;
    std::function<void()> action_;
};
