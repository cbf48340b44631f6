#pragma once

#include <QList>
#include <QString>

#include <optional>
#include <utility>

// Mentioned members' profile pictures by member id, in the order the caller
// gave them (a shortened id resolves to the first id it begins). Equal when
// both hold the same ids with equal pictures, whatever the order.
class MentionProfiles {
public:
    using Entry = std::pair<QString, std::optional<QString>>;

    MentionProfiles() = default;
    MentionProfiles(std::initializer_list<Entry> entries);

    // Replaces the picture of an id already held, else appends it.
    void insert(const QString& id, std::optional<QString> profile);
    const QList<Entry>& entries() const { return entries_; }
    qsizetype size() const { return entries_.size(); }
    bool isEmpty() const { return entries_.isEmpty(); }
    // The entry of exactly `id`, or null.
    const Entry* find(const QString& id) const;

    bool operator==(const MentionProfiles& other) const;

private:
    QList<Entry> entries_;
};
