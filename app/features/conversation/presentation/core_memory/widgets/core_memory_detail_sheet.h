#pragma once

#include "features/conversation/domain/entities/core_memory.h"

#include <QCoroTask>
#include <QWidget>

#include <functional>

class CommonButton;
class ProviderContainer;

// One core memory, read-only: its type, title and audience, when and by whom it was written,
// its body and attachments, and "Edit" for members who may edit core memories.
class CoreMemoryDetailSheet : public QWidget {
    Q_OBJECT
public:
    using OnEdit = std::function<void()>;

    CoreMemoryDetailSheet(ProviderContainer& container, CoreMemory memory, OnEdit onEdit,
                          QWidget* parent = nullptr);

    // From the right: 45 % of the window on desktop sizes, else the full width.
    static QCoro::Task<void> open(QWidget* context, ProviderContainer& container, CoreMemory memory,
                                  OnEdit onEdit);

    const CoreMemory& memory() const { return memory_; }

private:
    void close();
    void onEditPressed();

    ProviderContainer& container_;
    CoreMemory memory_;
    OnEdit onEdit_;
};
