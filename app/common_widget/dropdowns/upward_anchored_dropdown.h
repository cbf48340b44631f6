#pragma once

#include <QRectF>
#include <QWidget>

#include <functional>
#include <optional>

class AnchoredMenuHost;

// A trigger whose menu always opens above it, right-aligned with it and 4
// above its top edge, pushed back inside the window where it would leave it.
// The trigger's place is taken at opening; the menu stays put while open.
class UpwardAnchoredDropdown : public QWidget {
    Q_OBJECT
public:
    using MenuBuilder = std::function<QWidget*(std::function<void()> close)>;

    explicit UpwardAnchoredDropdown(QWidget* parent = nullptr);
    ~UpwardAnchoredDropdown() override;

    void setTrigger(QWidget* trigger);
    QWidget* trigger() const { return trigger_; }
    void setMenuBuilder(MenuBuilder builder);

    bool isOpen() const;
    void toggle();
    void open();
    void close();
    QWidget* menuBox() const;

    // The menu's top-left corner for a trigger rectangle inside an overlay of
    // `overlay` size and a menu of `menu` size.
    static QPointF menuPosition(const QRectF& trigger, const QSizeF& overlay, const QSizeF& menu);

signals:
    void openChanged(bool open);

private:
    void place();

    QWidget* trigger_ = nullptr;
    AnchoredMenuHost* host_;
    MenuBuilder menuBuilder_;
    std::optional<QRectF> triggerRect_;
};
