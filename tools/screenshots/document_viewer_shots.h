#pragma once

#include <QString>

#include <functional>

class MyApp;
class ProviderContainer;
class QWidget;
class StillBackend;

// A 60-page PDF of mixed page sizes for the document viewer; `url` is the backend's address.
void serveDocumentViewerData(StillBackend& backend, const QString& url);

// The real document viewer over the signed-in window: a PDF at 100 % (light English), the
// same zoomed in with the thumbnail rail and a watermark (dark Myanmar), and a file that
// cannot be previewed.
bool saveDocumentViewerShots(QWidget& window, MyApp& app, ProviderContainer& container,
                             const std::function<bool(QWidget&, const QString&)>& save);
