#pragma once

#include <QList>
#include <QWidget>

class AppSkeleton;

// Placeholder bubbles over the list while a jump loads its message: six rows of shimmering
// lines from a fixed table, others' rows with an avatar circle on the left and own rows on
// the right. Takes all input while shown.
class ChatJumpSkeleton : public QWidget {
    Q_OBJECT
public:
    struct Row {
        bool isMe;
        double widthFraction;
        int lines;
    };
    static const QList<Row>& rows();

    explicit ChatJumpSkeleton(QWidget* parent = nullptr);

    // The lines of each row, top to bottom, for tests.
    QList<QList<AppSkeleton*>> lines() const { return lines_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void applyWidths();

    QList<QList<AppSkeleton*>> lines_;
};
