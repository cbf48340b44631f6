#pragma once

#include <QColor>
#include <QWidget>

#include <functional>

class CommonSvg;

// The round lock of a queued PDF in a confidential conversation: filled with a closed
// padlock when the file goes as a spotlight document, outlined with an open one otherwise.
class SpotlightLockToggle : public QWidget {
    Q_OBJECT
public:
    static constexpr int kDiameter = 28;
    static constexpr int kIconPx = 14;
    static constexpr QRgb kLockColor = 0xFF2437E0;

    SpotlightLockToggle(bool locked, std::function<void()> onTap, QWidget* parent = nullptr);

    bool isLocked() const { return locked_; }
    void setLocked(bool locked);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool locked_;
    std::function<void()> onTap_;
    CommonSvg* icon_ = nullptr;
};
