#pragma once

#include <QColor>
#include <QPointer>
#include <QWidget>

#include <optional>

class CommonPopupMenu;

// The three-dots button of row menus, whatever the value type: it opens a
// CommonPopupMenu of its entries and tells which one (by index) was chosen.
// With no entries it is an empty box that takes no space.
class CommonPopupMenuButtonBase : public QWidget {
    Q_OBJECT
public:
    void setBorderRadius(qreal radius) { borderRadius_ = radius; }
    qreal borderRadius() const { return borderRadius_; }

    bool hasEntries() const { return entryCount() > 0; }
    // The menu while it is open, else null.
    CommonPopupMenu* openMenu() const;
    // Opens the menu (does nothing without entries or while it is open).
    void open();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    explicit CommonPopupMenuButtonBase(QWidget* parent);

    struct EntryLook {
        QString label;
        QString iconPath;
        std::optional<QColor> color;
        bool enabled = true;
    };
    virtual int entryCount() const = 0;
    virtual EntryLook entryLook(int index) const = 0;
    virtual void chosen(int index) = 0;
    // Call after the entries change.
    void entriesChanged();

    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    qreal borderRadius_ = 8;
    QPointer<CommonPopupMenu> menu_;
    bool hovered_ = false;
};
