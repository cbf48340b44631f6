#pragma once

#include <QString>

#include <functional>

class MyApp;
class ProviderContainer;
class QWidget;
class StillBackend;

// The still backend's answers to the team chat's message search, one per tab.
void serveMessageSearchData(StillBackend& backend);

// The search sheet over the open team chat: its tabs with results, light and dark,
// English and Myanmar. Leaves the sheet closed.
bool saveMessageSearchShots(QWidget& window, MyApp& app, ProviderContainer& container,
                            const std::function<bool(QWidget&, const QString&)>& save);
