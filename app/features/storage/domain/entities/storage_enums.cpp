/*
 * Maps the storage enumerations to the texts used in requests, replies and logs, and maps file
 * types and modules back. The reverse lookups walk the enum's array and compare against the
 * forward function, so each key is spelled in one place.
 */
#include "features/storage/domain/entities/storage_enums.h"

QString storageFileTypeKey(StorageFileType type) {
    switch (type) {
    case StorageFileType::documents:
        return QStringLiteral("document");
    case StorageFileType::images:
        return QStringLiteral("image");
    case StorageFileType::audio:
        return QStringLiteral("audio");
    case StorageFileType::video:
        return QStringLiteral("video");
    case StorageFileType::media:
        return QStringLiteral("media");
    }
    // Reached only with a value outside the enumeration; without a default case, compilers can
    // warn about an enumerator left out.
    return {};
}

std::optional<StorageFileType> storageFileTypeFromKey(const QString& key) {
    for (const StorageFileType type : storageFileTypes) {
        // The match is exact, so "images" or "Image" finds nothing.
        if (storageFileTypeKey(type) == key) {
            return type;
        }
    }
    return std::nullopt;
}

QString storageModuleKey(StorageModule module) {
    switch (module) {
    case StorageModule::chat:
        return QStringLiteral("chat");
    case StorageModule::report:
        return QStringLiteral("report");
    case StorageModule::note:
        return QStringLiteral("note");
    case StorageModule::aiAssistant:
        return QStringLiteral("ai_assistant");
    case StorageModule::announcement:
        return QStringLiteral("announcement");
    case StorageModule::meetingMinute:
        return QStringLiteral("meeting_minutes");
    }
    return {};
}

std::optional<StorageModule> storageModuleFromKey(const QString& key) {
    // A module left out of storageModules would not be found here, even with a key above.
    for (const StorageModule module : storageModules) {
        if (storageModuleKey(module) == key) {
            return module;
        }
    }
    return std::nullopt;
}

// Only the two modules whose key has an underscore need a case of their own.
QString storageModuleName(StorageModule module) {
    switch (module) {
    case StorageModule::aiAssistant:
        return QStringLiteral("aiAssistant");
    case StorageModule::meetingMinute:
        return QStringLiteral("meetingMinute");
    default:
        return storageModuleKey(module);
    }
}

QString storageMemberTypeName(StorageMemberType type) {
    return type == StorageMemberType::internal ? QStringLiteral("internal")
                                               : QStringLiteral("external");
}

QString storageRangeName(StorageRange range) {
    return range == StorageRange::daily ? QStringLiteral("daily") : QStringLiteral("monthly");
}
