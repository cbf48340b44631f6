#pragma once

#include <QString>

#include <functional>

class MyApp;
class ProviderContainer;
class QWidget;

// The open chat page's composer in its states (chips and spelling, the member and keyword
// pickers, the expanded editor, reply with the spelling list, edit), the dismiss-edit
// question and the stop button of a busy composer; light and dark, English and Myanmar
// ("composer_<state>_<look>").
bool saveComposerShots(QWidget& window, MyApp& app, ProviderContainer& container,
                       const std::function<bool(QWidget&, const QString&)>& save);
