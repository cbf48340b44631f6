#pragma once

#include <QString>

#include <functional>

class MyApp;
class QWidget;
class StillBackend;

// The contact book page on both tabs with its details panel (desktop) and its list (a phone's
// width), the details and invitation sheets, the contact form with secondary phones and both
// close prompts, the archived contacts and contact search sheets; light and dark, English and
// Myanmar.
bool saveContactBookShots(QWidget& window, MyApp& app, StillBackend& backend,
                          const std::function<bool(QWidget&, const QString&)>& save);
