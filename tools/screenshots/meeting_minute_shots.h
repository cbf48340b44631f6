#pragma once

#include <QString>

#include <functional>

class MyApp;
class ProviderContainer;
class QWidget;

// The meeting-minute filter side sheet with a search typed, and the summary templates page
// (desktop and narrow, each seeded template), light and dark, English and Myanmar. Leaves the
// sheet closed and the filter empty.
bool saveMeetingMinuteShots(QWidget& window, MyApp& app, ProviderContainer& container,
                            const std::function<bool(QWidget&, const QString&)>& save);
