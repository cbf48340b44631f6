#pragma once

#include <QVariant>

class QWidget;

// Closes the sheet that holds `content` with `result`, wherever its route is on the stack;
// nothing when it is no longer shown.
void closeAiBehaviorSheet(QWidget* content, const QVariant& result = {});
