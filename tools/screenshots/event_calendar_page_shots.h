#pragma once

#include <QString>
#include <QWidget>

#include <functional>

class MyApp;
class ProviderContainer;
class StillBackend;

// The calendar page over a March 2025 month served by the still backend: the desktop page
// (grid, the day's list, the day panel) and the narrow month view, the event pop-up loading and
// loaded (a declined member, the reply row) and the detail sheet with four members expanded and
// the key-note button; light and dark, English and Myanmar.
bool saveEventCalendarPageShots(MyApp& app, ProviderContainer& container, StillBackend& backend,
                                const std::function<bool(QWidget&, const QString&)>& save);
