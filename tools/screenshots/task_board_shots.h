#pragma once

#include <QString>

#include <functional>

class MyApp;
class QWidget;

// The task board on its own until the My Tasks page places it: the user's own board (five
// lanes, one empty) and a creator's board (four lanes, assignees named) over seeded tasks;
// light and dark, English and Myanmar.
bool saveTaskBoardShots(QWidget& window, MyApp& app,
                        const std::function<bool(QWidget&, const QString&)>& save);
