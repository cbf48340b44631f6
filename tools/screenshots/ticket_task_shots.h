#pragma once

#include <QString>

#include <functional>

class MyApp;
class ProviderContainer;
class QWidget;
class StillBackend;

// The create-task sheet: a ticket's task filled in, and an untouched stand-alone task; light and
// dark, English and Myanmar. No project choices: the company has no mention keywords.
bool saveTicketTaskShots(QWidget& window, MyApp& app, ProviderContainer& container,
                         StillBackend& backend,
                         const std::function<bool(QWidget&, const QString&)>& save);
