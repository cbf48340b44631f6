#pragma once

#include <QString>

#include <functional>

class MyApp;
class ProviderContainer;
class QWidget;
class StillBackend;

// Signing a PDF in the real viewer: the signature picker over the reader, and a template
// placed on the page with its frame, remove disc and the "Send" button, in both themes and
// both languages.
bool savePdfSigningShots(QWidget& window, MyApp& app, ProviderContainer& container,
                         StillBackend& backend,
                         const std::function<bool(QWidget&, const QString&)>& save);
