#pragma once

#include <QString>

#include <functional>

class MyApp;
class ProviderContainer;
class QWidget;
class StillBackend;

// The translatable languages the still backend lists.
void serveTranslateLanguageData(StillBackend& backend);

// The language sheet over the open team chat, titled "Translate Message", with Japanese
// chosen: light and dark, English and Myanmar, and one filtered by a search. Leaves the
// sheet closed.
bool saveTranslateLanguageShots(QWidget& window, MyApp& app, ProviderContainer& container,
                                const std::function<bool(QWidget&, const QString&)>& save);
