#pragma once

#include <QObject>

// The selected tab, shared by a tab strip and the view that shows the tab's
// page, so either side can change it and both follow.
class TabController : public QObject {
    Q_OBJECT
public:
    explicit TabController(int length, int initialIndex = 0, QObject* parent = nullptr);

    int length() const { return length_; }
    int index() const { return index_; }
    // The index before the last change (the same as index() before any change).
    int previousIndex() const { return previousIndex_; }

    // Out-of-range indices are ignored.
    void setIndex(int index);

signals:
    void indexChanged(int index);

private:
    int length_;
    int index_;
    int previousIndex_;
};
