#pragma once

#include "features/attachment/domain/entities/file_type.h"

#include <QString>

#include <optional>

// What an upload is for; its wire value goes out as "type" in the init request.
enum class FileUploadType {
    botBehaviorProfile,
    botProfile,
    companyProfile,
    contactBusinessCard,
    conversation,
    conversationProfile,
    coreKnowledge,
    coreMemory,
    llmAsk,
    llmAskImage,
    memberImport,
    memberProfile,
    report,
    subscriptionSlip,
    task,
    userProfile,
    userSignature,
    workRequest,
};

// "bot_behavior_profile", "company_profile", ...
QString fileUploadTypeValue(FileUploadType type);
// "FileUploadType.<name>".
QString toString(FileUploadType type);
// The type an upload sends: the override's value, else "image", "audio" or "file" by kind.
QString uploadTypeWireValue(std::optional<FileUploadType> override, FileType kind);
