#pragma once

#include <QJsonObject>
#include <QString>

// A member of the current company as the roster lists it. Only what the pickers read is
// held for now; the member records grow with the member feature.
struct CompanyMember {
    QString id;
    QString name;
    // The address of the member's photo; empty when there is none.
    QString profile;

    // A missing or null key gives the empty text; a present value that is not text throws
    // JsonShapeError, which fails the whole parse.
    static CompanyMember fromJson(const QJsonObject& json);

    bool operator==(const CompanyMember&) const = default;
};
