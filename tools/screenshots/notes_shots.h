#pragma once

#include <QString>

#include <functional>

class MyApp;
class QWidget;
class StillBackend;

// The notes page on desktop (a note selected, and a locked one with its PIN panel), the
// mobile list, the mobile detail page, the search page with results and the PIN sheet;
// light and dark, English and Myanmar.
bool saveNotesShots(QWidget& window, MyApp& app, StillBackend& backend,
                    const std::function<bool(QWidget&, const QString&)>& save);
