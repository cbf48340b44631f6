#pragma once

#include "features/storage/domain/entities/member_storage_usage.h"

#include <QWidget>

class QLabel;

// Green below 0.4 of the quota, orange up to 0.7, red from there.
QColor memberStorageBarColor(double usedFraction);

// A member's usage: a track with the used share filled, then "<used> / <quota>".
class MemberStorageBar : public QWidget {
    Q_OBJECT
public:
    explicit MemberStorageBar(MemberStorageUsage member, QWidget* parent = nullptr);

    // The fill's width on a track of `trackWidth`: any use shows at least a
    // nub as long as the track is high, also against a quota of 0.
    static double fillWidth(const MemberStorageUsage& member, double trackWidth);
    double fillWidth() const;
    QString sizeText() const;

    static constexpr int kTrackHeight = 6;

private:
    class Track;
    MemberStorageUsage member_;
    Track* track_;
    QLabel* text_;
};
