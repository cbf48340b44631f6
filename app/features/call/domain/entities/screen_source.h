#pragma once

#include <QByteArray>
#include <QString>

// A screen or window that can be shared in place of the camera.
struct ScreenSource {
    // The capturer's source id.
    QString id;
    QString name;
    bool isWindow = false;
    // Image bytes, 320 × 180 requested.
    QByteArray thumbnail;
    bool operator==(const ScreenSource&) const = default;
};
