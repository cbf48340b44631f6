#pragma once

#include "features/conversation/domain/entities/core_memory_enums.h"

#include <QCoroTask>
#include <QMap>
#include <QString>

#include <memory>
#include <optional>

class SharedPrefUtils;

// The unsaved text of the core memory editor, kept in the preferences store per company and
// type ("core_memory_draft_<company>_<type>", and the announcement's tag names under
// "core_memory_draft_tags_<company>_announcement"). Writes are started and not awaited; a
// failed write is only logged. Nothing throws.
class CoreMemoryDraftPersistenceService {
public:
    static constexpr char logName[] = "CoreMemoryDraftPersistenceService";
    static constexpr char bodyPrefix[] = "core_memory_draft_";
    static constexpr char tagsPrefix[] = "core_memory_draft_tags_";

    struct Body {
        QString body;
        QString title;
        bool operator==(const Body&) const = default;
    };

    // `prefs` null means the process-wide store.
    explicit CoreMemoryDraftPersistenceService(std::shared_ptr<SharedPrefUtils> prefs = nullptr);

    void saveBody(const QString& body, const QString& companyId, const QString& title,
                  CoreMemoryType type);
    std::optional<Body> loadBody(const QString& companyId, CoreMemoryType type) const;
    void clearBody(const QString& companyId, CoreMemoryType type);
    // The body and the tag names of the type.
    void clear(const QString& companyId, CoreMemoryType type);
    // Tag id to name, for the announcement draft; an empty map removes the key.
    void saveTagNames(const QString& companyId, const QMap<QString, QString>& names);
    QMap<QString, QString> loadTagNames(const QString& companyId, CoreMemoryType type) const;

    static QString draftKey(const QString& companyId, CoreMemoryType type);
    static QString tagsKey(const QString& companyId, CoreMemoryType type);

private:
    SharedPrefUtils& prefs() const;
    void write(QCoro::Task<bool> task, const QString& label);

    std::shared_ptr<SharedPrefUtils> prefs_;
};
