#pragma once

#include <QString>

#include <functional>

class MyApp;
class QWidget;
class StillBackend;

// The phone section and the floating call window on a scripted phone: the phone page at
// desktop size with a call and on a narrow window, the panel header through a call's states,
// the ring card, the compact card over the shell and its more menu, and the call buttons of a
// direct chat's header; light and dark, English and Myanmar.
bool savePhonePageShots(QWidget& window, MyApp& app, StillBackend& backend,
                        const std::function<bool(QWidget&, const QString&)>& save);
