#pragma once

#include <QString>

#include <functional>

class MyApp;
class ProviderContainer;
class QWidget;
class StillBackend;

// The archive (list beside the chosen conversation), its restore confirmation, the
// create-group sheet and an invitation, light and dark, English and Myanmar, over the
// still backend's archived conversations. Leaves the pages closed.
bool saveArchiveShots(QWidget& window, MyApp& app, ProviderContainer& container,
                      StillBackend& backend,
                      const std::function<bool(QWidget&, const QString&)>& save);
