#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

// A picture with smooth gradients and a few shapes: compresses like a photo.
QImage photoLike(const QSize& size);
QByteArray encodeImage(const QImage& image, const char* format, int quality = -1);
// An "Exif\0\0" payload with Make "TestCam" and the given orientation.
QByteArray exifPayload(int orientation);
void writeFile(const QString& path, const QByteArray& bytes);
QByteArray readFile(const QString& path);
// The stored (not auto-rotated) size of encoded pixels.
QSize storedSize(const QByteArray& bytes);
