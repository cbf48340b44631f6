#pragma once

#include <QString>

#include <functional>

class MyApp;
class ProviderContainer;
class QWidget;
class StillBackend;

// The create and edit event sheet over a March 2025 day: a meeting with guests, an event over
// several days (its repeat disabled), a custom repeat, and an edit with the preview showing the
// draft; on a desktop-size window (form and preview) in light and dark, English and Myanmar, and
// on a narrow one (the form alone) in light English and dark Myanmar.
bool saveCreateEventSheetShots(MyApp& app, ProviderContainer& container, StillBackend& backend,
                               const std::function<bool(QWidget&, const QString&)>& save);
