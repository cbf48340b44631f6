#pragma once

#include "features/member/domain/entities/profile_card.h"

#include <QColor>
#include <QDateTime>
#include <QWidget>

class AppLocalizations;

// The presence line of a profile quick view: a dot and one short text, evaluated when built.
class ProfilePresenceIndicator : public QWidget {
    Q_OBJECT
public:
    enum class Kind { none, away, busy, activeNow, lastSeen };
    struct Line {
        Kind kind = Kind::none;
        QString text;
    };

    // Away and busy first; then "Active Now" within five minutes of an available status;
    // then "Last seen " and the time ago; nothing without a last-active time.
    static Line lineFor(const ProfileCard& card, const QDateTime& now,
                        const AppLocalizations& texts);

    explicit ProfilePresenceIndicator(const ProfileCard& card, QWidget* parent = nullptr);

    const Line& line() const { return line_; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor colorFor(Kind kind) const;

    Line line_;
};
