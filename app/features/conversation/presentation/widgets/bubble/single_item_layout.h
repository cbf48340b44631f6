#pragma once

#include <QLayout>

#include <memory>

// A layout of at most one item that takes the whole area: what a box layout of one widget
// does, without the box layout's per-pass bookkeeping (every message row has one).
class SingleItemLayout final : public QLayout {
public:
    explicit SingleItemLayout(QWidget* parent = nullptr);
    ~SingleItemLayout() override;

    // Replaces the item; the old one goes (its widget stays).
    void addItem(QLayoutItem* item) override;
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    int count() const override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    QSize maximumSize() const override;
    Qt::Orientations expandingDirections() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;
    int minimumHeightForWidth(int width) const override;
    void setGeometry(const QRect& rect) override;

private:
    std::unique_ptr<QLayoutItem> item_;
};
