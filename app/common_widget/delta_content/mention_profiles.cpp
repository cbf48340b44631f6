/*
 * Keeps member pictures in a plain list searched linearly by exact id. Construction goes through
 * insert, which keeps ids unique, and the order-free comparison relies on that.
 */
#include "common_widget/delta_content/mention_profiles.h"

MentionProfiles::MentionProfiles(std::initializer_list<Entry> entries) {
    for (const Entry& entry : entries) {
        insert(entry.first, entry.second);
    }
}

// A repeated id keeps its first position but takes the last picture: a=1, b=2, a=3 gives a=3, b=2.
void MentionProfiles::insert(const QString& id, std::optional<QString> profile) {
    for (Entry& entry : entries_) {
        if (entry.first == id) {
            entry.second = std::move(profile);
            return;
        }
    }
    entries_.append({id, std::move(profile)});
}

const MentionProfiles::Entry* MentionProfiles::find(const QString& id) const {
    for (const Entry& entry : entries_) {
        if (entry.first == id) {
            return &entry;
        }
    }
    return nullptr;
}

bool MentionProfiles::operator==(const MentionProfiles& other) const {
    if (entries_.size() != other.entries_.size()) {
        return false;
    }
    // The usual case: the same list, or one built the same way.
    if (entries_ == other.entries_) {
        return true;
    }
    // Sizes match and ids are unique, so checking one direction is enough.
    for (const Entry& entry : entries_) {
        const Entry* match = other.find(entry.first);
        if (!match || match->second != entry.second) {
            return false;
        }
    }
    return true;
}
