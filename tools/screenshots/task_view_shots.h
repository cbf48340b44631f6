#pragma once

#include <QString>

#include <functional>

class MyApp;
class ProviderContainer;
class QWidget;
class StillBackend;

// The task views on their own until a page places them: the view-mode switcher, the progress
// banner and the task table over seeded tasks, then the reject sheet over them with a remark
// typed; light and dark, English and Myanmar.
bool saveTaskViewShots(QWidget& window, MyApp& app, ProviderContainer& container,
                       StillBackend& backend,
                       const std::function<bool(QWidget&, const QString&)>& save);
