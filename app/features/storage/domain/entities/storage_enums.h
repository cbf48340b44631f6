#pragma once

#include <QString>

#include <array>
#include <optional>

// The storage dashboard's enumerations and their wire keys.

enum class StorageFileType { documents, images, audio, video, media };
enum class StorageModule { chat, report, note, aiAssistant, announcement, meetingMinute };
enum class StorageMemberType { internal, external };
enum class StorageRange { daily, monthly };

// Every breakdown lists the types in this order.
inline constexpr std::array<StorageFileType, 5> storageFileTypes{
    StorageFileType::documents, StorageFileType::images, StorageFileType::audio,
    StorageFileType::video, StorageFileType::media};
inline constexpr std::array<StorageModule, 6> storageModules{
    StorageModule::chat,        StorageModule::report,       StorageModule::note,
    StorageModule::aiAssistant, StorageModule::announcement, StorageModule::meetingMinute};

// "document", "image", "audio", "video", "media".
QString storageFileTypeKey(StorageFileType type);
// Nothing for any other key.
std::optional<StorageFileType> storageFileTypeFromKey(const QString& key);
// "chat", "report", "note", "ai_assistant", "announcement", "meeting_minutes".
QString storageModuleKey(StorageModule module);
std::optional<StorageModule> storageModuleFromKey(const QString& key);
// The value's name, as logged: "chat" ... "meetingMinute".
QString storageModuleName(StorageModule module);
// "internal" / "external".
QString storageMemberTypeName(StorageMemberType type);
// "daily" / "monthly".
QString storageRangeName(StorageRange range);
