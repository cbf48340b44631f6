#pragma once

#include <QDate>
#include <QDateTime>
#include <QHashFunctions>
#include <QJsonArray>
#include <QString>
#include <QTime>

#include <optional>

// One end of a report's period: a calendar day, with a time of day or standing for
// the whole day.
struct ReportMoment {
    QDate date;
    // Hour and minute only; absent for a whole day.
    std::optional<QTime> time;

    // The local date-time of the day and time (midnight for a whole day).
    QDateTime local() const;
    // Today with the current local hour and minute.
    static ReportMoment now();
    // Strictly earlier; by calendar day when either moment is a whole day.
    bool isBefore(const ReportMoment& other) const;
    // "dd MMM yyyy", then ", HH:mm" when the moment has a time.
    QString label() const;

    // A whole day differs from the same day at 00:00.
    bool operator==(const ReportMoment&) const = default;
};

size_t qHash(const ReportMoment& moment, size_t seed = 0);

// A report body split into its date lines and the rest.
struct ReportSplitSource {
    std::optional<ReportMoment> from;
    std::optional<QString> source;
    std::optional<ReportMoment> to;

    bool operator==(const ReportSplitSource&) const = default;
};

// The one codec of the "From: " / "To: " lines a report body may open with.
struct ReportDateLine {
    struct Extracted {
        std::optional<ReportMoment> from;
        QJsonArray ops;
        std::optional<ReportMoment> to;
    };

    // The JSON text of the date-line ops (From first) followed by the body's ops.
    static QString encodeBody(const QJsonArray& ops, const std::optional<ReportMoment>& from,
                              const std::optional<ReportMoment>& to);
    // The moments and the rest of a stored body; the text unchanged when it holds no
    // date line (no text: all three absent).
    static ReportSplitSource splitSource(const std::optional<QString>& text);

    // "yyyy-MM-dd" for a whole day, else the UTC instant with milliseconds and "Z".
    static QString stamp(const ReportMoment& moment);
    // A stamp in either form; an impossible date gives nothing.
    static std::optional<ReportMoment> parseStamp(const QString& text);
    // Cuts the leading date lines out of the ops.
    static Extracted extract(QJsonArray ops);
    // splitSource over the whole decoded list: for bodies the quick path cannot read.
    static ReportSplitSource splitDecoded(const QString& text);
};
