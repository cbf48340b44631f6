#pragma once

#include <QString>

#include <functional>

class MyApp;
class ProviderContainer;
class QWidget;
class StillBackend;

// The keyword administration page, its detail and form sheets, and the composer's "#"
// suggestion list (light and dark, English and Myanmar), over keywords the still backend
// serves.
bool saveAiMentionShots(QWidget& window, MyApp& app, ProviderContainer& container,
                        StillBackend& backend,
                        const std::function<bool(QWidget&, const QString&)>& save);
