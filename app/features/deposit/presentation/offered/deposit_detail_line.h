#pragma once

#include <QString>
#include <QWidget>

class QLabel;

// A label and its value: the label takes the left half, the value starts at the right half
// and wraps inside it, right-aligned; "-" when the value is empty.
class DepositDetailLine : public QWidget {
    Q_OBJECT
public:
    static constexpr int gap = 8;

    DepositDetailLine(const QString& label, const QString& value, QWidget* parent = nullptr);

    // An empty value shows "-".
    void setTexts(const QString& label, const QString& value);
    QLabel* labelText() const { return label_; }
    QLabel* valueText() const { return value_; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void place(int width);

    QLabel* label_;
    QLabel* value_;
};
