#pragma once

#include <QList>

#include <Qt>

class QWidget;

// The orientations the application allows: portrait only on phone-sized
// windows, otherwise portrait up, portrait down, landscape left and right.
QList<Qt::ScreenOrientation> appOrientationsFor(const QWidget* context);
