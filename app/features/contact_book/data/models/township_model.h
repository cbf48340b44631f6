#pragma once

#include "features/contact_book/domain/entities/township.h"

#include <QJsonObject>
#include <QString>

// A township row: `name_en`, `name_mm` and `postcode_full`, each trimmed, empty when missing.
struct TownshipModel {
    QString nameEn;
    QString nameMm;
    QString postcode;

    static TownshipModel fromJson(const QJsonObject& json);
    Township toEntity() const { return Township{nameEn, nameMm, postcode}; }
};
