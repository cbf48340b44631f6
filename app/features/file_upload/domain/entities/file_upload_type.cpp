/*
 * Maps upload types to their names and wire strings through one constant table. rowOf is the
 * shared lookup, from which fileUploadTypeValue and toString each read one column.
 * uploadTypeWireValue uses that value when an override is given and otherwise derives a coarser
 * one from the kind of file.
 */
#include "features/file_upload/domain/entities/file_upload_type.h"

#include <array>

namespace {

struct FileUploadTypeRow {
    // Not read by the lookup; it shows which enumerator the row stands for.
    FileUploadType type;
    const char* name;
    const char* value;
};

// Rows must follow the order of the enum. A new type needs its row at the same position and a
// higher count: a row too many does not compile, but a missing one compiles and leaves null
// strings at the end.
constexpr std::array<FileUploadTypeRow, 18> kFileUploadTypeRows{{
    {FileUploadType::botBehaviorProfile, "botBehaviorProfile", "bot_behavior_profile"},
    {FileUploadType::botProfile, "botProfile", "bot_profile"},
    {FileUploadType::companyProfile, "companyProfile", "company_profile"},
    {FileUploadType::contactBusinessCard, "contactBusinessCard", "contact_business_card"},
    {FileUploadType::conversation, "conversation", "conversation"},
    {FileUploadType::conversationProfile, "conversationProfile", "conversation_profile"},
    {FileUploadType::coreKnowledge, "coreKnowledge", "core_knowledge"},
    {FileUploadType::coreMemory, "coreMemory", "core_memory"},
    {FileUploadType::llmAsk, "llmAsk", "llm_ask"},
    {FileUploadType::llmAskImage, "llmAskImage", "llm_ask_image"},
    {FileUploadType::memberImport, "memberImport", "member_import"},
    {FileUploadType::memberProfile, "memberProfile", "member_profile"},
    {FileUploadType::report, "report", "report"},
    {FileUploadType::subscriptionSlip, "subscriptionSlip", "subscription_slip"},
    {FileUploadType::task, "task", "task"},
    {FileUploadType::userProfile, "userProfile", "user_profile"},
    {FileUploadType::userSignature, "userSignature", "user_signature"},
    {FileUploadType::workRequest, "workRequest", "work_request"},
}};

const FileUploadTypeRow& rowOf(FileUploadType type) {
    // The enum value is the index: conversation is the fifth enumerator, so it reads row 4. The
    // index is not checked, so the argument must be a declared enumerator.
    return kFileUploadTypeRows[static_cast<std::size_t>(type)];
}

} // namespace

QString fileUploadTypeValue(FileUploadType type) {
    return QString::fromLatin1(rowOf(type).value);
}

QString toString(FileUploadType type) {
    return QStringLiteral("FileUploadType.") + QString::fromLatin1(rowOf(type).name);
}

QString uploadTypeWireValue(std::optional<FileUploadType> override, FileType kind) {
    // The override wins over the kind: an image sent as report goes out as "report".
    if (override) {
        return fileUploadTypeValue(*override);
    }
    switch (kind) {
    case FileType::image:
        return QStringLiteral("image");
    case FileType::audio:
        return QStringLiteral("audio");
    // Listed without a default label, so the compiler can warn when FileType gains a value. These
    // kinds share "file" below.
    case FileType::document:
    case FileType::video:
    case FileType::other:
        break;
    }
    return QStringLiteral("file");
}
