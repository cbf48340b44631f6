/*
 * Maps the storage enums to localized labels, colours and icon paths, and words usage percentages.
 * The switches name their enumerators without a default, so a compiler that checks enum switches
 * can point out a new one that has no entry. A value outside the enum falls through to an empty
 * result. The track colour alone depends on the theme; the file type colours are the same in light
 * and dark.
 */
#include "features/storage/presentation/utils/storage_labels.h"

#include "l10n/app_localizations.h"
#include "l10n/texts/storage_texts.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/theme_controller.h"

#include <cmath>

QString storageRangeLabel(const AppLocalizations& texts, StorageRange range) {
    switch (range) {
    case StorageRange::daily:
        return texts.storageTexts().storage_range_daily();
    case StorageRange::monthly:
        return texts.storageTexts().storage_range_monthly();
    }
    // Reached only by a value that matches no enumerator, such as one cast from an integer; the
    // label is then empty.
    return {};
}

QString storageModuleLabel(const AppLocalizations& texts, StorageModule module) {
    switch (module) {
    case StorageModule::chat:
        return texts.storageTexts().storage_module_chat();
    case StorageModule::report:
        return texts.storage_module_report();
    case StorageModule::note:
        return texts.storageTexts().storage_module_note();
    case StorageModule::aiAssistant:
        return texts.storageTexts().storage_module_ai_assistant();
    case StorageModule::announcement:
        return texts.storageTexts().storage_module_announcement();
    case StorageModule::meetingMinute:
        return texts.storageTexts().storage_module_meeting_minutes();
    }
    return {};
}

QString storageFileTypeLabel(const AppLocalizations& texts, StorageFileType type) {
    switch (type) {
    case StorageFileType::documents:
        return texts.storageTexts().storage_type_documents();
    case StorageFileType::images:
        return texts.storageTexts().storage_type_images();
    case StorageFileType::audio:
        return texts.storageTexts().storage_type_audio();
    case StorageFileType::video:
        return texts.storageTexts().storage_type_video();
    case StorageFileType::media:
        return texts.storageTexts().storage_type_media();
    }
    return {};
}

QString storageMemberTypeLabel(const AppLocalizations& texts, StorageMemberType type) {
    // Two-way choice: whatever is not internal gets the external label.
    return type == StorageMemberType::internal ? texts.storage_member_internal()
                                               : texts.storage_member_external();
}

// Rounds to a whole percent, but keeps 0 and 100 for exact values. 0.004 is 0.4%, rounds to 0 and
// shows "<1"; 0.996 is 99.6%, rounds to 100 and shows ">99"; 0 and 1 show "0" and "100". The
// fraction is not clamped, so 1.2 shows "120".
QString storagePercentLabel(const AppLocalizations& texts, double fraction) {
    const double percent = fraction * 100;
    // std::round rounds halves away from zero.
    const long long rounded = std::llround(percent);
    QString number;
    // Compares the unrounded percent as well, since `rounded` alone cannot tell a true zero from a
    // tiny share.
    if (rounded == 0 && percent > 0) {
        number = QStringLiteral("<1");
    } else if (rounded == 100 && percent < 100) {
        number = QStringLiteral(">99");
    } else {
        number = QString::number(rounded);
    }
    // The text is copied into a QString of its own because replace() edits in place. The
    // placeholder must match the one in the translations, or the number does not appear.
    return QString(texts.storageTexts().storage_percent_used())
        .replace(QStringLiteral("{percent}"), number);
}

QColor storageFileTypeColor(StorageFileType type) {
    switch (type) {
    case StorageFileType::documents:
        // The values are 0xAARRGGBB; the leading FF makes the colour opaque, and fromRgba() takes
        // that alpha byte into account.
        return QColor::fromRgba(0xFF5243AA);
    case StorageFileType::images:
        return QColor::fromRgba(0xFFFF8B00);
    case StorageFileType::audio:
        return QColor::fromRgba(0xFFDE350B);
    case StorageFileType::video:
        return QColor::fromRgba(0xFF0065FF);
    case StorageFileType::media:
        return QColor::fromRgba(0xFF00875A);
    }
    // A default QColor is invalid, which callers can test with isValid().
    return {};
}

QString storageFileTypeIcon(StorageFileType type) {
    switch (type) {
    case StorageFileType::documents:
        return QStringLiteral("assets/svgs/document_folder_icon.svg");
    case StorageFileType::images:
        return QStringLiteral("assets/svgs/image_folder_icon.svg");
    case StorageFileType::audio:
        return QStringLiteral("assets/svgs/music_note.svg");
    case StorageFileType::video:
        return QStringLiteral("assets/svgs/video_folder_icon.svg");
    case StorageFileType::media:
        return QStringLiteral("assets/svgs/file_attachment_icon.svg");
    }
    return {};
}

QColor storageTrackColor(const AppThemeData& theme) {
    if (!theme.isDark()) {
        return QColor::fromRgba(kStorageTrackLight);
    }
    return theme.colorScheme.surfaceContainerHigh();
}

// Looks up the theme at the time of the call and returns a plain colour, so a stored result does
// not follow a later theme change; ask again then.
QColor storageTrackColor(const QWidget* context) {
    return storageTrackColor(ThemeController::themeOf(context));
}
