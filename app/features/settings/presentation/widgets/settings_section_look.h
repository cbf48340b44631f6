#pragma once

#include <QCoroTask>

#include <functional>

class QLabel;

// A settings section's title colour: the accent in the light theme, white in the dark one,
// following theme changes.
void applySettingsTitleColor(QLabel* title);

// Awaits `task`, then calls `finished` (a button's deferred action ends with it).
QCoro::Task<void> settingsRunThenFinish(QCoro::Task<bool> task, std::function<void()> finished);
