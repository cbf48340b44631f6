#pragma once

#include <QDebug>
#include <QString>

// A language the backend translates into: its locale code (never empty) and display name.
struct TranslationLanguage {
    QString code;
    QString name;

    // The query trimmed and lower-cased: empty matches all, else the name contains it or,
    // failing that, the code does.
    bool matches(const QString& query) const;
    // The flag picture of the code's first part.
    QString flagAsset() const;

    friend bool operator==(const TranslationLanguage&, const TranslationLanguage&) = default;
};

QDebug operator<<(QDebug debug, const TranslationLanguage& language);
