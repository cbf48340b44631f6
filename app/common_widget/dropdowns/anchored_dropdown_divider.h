#pragma once

#include <QList>
#include <QWidget>

// The 1-high line between the rows of an anchored menu.
class AnchoredDropdownDivider : public QWidget {
    Q_OBJECT
public:
    explicit AnchoredDropdownDivider(QWidget* parent = nullptr);

    // The items with one divider between each two neighbours; fewer than two
    // items come back as they are.
    static QList<QWidget*> interleave(const QList<QWidget*>& items);

protected:
    void paintEvent(QPaintEvent* event) override;
};
