#pragma once

#include <QString>

#include <functional>

class MyApp;
class ProviderContainer;
class QWidget;
class StillBackend;

// The request template section (list, filter sheet, a new template's request page) and the
// assign control (templates, "Template For" form, preview), light and dark, English and
// Myanmar. Serves its own templates and leaves the pages closed.
bool saveTemplateShots(QWidget& window, MyApp& app, ProviderContainer& container,
                       StillBackend& backend,
                       const std::function<bool(QWidget&, const QString&)>& save);
