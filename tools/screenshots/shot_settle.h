#pragma once

#include "shared/theme/theme_controller.h"

#include <QByteArray>
#include <QString>

#include <functional>

class MyApp;
class QImage;
class QWidget;

// Lets the event loop run for `ms` so loads, layouts and animations land before a shot.
void settleFor(int ms);
// Runs the event loop until `ready` holds or `ms` have passed; whether it holds.
bool settleUntil(const std::function<bool()>& ready, int ms);
// The picture as PNG bytes, for the still backend to serve.
QByteArray pngBytes(const QImage& image);
// Saves `window` with its open pop-up (a menu, a list) drawn where it shows, as one picture;
// the window alone when `popup` is null.
bool saveWithPopup(QWidget& window, QWidget* popup, const QString& name,
                   const std::function<bool(QWidget&, const QString&)>& save);

// One of the four looks most screens are taken in: light and dark, English and Myanmar.
struct ShotLook {
    AppThemeMode mode;
    bool myanmar;
    // "_light_en", "_dark_my", …
    QString suffix() const;
    // Switches the theme and the language of `app` to this look.
    void apply(MyApp& app) const;
};
inline constexpr ShotLook kShotLooks[] = {{AppThemeMode::light, false},
                                          {AppThemeMode::light, true},
                                          {AppThemeMode::dark, false},
                                          {AppThemeMode::dark, true}};
