#pragma once

#include <QAbstractButton>

#include <functional>

class CommonSvg;

// The round "add" button of feature pages: white content on the brand accent.
// Shows `activeIcon` while active (when given), else `icon`, else a plus.
class CommonFloatingActionButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit CommonFloatingActionButton(std::function<void()> onPressed, QWidget* icon = nullptr,
                                        QWidget* parent = nullptr);

    void setOnPressed(std::function<void()> onPressed);
    // The button takes ownership of both icons.
    void setIcon(QWidget* icon);
    void setActiveIcon(QWidget* activeIcon);
    void setIsActive(bool active);
    bool isActive() const { return active_; }
    void setTooltip(const QString& tooltip);

    // The content shown now.
    QWidget* shownIcon() const;
    QColor backgroundColor() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void adopt(QWidget* icon);
    void refresh();

    std::function<void()> onPressed_;
    QWidget* icon_ = nullptr;
    QWidget* activeIcon_ = nullptr;
    CommonSvg* plus_;
    bool active_ = false;
};
