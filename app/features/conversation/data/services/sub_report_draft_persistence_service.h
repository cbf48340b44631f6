#pragma once

#include "features/attachment/domain/entities/uploaded_file.h"

#include <QList>
#include <QMap>
#include <QString>

#include <memory>
#include <optional>
#include <utility>

class SharedPrefUtils;

// The unsent body and files of the sub-report editor, per draft key, in the preferences
// store ("sub_report_draft_<key>" and "sub_report_draft_files_<key>"). Writes are started and
// not awaited; reads are immediate. Nothing throws.
class SubReportDraftPersistenceService {
public:
    static constexpr char logName[] = "SubReportDraftPersistenceService";
    static constexpr char bodyPrefix[] = "sub_report_draft_";
    static constexpr char filesPrefix[] = "sub_report_draft_files_";

    // Local file id to the server's upload id.
    using UploadIds = QMap<QString, QString>;

    // `prefs` null means the process-wide store.
    explicit SubReportDraftPersistenceService(std::shared_ptr<SharedPrefUtils> prefs = nullptr);

    void saveDraftBody(const QString& key, const QString& body);
    std::optional<QString> loadDraftBody(const QString& key) const;
    // Replaces the stored list. A file's id is its local id; a file without one cannot be
    // matched to its upload again and is not stored.
    void saveDraftFiles(const QString& key, const QList<UploadedFile>& files,
                        const UploadIds& uploadedIds);
    // The files whose local copy still exists, in stored order; a file that had not finished
    // uploading comes back pending and without an upload id. A damaged list restores nothing.
    std::pair<QList<UploadedFile>, UploadIds> loadDraftFiles(const QString& key) const;
    void clearDraft(const QString& key);

    static QString draftKey(const QString& key);
    static QString draftFilesKey(const QString& key);

private:
    SharedPrefUtils& prefs() const;

    std::shared_ptr<SharedPrefUtils> prefs_;
};
