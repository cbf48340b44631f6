#pragma once

#include <QString>

#include <functional>

class MyApp;
class ProviderContainer;
class QWidget;
class StillBackend;

// The core memory pending sheet (with scheduled drafts), the detail sheet, the announcement
// view loading, failed and shown, and the forced-read modal, light and dark, English and
// Myanmar. Serves its own core memory replies and leaves every sheet closed and the queue
// empty.
bool saveCoreMemoryShots(QWidget& window, MyApp& app, ProviderContainer& container,
                         StillBackend& backend,
                         const std::function<bool(QWidget&, const QString&)>& save);
