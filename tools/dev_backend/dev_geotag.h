#pragma once

#include <QByteArray>
#include <QString>

class FakeBackend;

// `jpeg` with an EXIF block whose GPS directory holds the position and, when `place` is not
// empty, its text as a UNICODE "GPSAreaInformation" (lines split by a line feed).
QByteArray devWithGpsExif(const QByteArray& jpeg, double latitude, double longitude,
                          const QString& place = QString());
// A 256 x 256 PNG map tile drawn from its address alone: streets and blocks, no text.
QByteArray devMapTile(int z, int x, int y);
// GET "/dev/tiles/{z}/{x}/{y}.png": the map of the photo location sheet, served offline.
void seedMapTiles(FakeBackend& backend);
