#pragma once

#include <QDebug>
#include <QString>

// A text translated into a language. The translated text stays out of its printed form, so
// a log line never carries what a member wrote.
struct TextTranslation {
    QString languageCode;
    QString text;

    friend bool operator==(const TextTranslation&, const TextTranslation&) = default;
};

QDebug operator<<(QDebug debug, const TextTranslation& translation);
