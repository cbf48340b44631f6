#pragma once

#include <QString>

#include <functional>

class MyApp;
class ProviderContainer;
class QWidget;
class StillBackend;

// The chatting policy page, its transparency info sheet with the preview, the AI usage
// policy page, the voice AI page and its connect sheet, light and dark, English and Myanmar.
// First captures the sample chat page as the preview's screenshot. Serves its own settings
// and voice configurations and leaves the pages closed.
bool saveAiPolicyShots(QWidget& window, MyApp& app, ProviderContainer& container,
                       StillBackend& backend,
                       const std::function<bool(QWidget&, const QString&)>& save);
