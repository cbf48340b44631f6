#pragma once

#include <QByteArray>

// Videos the dev backend serves, encoded at run time from a test pattern; none is a
// committed binary.

// `seconds` of a moving test pattern at `width` × `height`, 25 frames a second, H.264
// in an MP4 file. Empty when the encoder or the muxer is not installed.
QByteArray devTestPatternMp4(int width, int height, int seconds);
