#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

class QPainter;
class QRectF;

// A fully rounded label on a tinted background (10 px, weight 600; 12 px at the sides,
// 3 px above and below). Tables paint the same pill into their cells.
class DepositPill : public QWidget {
    Q_OBJECT
public:
    DepositPill(QString label, QColor background, QColor text, QWidget* parent = nullptr);

    QString label() const { return label_; }
    QColor background() const { return background_; }
    QColor textColor() const { return text_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

    // The pill at the left of `cell`, centred on it vertically.
    static void paintPill(QPainter& painter, const QRectF& cell, const QString& label,
                          const QColor& background, const QColor& text);
    static QSize pillSize(const QString& label);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString label_;
    QColor background_;
    QColor text_;
};
