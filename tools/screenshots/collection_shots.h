#pragma once

#include <QString>

#include <functional>

class MyApp;
class ProviderContainer;
class QWidget;
class StillBackend;

// The chat page's "Private" tab: the list of collections, an opened collection, the
// create-collection sheet and the move-to-collection pop-over, light and dark, English and
// Myanmar, over the still backend's collections. Leaves the chat tab shown.
bool saveCollectionShots(QWidget& window, MyApp& app, ProviderContainer& container,
                         StillBackend& backend,
                         const std::function<bool(QWidget&, const QString&)>& save);
