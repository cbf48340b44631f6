#pragma once

#include <QString>

#include <functional>

class MyApp;
class ProviderContainer;
class QWidget;
class StillBackend;

// Eight harbour pictures and the image search of a sample conversation, for the viewer's
// gallery; `url` is the backend's own address.
void serveViewerData(StillBackend& backend, const QString& url);

// The real image viewer over the signed-in window: one image alone, and a conversation's
// gallery in the pager with its filmstrip (light English, and dark Myanmar zoomed in).
bool saveImageViewerShots(QWidget& window, MyApp& app, ProviderContainer& container,
                          const std::function<bool(QWidget&, const QString&)>& save);
