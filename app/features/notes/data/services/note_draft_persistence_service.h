#pragma once

#include "features/notes/domain/entities/note_draft.h"

#include <QString>

#include <memory>
#include <optional>

class SharedPrefUtils;

// The unsaved draft of a new note, one per company, in the preferences store
// ("note_draft_<companyId>", "" without a company) as {"title", "body", "tags"} in that
// order. Writes are started and not awaited; no failure reaches the caller.
class NoteDraftPersistenceService {
public:
    static constexpr char logName[] = "NoteDraftPersistenceService";
    static constexpr char keyPrefix[] = "note_draft_";

    // `prefs` null means the process-wide store.
    explicit NoteDraftPersistenceService(std::shared_ptr<SharedPrefUtils> prefs = nullptr);

    void save(const QString& companyId, const NoteDraft& draft);
    // None for nothing stored or a damaged draft (which stays stored).
    std::optional<NoteDraft> load(const QString& companyId) const;
    void clear(const QString& companyId);

    static QString draftKey(const QString& companyId);
    // The stored text of a draft.
    static QString encode(const NoteDraft& draft);

private:
    SharedPrefUtils& prefs() const;

    std::shared_ptr<SharedPrefUtils> prefs_;
};
