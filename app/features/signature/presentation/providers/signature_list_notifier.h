#pragma once

#include "features/signature/domain/entities/signature.h"

#include "framework/state/async_notifier.h"

#include <QCoroTask>
#include <QList>
#include <QString>

#include <cstdint>
#include <optional>

struct SignaturePage;

struct SignatureListState {
    // In the server's order; a later page never adds an id already listed.
    QList<Signature> signatures;
    int currentPage = 1;
    bool hasNext = false;
    bool isLoadingMore = false;
    // The last failed next page; loadMore without retry does nothing while it is set.
    std::optional<QString> pagingError;

    bool operator==(const SignatureListState&) const = default;
};

// The user's templates, page by page. A next page that answers after a refresh moved
// `currentPage` is dropped.
class SignatureListNotifier : public AsyncNotifier<SignatureListState> {
public:
    static constexpr char logName[] = "SignatureListNotifier";

    // Loads page 1 again while the list stays on screen, then shows the new list or the
    // error.
    QCoro::Task<void> refresh();
    QCoro::Task<void> loadMore(bool retry = false);

protected:
    QCoro::Task<SignatureListState> build(Ref& ref) override;

private:
    QCoro::Task<SignatureListState> loadFirstPage();
    // Puts the rows' upload id → image address into the session's upload cache.
    void cacheImages(const QList<Signature>& rows);

    // Counts finished first-page loads: a next page asked before one belongs to the old list
    // even when the refresh left `currentPage` where it was.
    std::uint64_t firstPageLoads_ = 0;
};
