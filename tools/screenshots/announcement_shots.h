#pragma once

#include <QString>

#include <functional>

class MyApp;
class ProviderContainer;
class QWidget;
class StillBackend;

// The announcement page on desktop (the column and the pane), its empty page, the mobile feed,
// the detail sheet and the search sheet with a result; light and dark, English and Myanmar.
bool saveAnnouncementShots(QWidget& window, MyApp& app, ProviderContainer& container,
                           StillBackend& backend,
                           const std::function<bool(QWidget&, const QString&)>& save);
