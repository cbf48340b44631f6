#pragma once

#include <QString>
#include <QStringList>

class SharedPrefUtils;

// Which preference keys hold composer drafts (notes, core memories, sub-reports,
// meeting key notes).
class DraftPrefsPolicy {
public:
    // "note_draft_", "core_memory_draft_", "sub_report_draft_", "meeting_key_note_draft_".
    static const QStringList& prefixes();
    static bool isDraftKey(const QString& key);
    // Whether any key stored now is a draft key.
    static bool hasAny(const SharedPrefUtils& prefs);
};
