#pragma once

#include "framework/state/async_notifier.h"

#include <QCoroTask>
#include <QSizeF>
#include <QString>

// The pixel size of an image file as shown (EXIF orientation applied), read from its header
// without decoding the pixels; an error with the reader's text when it is no image.
class ImageDisplaySizeNotifier : public AsyncNotifier<QSizeF> {
public:
    explicit ImageDisplaySizeNotifier(const QString& path) : path_(path) {}

    // Blocking; safe on any thread.
    static QSizeF readDisplaySize(const QString& path);

protected:
    QCoro::Task<QSizeF> build(Ref& ref) override;

private:
    QString path_;
};
