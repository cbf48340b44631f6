/*
 * Provides a widget that lets the mouse through and draws nothing, with an icon provider that
 * yields an empty list.
 */
#include "features/image_markup/presentation/widgets/markup_background_pattern.h"

#include "framework/state/provider_container.h"

#include <QCoroTask>

#include <cmath>

QCoro::Task<MarkupPatternIcons> MarkupPatternIconsNotifier::build(Ref&) {
    // The pointer is non-null even though the list is empty, so readers can dereference it without
    // a check.
    co_return std::make_shared<const QList<QImage>>();
}

const AsyncNotifierProvider<MarkupPatternIconsNotifier>
    markupPatternIconsProvider({.name = "markupPatternIcons"});

MarkupBackgroundPattern::MarkupBackgroundPattern(ProviderContainer& container, QWidget* parent)
    : QWidget(parent), container_(container) {
    // Presses and moves reach whatever lies beneath.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

QList<MarkupBackgroundPattern::Cell> MarkupBackgroundPattern::cellsFor(const QSizeF&, int) {
    return {};
}

int MarkupBackgroundPattern::loadedIconCount() const {
    return int(tinted_.size());
}

void MarkupBackgroundPattern::paintEvent(QPaintEvent*) {
}

void MarkupBackgroundPattern::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
}
