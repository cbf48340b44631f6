#pragma once

#include <QString>

#include <functional>

class MyApp;
class ProviderContainer;
class QWidget;

// The markup editor's page over a photo: drawing (tools, colours, pen size, a stroke and a
// text), cropping (the crop rail and the "Done" button) and the sticker picker with a
// disappearing timer set, and at a phone's size a zoomed-in pen, light and dark, English and
// Myanmar. Leaves the window as it found it.
bool saveImageMarkupEditorShots(QWidget& window, MyApp& app, ProviderContainer& container,
                                const std::function<bool(QWidget&, const QString&)>& save);
