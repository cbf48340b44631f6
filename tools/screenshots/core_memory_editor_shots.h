#pragma once

#include <QString>

#include <functional>

class MyApp;
class ProviderContainer;
class QWidget;
class StillBackend;

// The core memory editor's parts: the schedule and record dialogs, the department dropdown
// open, the audience pills with their type, member and department sheets, both tag choosers
// and the tag sheet, light and dark, English and Myanmar. Serves its own department, member
// and tag replies and leaves every dialog and sheet closed.
bool saveCoreMemoryEditorShots(QWidget& window, MyApp& app, ProviderContainer& container,
                               StillBackend& backend,
                               const std::function<bool(QWidget&, const QString&)>& save);
