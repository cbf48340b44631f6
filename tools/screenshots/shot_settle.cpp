#include "shot_settle.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QImage>

void settleFor(int ms) {
    settleUntil([] { return false; }, ms);
}

bool settleUntil(const std::function<bool()>& ready, int ms) {
    QElapsedTimer waited;
    waited.start();
    while (!ready() && waited.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return ready();
}

QByteArray pngBytes(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}
