#pragma once

#include <QVariantMap>

#include <optional>
#include <qcoro/qcorotask.h>

class QWidget;

// Pushes `screen` as a full page on the navigator that holds `context`; the
// route's arguments are an empty map. Completes with the page's result.
QCoro::Task<std::optional<QVariantMap>> pushTo(QWidget* context, QWidget* screen);

// The flag asset of a language code ("my", "zh-Hant", "en_US" …).
class MySvgs {
public:
    static QString flagForLanguageCode(const QString& code);
};
