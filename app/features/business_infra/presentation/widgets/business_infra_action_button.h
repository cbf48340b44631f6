#pragma once

#include <QAbstractButton>

#include <functional>

// The small action of the canvas's header bar and of the full page's app bar: a rounded box
// with an icon and a label. Primary (the brand colour, filled) wins over active (the accent
// tinted); otherwise plain.
class BusinessInfraActionButton : public QAbstractButton {
    Q_OBJECT
public:
    enum class Style { plain, active, primary };

    BusinessInfraActionButton(QString icon, const QString& label, std::function<void()> onTap,
                              QWidget* parent = nullptr);

    void setIsActive(bool active);
    void setIsPrimary(bool primary);
    bool isActive() const { return active_; }
    bool isPrimary() const { return primary_; }
    // What it is drawn as now.
    Style style() const;
    static Style styleFor(bool active, bool primary);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString icon_;
    bool active_ = false;
    bool primary_ = false;
};
