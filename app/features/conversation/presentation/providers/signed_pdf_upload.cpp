/*
 * Writes the signed bytes to a temporary file, uploads that file into a conversation and deletes
 * it again. Two names are derived from the attachment: signedPdfName gives the one sent with the
 * upload, and signedCopySafeNamePart turns it and the attachment id into a local file name.
 * Exceptions from writing or uploading are caught and become a Failure, so both signed-copy
 * operations only need to look at the Result.
 */
#include "features/conversation/presentation/providers/signed_pdf_upload.h"

#include "core/logging/dev_log.h"
#include "core/logging/exception_text.h"
#include "core/network/exception_handler.h"
#include "features/file_upload/domain/entities/file_upload_type.h"
#include "features/file_upload/domain/usecases/upload_file_use_case.h"
#include "shared/data_directories.h"

#include <QDir>
#include <QFile>
#include <QJsonObject>
#include <QUuid>

#include <stdexcept>

namespace {

// Keeps a file name well below the usual 255-byte limit once the id and the name meet.
constexpr qsizetype kMaxSignedCopyPartChars = 96;
// One try with the plain name and three with a random part.
constexpr int kSignedCopyCreateAttempts = 4;

// Both separators count, whatever the platform: "docs\a/b.pdf" has them at 4 and 6, so the result
// is "b.pdf". A name that ends in a separator gives an empty string, which signedPdfName replaces
// by its default.
QString lastPathSegment(const QString& name) {
    const qsizetype cut =
        std::max(name.lastIndexOf(QLatin1Char('/')), name.lastIndexOf(QLatin1Char('\\')));
    return cut >= 0 ? name.mid(cut + 1) : name;
}

// Creates a new file in `folder` that did not exist before; the name gets a random suffix
// when the plain one is taken.
QString createExclusively(const QString& folder, const QString& name, const QByteArray& bytes) {
    for (int attempt = 0; attempt < kSignedCopyCreateAttempts; ++attempt) {
        // From the second try on, eight random hex digits and a dash go in front of the name, so
        // the ".pdf" ending stays.
        const QString fileName = attempt == 0 ? name
                                              : QUuid::createUuid().toString(QUuid::Id128).left(8) +
                                                    QLatin1Char('-') + name;
        const QString path = QDir(folder).filePath(fileName);
        QFile file(path);
        // NewOnly makes the open fail on an existing file, so another copy is never overwritten.
        // Only a taken name is worth another try; other errors, such as a missing folder, would
        // just repeat.
        if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            if (file.exists()) {
                continue;
            }
            throw std::runtime_error("cannot create the signed copy: " +
                                     file.errorString().toStdString());
        }
        if (file.write(bytes) != bytes.size() || !file.flush()) {
            // The reason is read before close(), which clears the error text. The partial file is
            // removed here because the caller never learns its path.
            const std::string reason = file.errorString().toStdString();
            file.close();
            QFile::remove(path);
            throw std::runtime_error("cannot write the signed copy: " + reason);
        }
        file.close();
        return path;
    }
    throw std::runtime_error("no free name for the signed copy");
}

} // namespace

// "contract.pdf" becomes "contract-signed.pdf", and "a.b.pdf" becomes "a.b-signed.pdf". A dot at
// position 0 does not start an extension, so ".pdf" becomes ".pdf-signed.pdf".
QString signedPdfName(const std::optional<QString>& fileName) {
    if (!fileName || fileName->isEmpty()) {
        return QStringLiteral("document-signed.pdf");
    }
    QString base = *fileName;
    const qsizetype dot = base.lastIndexOf(QLatin1Char('.'));
    if (dot > 0) {
        base.truncate(dot);
    }
    return base + QStringLiteral("-signed.pdf");
}

QString signedCopySafeNamePart(const QString& text) {
    QString safe;
    safe.reserve(text.size());
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        // Separators and colons could change where the path points. Format characters include
        // invisible ones and those that reverse the text direction.
        const bool unsafe = u < 0x20 || u == 0x7F || c == QLatin1Char('/') ||
                            c == QLatin1Char('\\') || c == QLatin1Char(':') ||
                            c.category() == QChar::Other_Control ||
                            c.category() == QChar::Other_Format;
        safe.append(unsafe ? QLatin1Char('_') : c);
    }
    // Leading dots would hide the file on Unix or form "..". A text of dots alone ends up empty
    // and becomes "_".
    qsizetype leadingDots = 0;
    while (leadingDots < safe.size() && safe.at(leadingDots) == QLatin1Char('.')) {
        ++leadingDots;
    }
    safe.remove(0, leadingDots);
    if (safe.size() > kMaxSignedCopyPartChars) {
        // Cutting from the left keeps the end of the name with its extension.
        safe = safe.right(kMaxSignedCopyPartChars);
    }
    return safe.isEmpty() ? QStringLiteral("_") : safe;
}

QCoro::Task<Result<UploadedFile>> uploadSignedPdf(Attachment attachment, QString conversationId,
                                                  QByteArray signedPdf,
                                                  std::shared_ptr<UploadFileUseCase> upload) {
    if (conversationId.isEmpty()) {
        devLogAs<SignedPdfUpload>(QStringLiteral("refused: no conversation id for ") +
                                  attachment.id);
        co_return Failure{QStringLiteral("Missing conversation")};
    }
    // What the server sees keeps the original name; only the local file is made safe.
    const QString signedName = signedPdfName(
        attachment.fileName ? std::optional<QString>(lastPathSegment(*attachment.fileName))
                            : std::nullopt);
    // Stays empty until a file really exists, which tells the cleanup whether there is one to
    // remove. The outcome is stored instead of returned, so success, failure and exception all
    // pass through that cleanup.
    QString tempPath;
    std::optional<Result<UploadedFile>> outcome;
    try {
        const QString folder = appTemporaryDirectory();
        if (folder.isEmpty()) {
            throw std::runtime_error("no private temporary folder");
        }
        tempPath = createExclusively(folder,
                                     signedCopySafeNamePart(attachment.id) + QLatin1Char('-') +
                                         signedCopySafeNamePart(signedName),
                                     signedPdf);
        UploadFileUseCase::Params params;
        params.filePath = tempPath;
        params.fileName = signedName;
        params.typeOverride = FileUploadType::conversation;
        params.payload = QJsonObject{{QStringLiteral("conversation_id"), conversationId}};
        auto uploading = upload->call(std::move(params));
        // The use case got a path and not the bytes, so the file must stay on disk until this
        // await ends.
        const Result<UploadedFile> result = co_await std::move(uploading);
        if (const Failure* failure = result.failure()) {
            devLogAs<SignedPdfUpload>(QStringLiteral("signed upload failed: ") + failure->message);
            outcome = Failure{failure->message, failure->exception};
        } else {
            const UploadedFile uploaded = *result.data();
            // The status is only logged; a missing one shows as "none" and does not affect the
            // result.
            const QString status =
                uploaded.metadata ? uploaded.metadata->value(QStringLiteral("status")).toString()
                                  : QString();
            devLogAs<SignedPdfUpload>(
                QStringLiteral("signed upload %1 status=%2")
                    .arg(uploaded.id, status.isEmpty() ? QStringLiteral("none") : status));
            outcome = Success<UploadedFile>{uploaded};
        }
    } catch (...) {
        const std::exception_ptr error = std::current_exception();
        devLogAs<SignedPdfUpload>(QStringLiteral("signed upload failed for ") + attachment.id +
                                  QStringLiteral(": ") + exceptionText(error));
        outcome = Failure{ExceptionHandler::handleException(error), error};
    }
    // The signed copy never outlives the upload; a failed deletion changes nothing.
    if (!tempPath.isEmpty()) {
        QFile::remove(tempPath);
    }
    co_return *outcome;
}
