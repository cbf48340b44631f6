#pragma once

#include <QStringList>

// The emoji picked last, newest first, shared by every picker of the process
// and kept in the preferences ("emoji_recents") when they are loaded.
class EmojiRecents {
public:
    static constexpr int kMaxRecents = 28;
    static constexpr char logName[] = "EmojiRecents";

    static QStringList list();
    // Moves `emoji` to the front (adding it when new) and drops the oldest
    // beyond the limit.
    static void add(const QString& emoji);
    // Forgets the list in memory (tests; a new preferences store).
    static void reset();
};
