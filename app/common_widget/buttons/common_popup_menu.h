#pragma once

#include <QColor>
#include <QList>
#include <QVariant>
#include <QWidget>

class CommonPopupMenuItem;
class QVBoxLayout;

// The pop-up window of the library's menus: its items in a column with a thin
// divider between them, on the menu surface with a rounded outline. Closes on
// a tap outside, Escape, or when an item is chosen (then `selected` is sent).
// Up, Down, Home and End move through the enabled items (the focus follows the
// highlight), Enter or Space chooses one. Screen readers see a pop-up menu of
// menu items.
class CommonPopupMenu : public QWidget {
    Q_OBJECT
public:
    explicit CommonPopupMenu(qreal borderRadius = 8, QWidget* parent = nullptr);

    // The menu takes ownership.
    void addItem(CommonPopupMenuItem* item);
    // A caption row above the items that cannot be chosen (11, bold, spaced capitals).
    void addHeader(const QString& text);
    QList<CommonPopupMenuItem*> items() const { return items_; }
    // Highlights the first enabled item and gives it the focus (a menu opened by keyboard).
    void highlightFirst();
    // The highlighted item's index, -1 for none.
    int highlightedIndex() const { return current_; }

    // Shows the menu below `anchor` (above it when there is no room below),
    // right-aligned with it, kept on the anchor's screen.
    void popupBelow(QWidget* anchor);
    // Shows the menu with its top-left corner at `globalPos`, kept on that screen.
    void popupAt(const QPoint& globalPos);

signals:
    void selected(const QVariant& value);
    void closed();

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void highlight(int index);
    // The first enabled item `step` by `step` from `from`, round the ends; -1 for none.
    int nextEnabled(int from, int step) const;
    void choose(CommonPopupMenuItem* item);

    qreal radius_;
    QVBoxLayout* column_;
    QList<CommonPopupMenuItem*> items_;
    int current_ = -1;
};
