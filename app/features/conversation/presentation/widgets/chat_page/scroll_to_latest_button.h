#pragma once

#include <QAbstractButton>

// A round button with a down arrow and, above 0, a badge with a count ("99+" from 100).
class ScrollToLatestButton : public QAbstractButton {
    Q_OBJECT
public:
    ScrollToLatestButton(const QString& accessibilityLabel, QWidget* parent = nullptr);

    void setCount(int count);
    int count() const { return count_; }
    static QString badgeText(int count);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int count_ = 0;
};
