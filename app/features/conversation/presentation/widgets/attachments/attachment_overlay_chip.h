#pragma once

#include <QWidget>

// A small dark rounded chip holding one child: the marks laid over image and video
// previews.
class AttachmentOverlayChip : public QWidget {
    Q_OBJECT
public:
    explicit AttachmentOverlayChip(QWidget* child, QWidget* parent = nullptr);

    QWidget* child() const { return child_; }

private:
    QWidget* child_;
};
