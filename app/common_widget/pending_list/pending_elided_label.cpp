/*
 * Keeps the uncut text apart from QLabel's own and cuts it again whenever the text, width or font
 * changes.
 */
#include "common_widget/pending_list/pending_elided_label.h"

#include <QEvent>

PendingElidedLabel::PendingElidedLabel(QWidget* parent) : QLabel(parent) {
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

void PendingElidedLabel::setFullText(const QString& text) {
    full_ = text;
    setToolTip(QString());
    updateGeometry();
    elide();
}

// Measures the full text, not the cut one, so a label once narrowed can still ask for its whole
// width.
QSize PendingElidedLabel::sizeHint() const {
    return QSize(fontMetrics().horizontalAdvance(full_) + 1, fontMetrics().height());
}

// Zero width lets a layout shrink the label below its text.
QSize PendingElidedLabel::minimumSizeHint() const {
    return QSize(0, fontMetrics().height());
}

void PendingElidedLabel::elide() {
    setText(fontMetrics().elidedText(full_, Qt::ElideRight, width()));
}

void PendingElidedLabel::resizeEvent(QResizeEvent* event) {
    QLabel::resizeEvent(event);
    elide();
}

void PendingElidedLabel::changeEvent(QEvent* event) {
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        elide();
    }
}
