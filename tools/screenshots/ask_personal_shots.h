#pragma once

#include <QString>

#include <functional>

class MyApp;
class ProviderContainer;
class QWidget;
class StillBackend;

// The personal chat's history sidebar (open in the four looks, folded), its row menu and
// both delete confirmations, the clean-up menu and schedule sheet, and on a narrow window
// the overflow sheet, the clean-up page and the history page. Serves its own provider list,
// sessions and balance and leaves the pages closed.
bool saveAskPersonalShots(QWidget& window, MyApp& app, ProviderContainer& container,
                          StillBackend& backend,
                          const std::function<bool(QWidget&, const QString&)>& save);
