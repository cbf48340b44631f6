#pragma once

#include "features/contact_book/domain/entities/member_import.h"

#include <QJsonObject>

// The reply of a check or an import: its `data` object, and whether it came with status 422.
struct MemberImportCheckModel {
    QJsonObject data;
    bool rejected = false;

    // Throws JsonShapeError when `ok` is present but not a boolean.
    MemberImportCheck toEntity() const;
    // A 422 body that carries a verdict rather than a plain refusal.
    static bool isCheckShaped(const QJsonObject& data);
    // The field a reply key names; "identifier" is the e-mail when the value holds an "@".
    static std::optional<ContactImportField> fieldOfKey(const QString& key,
                                                        const std::optional<QString>& value);
};
