#pragma once

#include <QString>
#include <QWidget>

class QLabel;

// The back-and-title bar of the top-up flow pages. Back (a click, Space or Enter on the
// chevron, or Escape anywhere on the page) pops the current route only when the navigator
// has one to pop.
class DepositFlowTopBar : public QWidget {
    Q_OBJECT
public:
    explicit DepositFlowTopBar(const QString& title, QWidget* parent = nullptr);

    QWidget* backControl() const { return back_; }
    void goBack();

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* back_;
    QLabel* title_;
    bool keyboardFocus_ = false;
};
