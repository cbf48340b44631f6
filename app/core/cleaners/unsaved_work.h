#pragma once

// What a logout would lose on this machine.
struct UnsavedWork {
    // A live meeting recording runs (the live recording state says so).
    bool recording = false;
    // A restorable transcript draft exists.
    bool draft = false;
    // Unsent messages wait in the outbox.
    bool outbox = false;
    // A composer draft is stored in the preferences.
    bool composer = false;

    bool operator==(const UnsavedWork&) const = default;
};
