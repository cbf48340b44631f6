/*
 * Keeps the whole text in fullText_ and hands the QLabel base only what fits, cut at the right.
 * New text, a new width and a new font each lead to elide(), while the width hint is measured from
 * the whole text, so a cut label can still ask for its full width back.
 */
#include "common_widget/elided_label.h"

#include <QEvent>

ElidedLabel::ElidedLabel(const QString& text, QWidget* parent) : QLabel(parent) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    setTextFormat(Qt::PlainText);
    setFullText(text);
}

void ElidedLabel::setFullText(const QString& text) {
    fullText_ = text;
    setToolTip(fullTextTooltip_ ? text : QString());
    elide();
    updateGeometry();
}

void ElidedLabel::setFullTextTooltip(bool shown) {
    fullTextTooltip_ = shown;
    setToolTip(shown ? fullText_ : QString());
}

QSize ElidedLabel::sizeHint() const {
    const QMargins margins = contentsMargins();
    return {fontMetrics().horizontalAdvance(fullText_) + margins.left() + margins.right() + 1,
            QLabel::sizeHint().height()};
}

QSize ElidedLabel::minimumSizeHint() const {
    return {0, QLabel::minimumSizeHint().height()};
}

void ElidedLabel::resizeEvent(QResizeEvent* event) {
    QLabel::resizeEvent(event);
    elide();
}

void ElidedLabel::changeEvent(QEvent* event) {
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        elide();
    }
}

void ElidedLabel::elide() {
    const QString shown =
        fontMetrics().elidedText(fullText_, Qt::ElideRight, qMax(0, contentsRect().width()));
    // Setting a label's text can trigger another layout pass and resize; skipping equal text lets
    // that settle.
    if (shown != text()) {
        setText(shown);
    }
}
