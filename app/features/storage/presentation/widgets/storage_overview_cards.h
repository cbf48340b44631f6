#pragma once

#include "features/storage/domain/entities/storage_overview.h"
#include "features/storage/presentation/widgets/storage_card.h"

class AsyncValueWidget;
class ProviderContainer;

// The company's used and total storage with the segmented bar and its legend.
class TotalStorageCard : public StorageCard {
    Q_OBJECT
public:
    explicit TotalStorageCard(StorageOverview overview, QWidget* parent = nullptr);
};

// The company's storage by file type as a pie with its legend.
class StorageUsageCard : public StorageCard {
    Q_OBJECT
public:
    explicit StorageUsageCard(StorageOverview overview, QWidget* parent = nullptr);
};

// The usage report of the filter's range as grouped bars.
class StorageReportCard : public StorageCard {
    Q_OBJECT
public:
    explicit StorageReportCard(ProviderContainer& container, QWidget* parent = nullptr);
    AsyncValueWidget* body() const { return body_; }

private:
    void render();

    ProviderContainer& container_;
    AsyncValueWidget* body_;
};
