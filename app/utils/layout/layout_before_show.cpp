#include "utils/layout/layout_before_show.h"

#include <QLayout>
#include <QWidget>

void setLayoutBeforeShow(QWidget* widget, QLayout* layout) {
    if (!widget->isVisible()) {
        // A layout starts out counted as laid out, so the invalidation setLayout makes posts a
        // request; one invalidated while it has no control asks nobody.
        layout->invalidate();
    }
    widget->setLayout(layout);
}
