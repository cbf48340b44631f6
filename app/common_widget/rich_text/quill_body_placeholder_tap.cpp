/*
 * Shows a text cursor and turns a press of any mouse button into the callback, accepting the event
 * here.
 */
#include "common_widget/rich_text/quill_body_placeholder_tap.h"

#include <QMouseEvent>

QuillBodyPlaceholderTap::QuillBodyPlaceholderTap(QWidget* parent, std::function<void()> onTap)
    : QWidget(parent), onTap_(std::move(onTap)) {
    setCursor(Qt::IBeamCursor);
}

void QuillBodyPlaceholderTap::mousePressEvent(QMouseEvent* event) {
    event->accept();
    if (onTap_) {
        onTap_();
    }
}
