#pragma once

class QPainter;
class QPixmap;
class QPoint;

// Draws a card's or tile's cached shape (`chrome`) at `topLeft` exactly as
// QPainter::drawPixmap does, but its middle, where every column is the same and opaque, as
// plain fills: blending a wide pixmap pixel by pixel is the costliest part of painting a busy
// day or week, and a fill of an opaque colour writes the same pixels.
void drawCalendarChrome(QPainter& painter, const QPoint& topLeft, const QPixmap& chrome);
