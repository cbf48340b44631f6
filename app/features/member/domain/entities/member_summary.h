#pragma once

#include <QJsonObject>

// The company's member counts; all 0 when empty.
struct MemberSummary {
    qint64 total = 0;
    qint64 active = 0;
    qint64 banned = 0;

    // Missing or null counts are 0; anything but a whole number throws JsonShapeError.
    static MemberSummary fromJson(const QJsonObject& json);

    bool operator==(const MemberSummary&) const = default;
};
