#pragma once

#include "core/socket/check/socket_check_result.h"
#include "features/notes/domain/entities/note.h"
#include "features/notes/domain/entities/note_sync.h"
#include "framework/state/notifier.h"
#include "framework/state/notifier_provider.h"
#include "framework/state/provider.h"
#include "framework/state/value_notifier.h"

#include <QCoroTask>
#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <optional>

class LifetimeToken;
class NoteRepository;

struct NoteListState {
    // In list order: newest created first from the cache, the server's order from a page.
    QList<Note> notes;
    // A first load or a load that went to the server runs.
    bool isLoading = true;
    // A failed load, shown only while the list is empty.
    std::optional<QString> error;
    int currentPage = 1;
    bool hasMore = false;
    bool isLoadingMore = false;
    std::optional<QString> loadMoreError;

    // Not given keeps; given as none clears; clearLoadMoreError wins over a new text.
    struct Changes {
        std::optional<QList<Note>> notes;
        std::optional<bool> isLoading;
        std::optional<std::optional<QString>> error;
        std::optional<int> currentPage;
        std::optional<bool> hasMore;
        std::optional<bool> isLoadingMore;
        std::optional<std::optional<QString>> loadMoreError;
        bool clearLoadMoreError = false;
    };
    NoteListState copyWith(const Changes& changes) const;
};

// The note list of the current company: opens from the cache, catches up by check-then-
// sync, pages through the server and reloads on a new search text or tag filter. Every
// operation that starts list work takes a new generation, and a reply of an older one is
// dropped; when the current generation's work ends, the list is no longer loading.
class NoteListNotifier : public Notifier<NoteListState> {
public:
    static constexpr char logName[] = "NoteListNotifier";
    static constexpr int cachedPageSize = 30;

    // First load, filter change, retry, reload after an action: a list that shows notes
    // goes to the server; one without filters and notes opens from the cache first.
    QCoro::Task<void> load();
    QCoro::Task<void> loadMore();
    QCoro::Task<void> retryLoadMore();
    // The HTTP side of the check: with a filter a reload, else check and sync.
    QCoro::Task<void> recheck();
    // A check reply from the socket; ignored while filtered or loading.
    QCoro::Task<void> applySocketCheckResult(NoteCheckResult result);
    // A PIN change: the shown note takes the body and lock flag and leaves the cache.
    void applyLockChange(const QString& context, const QString& noteId, bool isLocked);

    const QString& companyId() const { return companyId_; }

protected:
    NoteListState build(Ref& ref) override;

private:
    struct Filters {
        QString search;
        QStringList tagIds;
        bool empty() const { return search.isEmpty() && tagIds.isEmpty(); }
    };

    Filters filters();
    bool isCurrent(const LifetimeToken& alive, std::uint64_t generation) const;
    // The current generation's work ended without a reload that settles the state.
    void endWork(std::uint64_t generation);
    void requestSocketCheck();
    QCoro::Task<void> fullReload(Filters filters, std::uint64_t generation);
    QCoro::Task<void> deltaRefresh(std::uint64_t generation);
    QCoro::Task<void> applySocketResult(NoteCheckResult result, std::uint64_t generation);
    QCoro::Task<void> applyCheckResult(NoteCheckResult result, QString since,
                                       std::uint64_t generation);
    static QList<Note> mergeById(const QList<Note>& shown, const QList<Note>& page);

    std::shared_ptr<NoteRepository> repository_;
    QString companyId_;
    std::uint64_t generation_ = 0;
    bool loadMoreRunning_ = false;
};

// The current company's id, empty without one; follows a switch.
extern const Provider<QString> noteCompanyIdProvider;
// Disposed when unwatched; a new notifier for another company or repository.
extern const NotifierProvider<NoteListNotifier> noteListProvider;
// The list's filters, not trimmed; each change reloads the list.
extern const NotifierProvider<ValueNotifier<QString>> noteSearchQueryProvider;
extern const NotifierProvider<ValueNotifier<QStringList>> noteSelectedTagIdsProvider;
// The notes page's selected row and pinned-only switch.
extern const NotifierProvider<ValueNotifier<int>> noteSelectedIndexProvider;
extern const NotifierProvider<ValueNotifier<bool>> noteShowPinnedOnlyProvider;
