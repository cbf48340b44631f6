#pragma once

#include <QColor>
#include <QWidget>

class CommonInkWell;
class QLabel;

// The look and the tap of a radio row, whatever its value type: a compact
// radio circle, the label and an optional trailing control, all one ink
// response. CommonRadio<T> adds the values.
class CommonRadioBase : public QWidget {
    Q_OBJECT
public:
    bool isSelected() const { return selected_; }

    void setLabel(const QString& label);
    QString label() const;
    void setLabelFontSize(qreal size);
    void setActiveColor(const QColor& color);
    QColor activeColor() const { return activeColor_; }
    // The control takes ownership; null removes it.
    void setTrailing(QWidget* trailing);

    // The radio circle (for hit tests and pictures).
    QWidget* indicator() const { return indicator_; }
    QLabel* labelWidget() const { return label_; }

protected:
    explicit CommonRadioBase(QWidget* parent);
    void setSelected(bool selected);
    // A tap anywhere on the row.
    virtual void activate() = 0;

private:
    friend class CommonRadioIndicator;

    bool selected_ = false;
    QColor activeColor_;
    qreal labelFontSize_ = 14;
    CommonInkWell* well_;
    QWidget* indicator_;
    QLabel* label_;
    QWidget* trailing_ = nullptr;
};
