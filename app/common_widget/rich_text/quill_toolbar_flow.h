#pragma once

#include <QLayout>
#include <QList>

// Lays its items out in rows that wrap, `spacing` apart in both directions (rows
// `setLineSpacing` apart when given), each row aligned by `alignment` and its items centred
// across the row.
class QuillToolbarFlow : public QLayout {
public:
    explicit QuillToolbarFlow(QWidget* parent, int spacing = 4);
    ~QuillToolbarFlow() override;

    void setRowAlignment(Qt::Alignment alignment);
    // The gap between rows; `spacing` until set.
    void setLineSpacing(int spacing);

    void addItem(QLayoutItem* item) override;
    int count() const override { return int(items_.size()); }
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    Qt::Orientations expandingDirections() const override { return {}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    void setGeometry(const QRect& rect) override;

private:
    int arrange(const QRect& rect, bool apply) const;

    QList<QLayoutItem*> items_;
    int gap_;
    int lineGap_;
    Qt::Alignment rowAlignment_ = Qt::AlignLeft;
};
