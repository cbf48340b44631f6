/*
 * Wraps one widget in a layout without margins; the layout reparents the child, so Qt deletes it
 * with the scope.
 */
#include "features/settings/presentation/widgets/dev_shortcut_scope.h"

#include <QVBoxLayout>

DevShortcutScope::DevShortcutScope(QWidget* child, QWidget* parent)
    : QWidget(parent), child_(child) {
    setObjectName(QStringLiteral("devShortcutScope"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(child_);
}
