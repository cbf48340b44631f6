#pragma once

#include <QByteArray>

#include <functional>

class QImage;

// Lets the event loop run for `ms` so loads, layouts and animations land before a shot.
void settleFor(int ms);
// Runs the event loop until `ready` holds or `ms` have passed; whether it holds.
bool settleUntil(const std::function<bool()>& ready, int ms);
// The picture as PNG bytes, for the still backend to serve.
QByteArray pngBytes(const QImage& image);
