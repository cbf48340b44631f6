#pragma once

#include <QString>

#include <functional>

class MyApp;
class QWidget;
class StillBackend;

// The active call view on a scripted phone with synthetic video frames: a ringing video call,
// a connected voice call with the recording menu open, a connected video call with its
// overlay, and the three tabs of the call note sheet; light and dark, English and Myanmar.
bool saveActiveCallShots(QWidget& window, MyApp& app, StillBackend& backend,
                         const std::function<bool(QWidget&, const QString&)>& save);
