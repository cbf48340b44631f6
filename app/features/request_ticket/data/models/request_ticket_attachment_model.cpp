/*
 * Turns a JSON list of attachments into domain records, one for each parsed model and in the same
 * order. A purged file or one with no address keeps its id, name and size but gets neither a
 * preview address nor the model itself.
 */
#include "features/request_ticket/data/models/request_ticket_attachment_model.h"

#include "utils/format/util_file_size_formatter.h"

#include <QJsonValue>

QList<RequestTicketAttachment> requestTicketAttachmentsFromJson(const QJsonValue& value) {
    QList<RequestTicketAttachment> attachments;
    for (AttachmentModel& model : AttachmentModel::listFromJson(value)) {
        RequestTicketAttachment attachment;
        attachment.id = model.id;
        attachment.name = model.fileName.value_or(QString());
        attachment.size = model.size;
        attachment.sizeLabel = UtilFileSizeFormatter::formatOrNull(model.size).value_or(QString());
        const bool openable = !model.isPurged && !model.fileUrl.isEmpty();
        if (openable && model.type == AttachmentType::image) {
            attachment.previewUrl = model.fileUrl;
        }
        // A purged file, or one without an address, can still be listed but not opened.
        if (openable) {
            // Must come after the reads of `model` above, since the move may leave its texts
            // empty; the loop takes non-const references to allow it.
            attachment.attachment = std::move(model);
        }
        attachments.append(std::move(attachment));
    }
    return attachments;
}
