#pragma once

#include <QString>

#include <optional>

// A summary template.
struct MeetingMinuteTemplate {
    QString id;
    QString name;
    // The body for wide screens.
    QString content;
    // A body laid out for narrow screens; nothing when the server gave none or only blanks.
    std::optional<QString> mobileContent;

    QString bodyFor(bool desktop) const {
        if (!desktop && mobileContent && !mobileContent->trimmed().isEmpty()) {
            return *mobileContent;
        }
        return content;
    }

    bool operator==(const MeetingMinuteTemplate&) const = default;
};
