#pragma once

#include <QString>

#include <functional>

class MyApp;
class ProviderContainer;
class QWidget;
class StillBackend;

// The AI API page (light and dark, English and Myanmar) with two connected keys, the connect
// sheet on its ChatGPT tile and the disconnect sheet. Serves its own provider list and
// leaves the pages closed.
bool saveAiApiShots(QWidget& window, MyApp& app, ProviderContainer& container,
                    StillBackend& backend,
                    const std::function<bool(QWidget&, const QString&)>& save);
