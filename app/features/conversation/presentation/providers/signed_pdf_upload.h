#pragma once

#include "core/types/result.h"
#include "features/attachment/domain/entities/attachment.h"
#include "features/attachment/domain/entities/uploaded_file.h"

#include <QByteArray>
#include <QCoroTask>
#include <QString>

#include <optional>

class UploadFileUseCase;

// The name a signed copy is uploaded under: the name with its last extension replaced by
// "-signed.pdf" ("contract.v2.pdf" -> "contract.v2-signed.pdf"; a name whose only dot is
// its first character keeps it); "document-signed.pdf" without a name.
QString signedPdfName(const std::optional<QString>& fileName);

// A name part reduced to one safe file name: separators and control characters become
// "_", leading dots go; never empty.
QString signedCopySafeNamePart(const QString& text);

// Writes the signed bytes to a new file of the application's private temporary folder
// (created exclusively, named after the attachment id and the signed name, both reduced to
// safe names), uploads it for the conversation under signedPdfName of the original name's
// last path segment, and deletes the file whatever happens. Never throws.
class SignedPdfUpload {
public:
    static constexpr char logName[] = "SignedAttachmentUpload";
};
QCoro::Task<Result<UploadedFile>> uploadSignedPdf(Attachment attachment, QString conversationId,
                                                  QByteArray signedPdf,
                                                  std::shared_ptr<UploadFileUseCase> upload);
