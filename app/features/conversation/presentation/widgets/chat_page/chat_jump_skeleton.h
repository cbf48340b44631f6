#pragma once

#include <QWidget>

// Placeholder bubbles over the list while a jump loads its message; takes all input.
class ChatJumpSkeleton : public QWidget {
    Q_OBJECT
public:
    explicit ChatJumpSkeleton(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};
