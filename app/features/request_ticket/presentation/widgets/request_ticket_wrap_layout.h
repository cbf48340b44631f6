#pragma once

#include <QLayout>
#include <QList>

// Lays its items out left to right at their preferred widths and starts a new line when one
// would not fit; an item wider than the line gets the line. Lines may stand at the right edge.
class RequestTicketWrapLayout : public QLayout {
public:
    RequestTicketWrapLayout(int horizontalGap, int verticalGap, QWidget* parent = nullptr);
    ~RequestTicketWrapLayout() override;

    void addItem(QLayoutItem* item) override;
    int count() const override { return static_cast<int>(items_.size()); }
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    Qt::Orientations expandingDirections() const override { return {}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    void setGeometry(const QRect& rect) override;
    void invalidate() override;
    void setAlignRight(bool right) { alignRight_ = right; }

private:
    int place(const QRect& rect, bool apply) const;

    QList<QLayoutItem*> items_;
    int horizontalGap_;
    int verticalGap_;
    bool alignRight_ = false;
    // Layouts ask the same width many times over one pass.
    mutable int cachedWidth_ = -1;
    mutable int cachedHeight_ = 0;
};
