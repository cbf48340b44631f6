#pragma once

#include <QString>
#include <Qt>

class QAccessibleInterface;
class QObject;

// Qt's own descriptions of list views and tab bars tell every current row or tab as
// focused, whether or not the view holds the keyboard, so a reader finds several focused
// objects at once. These describe them alike (same roles, names and extents), with only
// the current row or tab of the view that has the focus focused.
namespace item_view_accessible {

// A list model may name extra actions of a row (a QStringList under this role); a screen
// reader's call of one is handed back as setData(index, name, rowActionsRole).
constexpr int rowActionsRole = Qt::UserRole + 900;

// The description of `object` when `className` is QListView or QTabBar; null otherwise.
QAccessibleInterface* create(const QString& className, QObject* object);

} // namespace item_view_accessible
