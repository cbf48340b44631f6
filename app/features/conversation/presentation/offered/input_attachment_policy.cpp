/*
 * Decides which extensions, sizes and numbers of files a composer accepts, and builds the
 * ready-made policies of its hosts. The allow flags and the optional own list are combined into
 * one extension list, where an absent result means the whole default list and an empty one means
 * nothing is accepted. Limits that are absent or not positive are resolved when asked for, not
 * when the policy is built.
 */
#include "features/conversation/presentation/offered/input_attachment_policy.h"

#include "features/ai_api/domain/entities/ai_provider.h"
#include "features/attachment/domain/entities/uploaded_file.h"
#include "utils/format/util_file_size_formatter.h"

#include <QSet>

#include <algorithm>

namespace {

// These are added when images are allowed, whereas isImageExtension, which takes images out,
// follows the UploadedFile mapping. A change to one needs a look at the other.
const QStringList& policyImageExtensions() {
    static const QStringList list{"jpg", "jpeg", "png", "gif", "webp", "bmp"};
    return list;
}

} // namespace

const QStringList& InputAttachmentPolicy::defaultExtensions() {
    static const QStringList list{
        "pdf",  "xls",  "xlsx", "doc",  "docx",  "psd",   "ai",   "jpg", "jpeg", "png",  "gif",
        "webp", "bmp",  "m4a",  "dmg",  "apk",   "aab",   "msix", "zip", "rar",  "7z",   "txt",
        "csv",  "json", "xml",  "ppt",  "pptx",  "mp4",   "mov",  "avi", "mkv",  "mp3",  "wav",
        "flac", "svg",  "eps",  "indd", "raw",   "heic",  "tiff", "ico", "ps",   "cdr",  "dwg",
        "dxf",  "fbx",  "obj",  "stl",  "blend", "3ds",   "html", "css", "js",   "dart", "py",
        "java", "cpp",  "cs",   "go",   "rb",    "swift", "kt",   "rs",  "sql",  "md",   "yml",
        "yaml", "ini",  "log",  "sh",   "bat",   "ps1",   "cmd",  "vbs", "wsf"};
    return list;
}

bool InputAttachmentPolicy::isImageExtension(const QString& extension) {
    return UploadedFile::getFileTypeFromExtension(extension.toLower()) == FileType::image;
}

// With images refused, an own list of pdf and png becomes just pdf; with images allowed the list
// is returned whole, image extensions included.
QStringList InputAttachmentPolicy::documentExtensions() const {
    const QStringList& base = extensions ? *extensions : defaultExtensions();
    if (allowImages) {
        return base;
    }
    QStringList kept;
    for (const QString& extension : base) {
        if (!isImageExtension(extension)) {
            kept.append(extension);
        }
    }
    return kept;
}

// The default list already holds the six image extensions, so with everything allowed there is
// nothing to add. An own list of pdf and jpg with both kinds allowed gives pdf, jpg, jpeg, png,
// gif, webp, bmp: the set drops the second jpg and the first position wins.
std::optional<QStringList> InputAttachmentPolicy::combinedExtensions() const {
    if (allowImages && allowFiles && !extensions) {
        return std::nullopt;
    }
    QStringList combined;
    QSet<QString> seen;
    const auto add = [&](const QStringList& list) {
        for (const QString& extension : list) {
            if (!seen.contains(extension)) {
                seen.insert(extension);
                combined.append(extension);
            }
        }
    };
    if (allowFiles) {
        add(documentExtensions());
    }
    if (allowImages) {
        add(policyImageExtensions());
    }
    return combined;
}

// The default list replaces only an absent result. A policy that refuses images and files yields
// an empty list, which stays empty.
QStringList InputAttachmentPolicy::acceptedExtensions() const {
    return combinedExtensions().value_or(defaultExtensions());
}

QString InputAttachmentPolicy::maxFileSizeLabel() const {
    if (!maxFileSizeBytes || *maxFileSizeBytes <= 0) {
        return {};
    }
    return UtilFileSizeFormatter::format(*maxFileSizeBytes);
}

// A file exactly at the limit passes: with a limit of 1000, 1000 bytes are accepted and 1001 are
// not.
bool InputAttachmentPolicy::exceedsMaxSize(qint64 bytes) const {
    return maxFileSizeBytes && *maxFileSizeBytes > 0 && *maxFileSizeBytes < bytes;
}

int InputAttachmentPolicy::effectiveMaxFiles() const {
    return maxFiles && *maxFiles >= 1 ? *maxFiles : kDefaultMaxFiles;
}

int InputAttachmentPolicy::freeSlots(int listedFiles) const {
    return std::max(0, effectiveMaxFiles() - listedFiles);
}

InputAttachmentPolicy InputAttachmentPolicy::conversationChat() {
    return {};
}

// The refusal rests on the flags alone; effectiveMaxFiles still answers 10 for this policy.
InputAttachmentPolicy InputAttachmentPolicy::nothingAllowed() {
    return {.allowImages = false, .allowFiles = false, .allowCamera = false};
}

InputAttachmentPolicy InputAttachmentPolicy::companyAssistant(bool companyKnown,
                                                              bool modelSupportsVision) {
    InputAttachmentPolicy policy = nothingAllowed();
    policy.allowImages = companyKnown && modelSupportsVision;
    return policy;
}

InputAttachmentPolicy
InputAttachmentPolicy::personalAiChat(bool hasSession, const std::optional<AiProvider>& provider) {
    if (!hasSession) {
        return nothingAllowed();
    }
    // A limit of 0 has to be caught here, because effectiveMaxFiles would read it as 10 and
    // exceedsMaxSize as no limit.
    if (provider && ((provider->maxFiles && *provider->maxFiles == 0) ||
                     (provider->maxFileSize && *provider->maxFileSize == 0))) {
        return nothingAllowed();
    }
    InputAttachmentPolicy policy;
    // With a session but no known provider, images stay off and the short document list below
    // applies.
    policy.allowImages = provider && provider->supportsVision;
    policy.allowFiles = true;
    policy.allowCamera = false;
    policy.extensions = provider && provider->allowedExtensions
                            ? *provider->allowedExtensions
                            : QStringList{"pdf", "doc", "docx", "xls", "xlsx", "csv"};
    if (provider && provider->maxFiles) {
        // Clamped before narrowing from 64 bits, so 5000000000 becomes 1000000 and does not
        // overflow the int. A value of −7 becomes −1, which effectiveMaxFiles turns into 10.
        policy.maxFiles = static_cast<int>(std::clamp<qint64>(*provider->maxFiles, -1, 1000000));
    }
    if (provider) {
        policy.maxFileSizeBytes = provider->maxFileSize;
    }
    return policy;
}
