#pragma once

#include <QDate>
#include <QString>
#include <QTime>

#include <optional>

// A date, or a date with a time, of a report's range.
struct ReportMoment {
    QDate date;
    std::optional<QTime> time;

    // The short local date, then ", " and the 24-hour time when the moment has one.
    QString label() const;

    bool operator==(const ReportMoment&) const = default;
};

// A report body split into its date lines and the rest.
struct ReportSplitSource {
    std::optional<ReportMoment> from;
    std::optional<QString> source;
    std::optional<ReportMoment> to;

    bool operator==(const ReportSplitSource&) const = default;
};

// Stand-in until the chat reports exist: date lines are not recognised yet, so a body
// comes back whole, without moments (no body: all three absent).
struct ReportDateLine {
    static ReportSplitSource splitSource(const std::optional<QString>& text);
};
