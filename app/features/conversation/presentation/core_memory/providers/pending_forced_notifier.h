#pragma once

#include "features/conversation/domain/entities/core_memory.h"
#include "framework/state/notifier.h"

#include <QCoroTask>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

class GetPendingForcedCoreMemoriesUseCase;
class MarkCoreMemorySeenUseCase;

struct PendingForcedChange {
    std::optional<bool> loading;
    std::optional<QList<CoreMemory>> queue;
    std::optional<int> currentIndex;
    std::optional<bool> marking;
    std::optional<QString> error;
    std::optional<bool> fetched;
    bool clearError = false;
};

struct PendingForcedState {
    bool loading = false;
    // In the server's order; acknowledged items stay and the index moves past them.
    QList<CoreMemory> queue;
    int currentIndex = 0;
    bool marking = false;
    std::optional<QString> error;
    // At least one load has finished.
    bool fetched = false;

    const CoreMemory* current() const {
        return currentIndex >= 0 && currentIndex < queue.size() ? &queue.at(currentIndex) : nullptr;
    }
    bool hasPending() const { return current() != nullptr; }

    PendingForcedState copyWith(const PendingForcedChange& change) const;

    bool operator==(const PendingForcedState&) const = default;
};

// The announcements the member still has to acknowledge, shown one at a time. One load and
// one acknowledgement at a time; they may overlap.
class PendingForcedNotifier : public Notifier<PendingForcedState> {
public:
    static constexpr char logName[] = "PendingForcedNotifier";

    // Why a load is asked for: a NewCompanyMemory arriving during a load may announce an item
    // that load's reply predates, so it runs one more load afterwards; other calls made
    // during a load are dropped.
    enum class Trigger { screen, newCompanyMemory };

    QCoro::Task<void> loadIfNeeded(Trigger trigger = Trigger::screen);
    QCoro::Task<void> acknowledgeCurrent();

protected:
    PendingForcedState build(Ref& ref) override;

private:
    std::shared_ptr<GetPendingForcedCoreMemoriesUseCase> getPending_;
    std::shared_ptr<MarkCoreMemorySeenUseCase> markSeen_;
    bool followUp_ = false;
};
