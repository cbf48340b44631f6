#include "shared/company_switcher/menu_elided_text.h"

#include <QEvent>

MenuElidedText::MenuElidedText(const QString& text, QWidget* parent) : QLabel(parent) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    setTextFormat(Qt::PlainText);
    setFullText(text);
}

void MenuElidedText::setFullText(const QString& text) {
    fullText_ = text;
    setToolTip(text);
    elide();
    updateGeometry();
}

QSize MenuElidedText::sizeHint() const {
    const QMargins margins = contentsMargins();
    return {fontMetrics().horizontalAdvance(fullText_) + margins.left() + margins.right() + 1,
            QLabel::sizeHint().height()};
}

QSize MenuElidedText::minimumSizeHint() const {
    return {0, QLabel::minimumSizeHint().height()};
}

void MenuElidedText::resizeEvent(QResizeEvent* event) {
    QLabel::resizeEvent(event);
    elide();
}

void MenuElidedText::changeEvent(QEvent* event) {
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        elide();
    }
}

void MenuElidedText::elide() {
    const QString shown =
        fontMetrics().elidedText(fullText_, Qt::ElideRight, qMax(0, contentsRect().width()));
    if (shown != text()) {
        setText(shown);
    }
}

void MenuElidedText::applyNameStyle(const QColor& color) {
    QFont nameFont = font();
    nameFont.setPointSizeF(13);
    nameFont.setWeight(QFont::DemiBold);
    setFont(nameFont);
    QPalette namePalette = palette();
    namePalette.setColor(QPalette::WindowText, color);
    setPalette(namePalette);
}
