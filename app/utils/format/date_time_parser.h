#pragma once

#include <QDateTime>
#include <QString>

#include <chrono>

class AppLocalizations;

// Relative times and clock durations. Relative texts are English in every
// interface language; a time in the future counts as "just now".

// "just now", "5m ago", "3h ago", "1 day ago", "2 days ago".
QString lastSeenAgo(const QDateTime& time);
// "Just now", "5 min ago", "1 hour ago", "6 days ago", then the date (dd MMM yyyy).
QString timeAgo(const QDateTime& time);
// timeAgo() for the last 23 hours, then the date with AM/PM.
QString formatMessageTimestamp(const QDateTime& time);

// "01:02:03" (hours not capped).
QString formatHmsDuration(std::chrono::milliseconds duration);
// "75:05" (minutes not capped).
QString formatMsDuration(std::chrono::milliseconds duration);
// "m:ss" or "h:mm:ss" (parts not limited to their clock ranges); zero when it
// does not parse.
std::chrono::milliseconds parseClockDuration(const QString& text);

// "59 sec", "1min 1 sec", "1 hrs 1min 1 sec"; the Myanmar catalogue gives
// its own words, each number followed by a blank and its word.
QString formatCallDuration(const AppLocalizations& texts, std::chrono::milliseconds duration);
