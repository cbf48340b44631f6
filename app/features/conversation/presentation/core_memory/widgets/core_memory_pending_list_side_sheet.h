#pragma once

#include "features/conversation/domain/entities/core_memory.h"

#include <QCoroTask>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class PendingListSideSheet;
class ProviderContainer;
struct CoreMemoryListState;

// The company's drafts and scheduled items of both types in the common pending list: each
// opens in the editor (the sheet closes first) or is deleted after a confirmation.
class CoreMemoryPendingListSideSheet : public QWidget {
    Q_OBJECT
public:
    using OnEdit = std::function<void(const CoreMemory&)>;

    CoreMemoryPendingListSideSheet(ProviderContainer& container, OnEdit onEdit,
                                   QWidget* parent = nullptr);
    ~CoreMemoryPendingListSideSheet() override;

    // From the right: 45 % of the window on desktop sizes, else the full width.
    static QCoro::Task<void> open(QWidget* context, ProviderContainer& container, OnEdit onEdit);

    PendingListSideSheet* list() const { return sheet_; }
    // The card of the item at `index` (null when not built).
    QWidget* card(int index) const;

private:
    void onState(const CoreMemoryListState& state);
    QWidget* buildItem(QWidget* context, int index);
    QWidget* buildHeader(const CoreMemory& memory, QWidget* parent);
    void onEditPressed(const CoreMemory& memory);
    QCoro::Task<void> confirmDelete(CoreMemory memory);

    ProviderContainer& container_;
    OnEdit onEdit_;
    PendingListSideSheet* sheet_ = nullptr;
    std::optional<QString> lastError_;
    std::optional<QString> lastSuccess_;
};
