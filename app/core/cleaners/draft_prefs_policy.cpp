/*
 * Recognises draft keys purely by prefix, and scans the stored keys only until the first match.
 */
#include "core/cleaners/draft_prefs_policy.h"

#include "utils/shared_pref_utils.h"

const QStringList& DraftPrefsPolicy::prefixes() {
    // Built once on first use, so the returned reference stays valid between calls.
    static const QStringList list{
        QStringLiteral("note_draft_"),
        QStringLiteral("core_memory_draft_"),
        QStringLiteral("sub_report_draft_"),
        QStringLiteral("meeting_key_note_draft_"),
    };
    return list;
}

bool DraftPrefsPolicy::isDraftKey(const QString& key) {
    for (const QString& prefix : prefixes()) {
        // "note_draft_7" matches and "my_note_draft_7" does not: the prefix must open the key, in
        // the same letter case.
        if (key.startsWith(prefix)) {
            return true;
        }
    }
    return false;
}

bool DraftPrefsPolicy::hasAny(const SharedPrefUtils& prefs) {
    const QStringList keys = prefs.keys();
    for (const QString& key : keys) {
        if (isDraftKey(key)) {
            return true;
        }
    }
    return false;
}
