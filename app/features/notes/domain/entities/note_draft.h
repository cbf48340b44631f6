#pragma once

#include "features/tag/domain/entities/tag.h"

#include <QList>
#include <QString>

// The unsaved draft of a new note, one per company.
struct NoteDraft {
    QString title;
    // Rich-text delta JSON.
    QString body;
    QList<Tag> tags;

    bool operator==(const NoteDraft& other) const {
        return title == other.title && body == other.body && tags == other.tags;
    }
};

// The readable body of a PIN-locked note the user unlocked.
struct UnlockedNote {
    QString context;

    bool operator==(const UnlockedNote&) const = default;
};
