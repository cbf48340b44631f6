/*
 * Gives the stack an accessibility interface that presents at most one child, the current page.
 * Creating the first stack installs the factory, which Qt then asks when it needs an interface for
 * a widget. Child count, lookup and hit test all go through shown(), so they agree with one
 * another.
 */
#include "shared/main_layout/section_stack.h"

#include <QAccessible>
#include <QAccessibleWidget>

namespace {

class SectionStackAccessible final : public QAccessibleWidget {
public:
    explicit SectionStackAccessible(SectionStack* stack)
        : QAccessibleWidget(stack, QAccessible::LayeredPane) {}

    // Null for an empty stack or a page that is itself hidden. The cast holds because the factory
    // builds this interface for stacks only.
    QWidget* shown() const {
        QWidget* page = static_cast<QStackedWidget*>(widget())->currentWidget();
        return page && !page->isHidden() ? page : nullptr;
    }
    int childCount() const override { return shown() ? 1 : 0; }
    QAccessibleInterface* child(int index) const override {
        QWidget* page = shown();
        return index == 0 && page ? QAccessible::queryAccessibleInterface(page) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        QWidget* page = shown();
        return child && page && child->object() == page ? 0 : -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        QAccessibleInterface* page = child(0);
        return page && page->rect().contains(x, y) ? page : nullptr;
    }
};

// The text must match the class's meta-object name. Null for other objects lets Qt go on to the
// next factory.
QAccessibleInterface* sectionStackFactory(const QString& className, QObject* object) {
    if (className == QLatin1String("SectionStack") && object && object->isWidgetType()) {
        return new SectionStackAccessible(static_cast<SectionStack*>(object));
    }
    return nullptr;
}

} // namespace

SectionStack::SectionStack(QWidget* parent) : QStackedWidget(parent) {
    static const bool described = [] {
        QAccessible::installFactory(sectionStackFactory);
        return true;
    }();
    Q_UNUSED(described);
    // The page that leaves tells screen readers its part of the tree went.
    connect(this, &QStackedWidget::currentChanged, this, [this] {
        QAccessibleEvent event(this, QAccessible::ObjectReorder);
        QAccessible::updateAccessibility(&event);
    });
}
