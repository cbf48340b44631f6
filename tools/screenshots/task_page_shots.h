#pragma once

#include <QString>

#include <functional>

class MyApp;
class ProviderContainer;
class QWidget;
class StillBackend;

// The To Do List hub on My Tasks with its list rows, the task filter sheet over it, and a
// task's detail page; light and dark, English and Myanmar.
bool saveTaskPageShots(QWidget& window, MyApp& app, ProviderContainer& container,
                       StillBackend& backend,
                       const std::function<bool(QWidget&, const QString&)>& save);
