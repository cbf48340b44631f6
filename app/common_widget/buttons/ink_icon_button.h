#pragma once

#include <QAbstractButton>
#include <QColor>

#include <functional>

// A small painted icon button: an optional fill (a circle or a rounded box),
// an SVG icon centred in it and the hover, press and focus washes of an ink
// response. The base of the round and square icon buttons of the library.
class InkIconButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit InkIconButton(const QString& iconPath, QWidget* parent = nullptr);
    // An icon alone says nothing to a screen reader: `name` (translated) is the button's
    // accessible name and tooltip. Without one the tooltip names it, else its icon does
    // for the common ones (a cross reads "Close", a left chevron "Back").
    InkIconButton(const QString& iconPath, const QString& name, QWidget* parent = nullptr);

    // Sets the accessible name and the tooltip; callers that retranslate call it again.
    void setName(const QString& name);

    void setOnTap(std::function<void()> onTap);
    void setIconPath(const QString& iconPath);
    QString iconPath() const { return iconPath_; }
    void setIconSize(qreal side);
    // Invalid: the picture's own colours.
    void setIconColor(const QColor& color);
    QColor iconColor() const { return iconColor_; }
    // Without an icon colour, draws the picture in the theme's text colour instead of its own
    // (a black outline is lost on a dark surface).
    void setThemeTinted(bool tinted);
    // True: the fill and the washes are a circle; else a box with `radius`.
    void setCircular(bool circular);
    void setCornerRadius(qreal radius);
    // The box the icon and its fill take.
    void setBoxSize(const QSizeF& size);

    // The fill painted now; invalid for none.
    virtual QColor fillColor() const { return QColor(); }
    // The wash shown while hovered; its alpha is used for press and focus too.
    virtual QColor washColor() const;
    // The default wash where `context` is shown: painted copies of a button wash as it does.
    static QColor washFor(const QWidget* context);
    // `hoverWash` as it shows in that state (pressed over hovered over focused); invalid at
    // rest.
    static QColor washShown(QColor hoverWash, bool down, bool hovered, bool focused);
    // The icon's tint in effect (the icon colour unless a subclass follows the theme).
    virtual QColor iconTint() const;

    QSize sizeHint() const override;

    // The box of `size` centred in `area`, and the icon of `side` centred in the box, as the
    // button draws them.
    static QRectF boxRectIn(const QRect& area, const QSizeF& size);
    static QRectF iconRectIn(const QRectF& box, qreal side);

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    // Where the box lies in the widget (centred by default).
    virtual QRectF boxRect() const;

private:
    QString iconPath_;
    qreal iconSide_ = 24;
    QColor iconColor_;
    bool themeTinted_ = false;
    bool circular_ = false;
    qreal radius_ = 0;
    QSizeF boxSize_{24, 24};
    std::function<void()> onTap_;
};
