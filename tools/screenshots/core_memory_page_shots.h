#pragma once

#include <QString>

#include <functional>

class MyApp;
class ProviderContainer;
class QWidget;
class StillBackend;

// "My Core Memory" at desktop and small sizes, the editor in memory mode (with a mention chip)
// and in announcement mode (title field and tag section) at both widths, and its close
// prompts, light and dark, English and Myanmar. Serves its own feed and leaves every sheet
// closed and the window at its size.
bool saveCoreMemoryPageShots(QWidget& window, MyApp& app, ProviderContainer& container,
                             StillBackend& backend,
                             const std::function<bool(QWidget&, const QString&)>& save);
