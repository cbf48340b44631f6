/*
 * Reads a knowledge entry from the server's JSON and converts it to the domain entity. fromJson
 * fills the model field by field, with defaults for what is missing, and builds the nested lists
 * on the way: attachments through uploadedFileFrom, tags through their own model. toEntity then
 * copies the fields that the entity carries.
 */
#include "features/knowledge/data/models/knowledge_model.h"

#include "core/types/json_fields.h"
#include "features/knowledge/data/models/knowledge_tag_model.h"
#include "utils/format/date_or_epoch.h"

#include <QJsonArray>

namespace {

// Gives the lower-case text after the last dot: "Report.PDF" gives "pdf" and "archive.tar.gz"
// gives "gz". A missing name, a name without a dot and one ending in a dot all give an empty
// string.
QString knowledgeExtensionOf(const std::optional<QString>& name) {
    if (!name) {
        return {};
    }
    const qsizetype dot = name->lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : name->mid(dot + 1).toLower();
}

// True for a JSON true or a number other than zero. Text is not interpreted, so "1" counts as
// false, as does a missing key.
bool knowledgeFlag(const QJsonValue& value) {
    if (value.isBool()) {
        return value.toBool();
    }
    return value.isDouble() && value.toDouble() != 0;
}

} // namespace

UploadedFile KnowledgeModel::uploadedFileFrom(const AttachmentModel& attachment,
                                              const QDateTime& now) {
    const QString extension = knowledgeExtensionOf(attachment.fileName);
    UploadedFile file;
    file.id = attachment.id;
    file.filePath = attachment.fileUrl;
    file.uploadUrl = attachment.fileUrl;
    file.fileName = attachment.fileName;
    file.fileSize = attachment.size;
    file.mimeType = UploadedFile::getMimeTypeFromExtension(extension);
    file.source = FileSource::file;
    // The type stated by the server wins for images and audio, even if the file name suggests
    // something else. Other attachments are sorted by extension.
    if (attachment.type == AttachmentType::image) {
        file.type = FileType::image;
    } else if (attachment.type == AttachmentType::audio) {
        file.type = FileType::audio;
    } else {
        file.type = UploadedFile::getFileTypeFromExtension(extension);
    }
    file.uploadStatus = UploadStatus::completed;
    file.uploadProgress = 1.0;
    file.createdAt = now;
    return file;
}

KnowledgeModel KnowledgeModel::fromJson(const QJsonObject& json) {
    KnowledgeModel model;
    model.id = json_fields::looseText(json, QStringLiteral("id")).value_or(QString());
    model.title = json_fields::lenientNonEmptyText(json, QStringLiteral("title"));
    // The preview stands in only when no text can be read from `content`; if both are missing, the
    // content is empty.
    model.content = json_fields::lenientText(json, QStringLiteral("content"))
                        .value_or(json_fields::lenientText(json, QStringLiteral("content_preview"))
                                      .value_or(QString()));
    model.channel =
        knowledgeChannelFromApi(json_fields::lenientText(json, QStringLiteral("channel")));
    model.status = knowledgeStatusFromApi(json_fields::lenientText(json, QStringLiteral("status")));
    // Taken once so that the attachments of one entry share a creation time. It is the time of
    // reading, not a date from the server.
    const QDateTime now = QDateTime::currentDateTime();
    for (const QJsonObject& row : json_fields::objectElements(
             json_fields::lenientArray(json, QStringLiteral("attachments")))) {
        model.attachments.append(uploadedFileFrom(AttachmentModel::fromJson(row), now));
    }
    for (const QJsonObject& row :
         json_fields::objectElements(json_fields::lenientArray(json, QStringLiteral("tags")))) {
        model.tags.append(KnowledgeTagModel::fromJson(row).toEntity());
    }
    // Without an author object the three author fields stay empty.
    if (const std::optional<QJsonObject> author =
            json_fields::lenientObject(json, QStringLiteral("author"))) {
        model.authorId = json_fields::looseText(*author, QStringLiteral("id")).value_or(QString());
        model.authorName =
            json_fields::lenientText(*author, QStringLiteral("name")).value_or(QString());
        model.authorProfile =
            json_fields::lenientText(*author, QStringLiteral("profile")).value_or(QString());
    }
    model.isMine = knowledgeFlag(json.value(QStringLiteral("is_mine")));
    model.createdAt = dateOrEpoch(json_fields::lenientText(json, QStringLiteral("created_at")));
    model.updatedAt = dateOrEpoch(json_fields::lenientText(json, QStringLiteral("updated_at")));
    return model;
}

// The author's id and profile stay behind in the model; of the author, only the name is passed on.
// Designated initialisers must follow the order in which Knowledge declares its members.
Knowledge KnowledgeModel::toEntity() const {
    return Knowledge{.id = id,
                     .title = title,
                     .content = content,
                     .channel = channel,
                     .status = status,
                     .attachments = attachments,
                     .tags = tags,
                     .authorName = authorName,
                     .isMine = isMine,
                     .createdAt = createdAt,
                     .updatedAt = updatedAt};
}
