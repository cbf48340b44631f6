#pragma once

#include <QString>

#include <functional>

class MyApp;
class QWidget;
class StillBackend;

// The call history column (rows with a hovered row's chevron, empty, no results), the phone
// contact book sheet with an expanded row and the call detail sheet's two pages with
// recordings; light and dark, English and Myanmar.
bool saveCallHistoryShots(QWidget& window, MyApp& app, StillBackend& backend,
                          const std::function<bool(QWidget&, const QString&)>& save);
