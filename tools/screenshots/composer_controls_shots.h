#pragma once

#include <QString>

#include <functional>

class MyApp;
class ProviderContainer;
class QWidget;

// The composer's small controls over the open chat page: the reply and edit banners, the
// spelling list and the stop button on one panel, and the dismiss-edit question; light and
// dark, English and Myanmar ("composer_<what>_<look>").
bool saveComposerControlShots(QWidget& window, MyApp& app, ProviderContainer& container,
                              const std::function<bool(QWidget&, const QString&)>& save);
