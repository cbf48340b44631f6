#pragma once

#include <QString>

#include <memory>
#include <optional>

class SharedPrefUtils;

// The unsent text of the key-note editor, per minute, in the preferences store
// ("meeting_key_note_draft_<minute id>"). Writes are started and not awaited; their failures
// are logged and never reach the caller.
class MeetingKeyNoteDraftPersistenceService {
public:
    static constexpr char logName[] = "MeetingKeyNoteDraftPersistenceService";
    static constexpr char keyPrefix[] = "meeting_key_note_draft_";

    // `prefs` null means the process-wide store.
    explicit MeetingKeyNoteDraftPersistenceService(std::shared_ptr<SharedPrefUtils> prefs = nullptr);
    virtual ~MeetingKeyNoteDraftPersistenceService() = default;

    // None when nothing, or an empty text, is stored.
    virtual std::optional<QString> load(const QString& minuteId) const;
    virtual void save(const QString& text, const QString& minuteId);
    virtual void clear(const QString& minuteId);

    static QString draftKey(const QString& minuteId);

private:
    SharedPrefUtils& prefs() const;

    std::shared_ptr<SharedPrefUtils> prefs_;
};
