#pragma once

#include <QString>

#include <functional>

class MyApp;
class ProviderContainer;
class QWidget;
class StillBackend;

// The assistant page (light and dark, English and Myanmar): starting, the start-up error,
// the greeting, a conversation with the thinking row, the model menu in the company and
// the individual key mode, and a narrow window. Serves its own answers and leaves the
// pages closed.
bool saveAskPageShots(QWidget& window, MyApp& app, ProviderContainer& container,
                      StillBackend& backend,
                      const std::function<bool(QWidget&, const QString&)>& save);
