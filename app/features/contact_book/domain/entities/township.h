#pragma once

#include <QString>

// A township the contact form offers, with the postcode it stands for.
struct Township {
    QString nameEn;
    QString nameMm;
    QString postcode;

    // The Myanmar name for "my" when there is one, else the English name.
    QString labelFor(const QString& languageCode) const;
    // The text, trimmed and lower-cased, is the English name (any case) or the Myanmar name.
    bool matchesName(const QString& text) const;

    bool operator==(const Township&) const = default;
};
