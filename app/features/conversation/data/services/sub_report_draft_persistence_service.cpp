/*
 * Stores a sub-report's text and its attached files under two separate keys and rebuilds the files
 * on load. The body is kept as raw text, the files as a JSON array with one object per file, plus
 * the server's upload id where one is known. Loading passes each entry through restoreFile, which
 * can return a file, skip the entry, or throw to give up the whole list; loadDraftFiles catches
 * that throw, logs it and returns empty results. Field names and enum names written by
 * saveDraftFiles must stay in step with what restoreFile reads.
 */
#include "features/conversation/data/services/sub_report_draft_persistence_service.h"

#include "core/logging/dev_log.h"
#include "core/logging/exception_text.h"
#include "core/types/json_fields.h"
#include "utils/common/json_text.h"
#include "utils/pref_write_log.h"
#include "utils/shared_pref_utils.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// Matches the stored text against the names saveDraftFiles writes, and falls back to file for a
// missing or unknown one. A new enum value must be added to this list, or it would come back as
// file.
FileSource sourceFrom(const QJsonValue& value) {
    for (FileSource source :
         {FileSource::camera, FileSource::gallery, FileSource::file, FileSource::document}) {
        if (value.isString() && value.toString() == fileSourceName(source)) {
            return source;
        }
    }
    return FileSource::file;
}

// Works like sourceFrom, with other as the fallback, so an unknown type never abandons the
// restore.
FileType typeFrom(const QJsonValue& value) {
    for (FileType type :
         {FileType::image, FileType::document, FileType::audio, FileType::video, FileType::other}) {
        if (value.isString() && value.toString() == fileTypeName(type)) {
            return type;
        }
    }
    return FileType::other;
}

// An unset text becomes JSON null, so the key is still present in the stored object.
QJsonValue orNull(const std::optional<QString>& value) {
    return value ? QJsonValue(*value) : QJsonValue();
}

// One stored file; throws JsonShapeError on a wrongly typed field, which abandons the restore.
std::optional<UploadedFile> restoreFile(const QJsonValue& value, bool& completed) {
    if (!value.isObject()) {
        throw JsonShapeError("a stored draft file is not an object");
    }
    const QJsonObject json = value.toObject();
    const QJsonValue id = json.value(QStringLiteral("id"));
    // The id is checked before the path, so an entry without one abandons the restore even if its
    // local file is gone.
    if (!id.isString()) {
        throw JsonShapeError("a stored draft file has no id");
    }
    const QString filePath = json_fields::strictText(json, QStringLiteral("filePath"), QString());
    // nullopt means "skip this entry", not failure. A file whose local copy has vanished is
    // dropped even if its upload had completed, and its upload id goes with it.
    if (filePath.isEmpty() || !QFileInfo::exists(filePath)) {
        return std::nullopt;
    }
    UploadedFile file;
    file.id = id.toString();
    file.filePath = filePath;
    if (const QString name = json_fields::strictText(json, QStringLiteral("fileName"), QString());
        !name.isEmpty()) {
        file.fileName = name;
    }
    const QJsonValue size = json.value(QStringLiteral("fileSize"));
    if (!json_fields::isMissing(size) && !size.isDouble()) {
        throw JsonShapeError("a stored draft file size is not a number");
    }
    if (!json_fields::isMissing(size)) {
        // JSON numbers are doubles, so sizes are exact up to 2^53 bytes.
        file.fileSize = static_cast<qint64>(size.toDouble());
    }
    if (const QString mime = json_fields::strictText(json, QStringLiteral("mimeType"), QString());
        !mime.isEmpty()) {
        file.mimeType = mime;
    }
    file.source = sourceFrom(json.value(QStringLiteral("source")));
    file.type = typeFrom(json.value(QStringLiteral("type")));
    const QJsonValue status = json.value(QStringLiteral("uploadStatus"));
    // Any status other than "completed" restarts from the beginning: a file saved at progress 0.4
    // comes back pending at 0.0. The stored uploadProgress is not read. The flag also tells the
    // caller whether to keep the upload id.
    completed = status.isString() && status.toString() == QLatin1String("completed");
    file.uploadStatus = completed ? UploadStatus::completed : UploadStatus::pending;
    file.uploadProgress = completed ? 1.0 : 0.0;
    file.uploadUrl = json_fields::strictText(json, QStringLiteral("uploadUrl"));
    file.thumbnailUrl = json_fields::strictText(json, QStringLiteral("thumbnailUrl"));
    const QJsonValue created = json.value(QStringLiteral("createdAt"));
    std::optional<QDateTime> createdAt;
    if (created.isString()) {
        createdAt = json_fields::parseIsoDateTime(created.toString());
    }
    // A missing or unreadable creation time becomes the moment of loading, so it can differ from
    // one load to the next.
    file.createdAt = createdAt.value_or(QDateTime::currentDateTime());
    return file;
}

} // namespace

SubReportDraftPersistenceService::SubReportDraftPersistenceService(
    std::shared_ptr<SharedPrefUtils> prefs)
    : prefs_(std::move(prefs)) {
}

SharedPrefUtils& SubReportDraftPersistenceService::prefs() const {
    return prefs_ ? *prefs_ : *SharedPrefUtils::instance();
}

QString SubReportDraftPersistenceService::draftKey(const QString& key) {
    return QLatin1String(bodyPrefix) + key;
}

QString SubReportDraftPersistenceService::draftFilesKey(const QString& key) {
    return QLatin1String(filesPrefix) + key;
}

// An empty body is written like any other; in this class only clearDraft removes the key.
void SubReportDraftPersistenceService::saveDraftBody(const QString& key, const QString& body) {
    try {
        logPrefWriteFailure(prefs().saveString(draftKey(key), body), QStringLiteral("draft save"),
                            QString::fromLatin1(logName));
    } catch (...) {
        devLogAs<SubReportDraftPersistenceService>(QStringLiteral("draft save failed"));
    }
}

std::optional<QString> SubReportDraftPersistenceService::loadDraftBody(const QString& key) const {
    try {
        return prefs().getString(draftKey(key));
    } catch (...) {
        devLogAs<SubReportDraftPersistenceService>(QStringLiteral("draft load failed"));
        return std::nullopt;
    }
}

void SubReportDraftPersistenceService::saveDraftFiles(const QString& key,
                                                      const QList<UploadedFile>& files,
                                                      const UploadIds& uploadedIds) {
    QJsonArray stored;
    for (const UploadedFile& file : files) {
        if (file.id.isEmpty()) {
            continue;
        }
        // Unset optional values and an invalid creation time are written as null rather than left
        // out.
        QJsonObject json{
            {QStringLiteral("id"), file.id},
            {QStringLiteral("filePath"), file.filePath},
            {QStringLiteral("fileName"), orNull(file.fileName)},
            {QStringLiteral("fileSize"),
             file.fileSize ? QJsonValue(static_cast<double>(*file.fileSize)) : QJsonValue()},
            {QStringLiteral("mimeType"), orNull(file.mimeType)},
            {QStringLiteral("source"), fileSourceName(file.source)},
            {QStringLiteral("type"), fileTypeName(file.type)},
            {QStringLiteral("uploadStatus"), uploadStatusName(file.uploadStatus)},
            {QStringLiteral("uploadProgress"), file.uploadProgress},
            {QStringLiteral("uploadUrl"), orNull(file.uploadUrl)},
            {QStringLiteral("thumbnailUrl"), orNull(file.thumbnailUrl)},
            {QStringLiteral("createdAt"), file.createdAt.isValid()
                                              ? json_fields::formatIsoDateTime(file.createdAt)
                                              : QJsonValue()},
        };
        const auto uploaded = uploadedIds.constFind(file.id);
        // The id is stored whatever the file's upload status is; loadDraftFiles decides later
        // whether it counts.
        if (uploaded != uploadedIds.cend()) {
            json.insert(QStringLiteral("apiFileId"), uploaded.value());
        }
        stored.append(json);
    }
    try {
        const QString text = compactJsonText(stored);
        logPrefWriteFailure(prefs().saveString(draftFilesKey(key), text),
                            QStringLiteral("draft files save"), QString::fromLatin1(logName));
    } catch (...) {
        devLogAs<SubReportDraftPersistenceService>(QStringLiteral("draft files save failed"));
    }
}

std::pair<QList<UploadedFile>, SubReportDraftPersistenceService::UploadIds>
SubReportDraftPersistenceService::loadDraftFiles(const QString& key) const {
    try {
        const std::optional<QString> text = prefs().getString(draftFilesKey(key));
        // A missing value means no draft and returns quietly. An empty text passes this check,
        // fails to parse below and is logged as an error.
        if (!text) {
            return {};
        }
        QJsonParseError error;
        const QJsonDocument document = QJsonDocument::fromJson(text->toUtf8(), &error);
        if (error.error != QJsonParseError::NoError || !document.isArray()) {
            throw JsonShapeError("the stored draft files are not a list");
        }
        QList<UploadedFile> files;
        UploadIds uploadIds;
        for (const QJsonValue& entry : document.array()) {
            bool completed = false;
            // A throw here also discards the files gathered so far: with three entries and no id
            // in the third, the result is empty, not two files.
            const std::optional<UploadedFile> file = restoreFile(entry, completed);
            if (!file) {
                continue;
            }
            files.append(*file);
            const QJsonValue apiFileId = entry.toObject().value(QStringLiteral("apiFileId"));
            // The upload id is kept only for a completed file. A pending one stored with an
            // apiFileId returns without it, so it does not look already uploaded.
            if (completed && !json_fields::isMissing(apiFileId)) {
                uploadIds.insert(file->id, json_fields::textOf(apiFileId));
            }
        }
        return {files, uploadIds};
    } catch (...) {
        // The exception text has to be taken inside the handler, because std::current_exception()
        // is null once it has been left.
        devLogAs<SubReportDraftPersistenceService>(QStringLiteral("Draft files load error: ") +
                                                   exceptionText(std::current_exception()));
        return {};
    }
}

void SubReportDraftPersistenceService::clearDraft(const QString& key) {
    try {
        const QString label = QStringLiteral("draft clear");
        // Body and files have separate keys, so clearing takes two removals, both logged under one
        // label.
        logPrefWriteFailure(prefs().remove(draftKey(key)), label, QString::fromLatin1(logName));
        logPrefWriteFailure(prefs().remove(draftFilesKey(key)), label,
                            QString::fromLatin1(logName));
    } catch (...) {
        devLogAs<SubReportDraftPersistenceService>(QStringLiteral("draft clear failed"));
    }
}
