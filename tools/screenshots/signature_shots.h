#pragma once

#include <QString>

#include <functional>

class MyApp;
class ProviderContainer;
class QWidget;
class StillBackend;

// The personal settings' signature templates (the list beside the selected template's
// configuration, and the list alone at a phone's width) and the create sheet with a name and a
// line typed, light and dark, English and Myanmar, over the still backend's templates. Leaves
// the pages closed.
bool saveSignatureShots(QWidget& window, MyApp& app, ProviderContainer& container,
                        StillBackend& backend,
                        const std::function<bool(QWidget&, const QString&)>& save);
