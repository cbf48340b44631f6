/*
 * Reports the keyboard height and safe area from an installed source, or from Qt's input method
 * when there is none, and signals when they may have changed.
 */
#include "utils/layout/view_insets.h"

#include <QGuiApplication>
#include <QInputMethod>
#include <QRectF>

ViewInsets::ViewInsets() {
    if (QInputMethod* input = QGuiApplication::inputMethod()) {
        connect(input, &QInputMethod::keyboardRectangleChanged, this, &ViewInsets::changed);
        connect(input, &QInputMethod::visibleChanged, this, &ViewInsets::changed);
    }
}

ViewInsets& ViewInsets::instance() {
    // Never deleted, so the reference stays valid until the process ends.
    static auto* insets = new ViewInsets;
    return *insets;
}

double ViewInsets::keyboardHeight() const {
    if (source_) {
        return source_->keyboardHeight();
    }
    QInputMethod* input = QGuiApplication::inputMethod();
    // The rectangle counts only while the keyboard is visible.
    if (!input || !input->isVisible()) {
        return 0;
    }
    return input->keyboardRectangle().height();
}

QMargins ViewInsets::safeArea() const {
    return source_ ? source_->safeArea() : QMargins();
}

void ViewInsets::setSource(ViewInsetsSource* source) {
    // The source is not owned: pass null here before destroying it.
    source_ = source;
    emit changed();
}
