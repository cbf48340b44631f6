#pragma once

#include "features/storage/domain/entities/storage_enums.h"

#include <QColor>
#include <QString>

class AppLocalizations;
class QWidget;
struct AppThemeData;

// The one visual vocabulary of the storage screens: every file type has one
// label, colour and icon wherever it is drawn; ranges and modules have fixed
// labels; usage percentages share one wording.

QString storageRangeLabel(const AppLocalizations& texts, StorageRange range);
QString storageModuleLabel(const AppLocalizations& texts, StorageModule module);
QString storageFileTypeLabel(const AppLocalizations& texts, StorageFileType type);
QString storageMemberTypeLabel(const AppLocalizations& texts, StorageMemberType type);

// "<n>% Used" of a fraction in 0..1, with "<1% Used" and ">99% Used" where
// rounding would claim nothing or everything.
QString storagePercentLabel(const AppLocalizations& texts, double fraction);

QColor storageFileTypeColor(StorageFileType type);
QString storageFileTypeIcon(StorageFileType type);

// Empty track and free space in every storage chart and bar.
QColor storageTrackColor(const AppThemeData& theme);
QColor storageTrackColor(const QWidget* context);

// The fixed light-theme colours several storage screens share.
inline constexpr QRgb kStorageTrackLight = 0xFF8993A4;
inline constexpr QRgb kStorageHeaderFill = 0xFF1D2AA6;
inline constexpr QRgb kStorageTintedRow = 0xFFF4F6FF;
inline constexpr QRgb kStorageCardBorder = 0xFFCDD2FF;
inline constexpr QRgb kStorageSelectedBorder = 0xFF6A76E6;
inline constexpr QRgb kStorageSuccessTitle = 0xFF5243AA;
