#pragma once

#include <QColor>
#include <QVariant>
#include <QWidget>

#include <optional>

// One 48-high row of a pop-up menu: an icon, a gap of 10 and the label at 14
// weight 500. Always enabled; a tap (or Enter while highlighted) triggers it.
class CommonPopupMenuItem : public QWidget {
    Q_OBJECT
public:
    CommonPopupMenuItem(const QColor& textColor, const QString& label, const QString& iconPath,
                        const QVariant& value, std::optional<QColor> iconColor = std::nullopt,
                        qreal iconSize = 18, QWidget* parent = nullptr);

    QString label() const { return label_; }
    QString iconPath() const { return iconPath_; }
    QVariant value() const { return value_; }
    QColor textColor() const { return textColor_; }
    // The icon's colour: the one given, else the text colour.
    QColor iconColor() const { return iconColor_.value_or(textColor_); }

    bool isHighlighted() const { return highlighted_; }
    void setHighlighted(bool highlighted);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void triggered(const QVariant& value);
    void hovered();

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    QFont labelFont() const;

    QColor textColor_;
    QString label_;
    QString iconPath_;
    QVariant value_;
    std::optional<QColor> iconColor_;
    qreal iconSize_;
    bool highlighted_ = false;
};
