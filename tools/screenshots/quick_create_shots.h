#pragma once

#include <QString>

#include <functional>

class MyApp;
class QWidget;

// Quick task creation on its own until the My Tasks page hosts its row: the inline form with
// its chips and an open "@" list, the sheet with its pills, and the assignee and due-date
// dialogs; light and dark, English and Myanmar.
bool saveQuickCreateShots(QWidget& window, MyApp& app,
                          const std::function<bool(QWidget&, const QString&)>& save);
