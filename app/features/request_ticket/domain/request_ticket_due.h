#pragma once

#include <QDate>
#include <QDateTime>
#include <QTime>

#include <optional>

// The local moment a ticket or task form asks for: the date at the chosen hour and minute;
// none unless both are set.
inline std::optional<QDateTime> requestTicketDueMoment(const std::optional<QDate>& date,
                                                       const std::optional<QTime>& time) {
    if (!date || !time) {
        return std::nullopt;
    }
    return QDateTime(*date, QTime(time->hour(), time->minute()));
}

inline bool requestTicketDueIsPast(const std::optional<QDate>& date,
                                   const std::optional<QTime>& time, const QDateTime& now) {
    const std::optional<QDateTime> due = requestTicketDueMoment(date, time);
    return due && *due < now;
}
