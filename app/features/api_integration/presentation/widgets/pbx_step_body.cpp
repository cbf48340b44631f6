/*
 * Wraps one content widget and recomputes its side margins on every resize and show, so they
 * follow the current size class.
 */
#include "features/api_integration/presentation/widgets/pbx_step_body.h"

#include "utils/layout/screen_size_util.h"

#include <QVBoxLayout>

PbxStepBody::PbxStepBody(bool inset, QWidget* content, QWidget* parent)
    : QWidget(parent), inset_(inset), content_(content) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(content_);
}

void PbxStepBody::refreshInsets() {
    // Both conditions must hold: without inset_ the margins stay 0 at any size.
    const bool padded = inset_ && ScreenSizeUtil::isDesktopSize(this);
    layout()->setContentsMargins(padded ? kInsetLeft : 0, 0, padded ? kInsetRight : 0, 0);
}

void PbxStepBody::resizeEvent(QResizeEvent* event) {
    refreshInsets();
    QWidget::resizeEvent(event);
}

void PbxStepBody::showEvent(QShowEvent* event) {
    refreshInsets();
    QWidget::showEvent(event);
}
