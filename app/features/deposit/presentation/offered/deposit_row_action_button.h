#pragma once

#include <QString>
#include <QWidget>

#include <functional>

// The small outlined icon button of ledger rows and request cards. While busy it shows a
// spinner and ignores taps.
class DepositRowActionButton : public QWidget {
    Q_OBJECT
public:
    static constexpr int boxWidth = 30;
    static constexpr int boxHeight = 28;
    static constexpr int iconSize = 16;

    DepositRowActionButton(QString icon, const QString& tooltip, std::function<void()> onTap,
                           bool busy = false, QWidget* parent = nullptr);

    bool isBusy() const { return busy_; }
    void setBusy(bool busy);
    void tap();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    QString icon_;
    std::function<void()> onTap_;
    bool busy_ = false;
    int spinTimer_ = 0;
    int angle_ = 0;
};
