/*
 * Loads the template list page by page and keeps it as one notifier state. build and refresh share
 * loadFirstPage, which reports a failure by throwing: build lets the exception pass on, refresh
 * turns it into an error state. loadMore appends a page to the current state and records a failed
 * request inside that state, so the rows stay. Code that resumes after a request checks that the
 * notifier is still alive and, for a next page, that the list it was asked for is still the one
 * shown.
 */
#include "features/signature/presentation/providers/signature_list_notifier.h"

#include "core/logging/dev_log.h"
#include "features/signature/domain/repositories/signature_repository.h"
#include "features/signature/presentation/providers/signature_providers.h"
#include "features/signature/presentation/providers/signature_upload_cache.h"

#include "framework/state/ref.h"

#include <QSet>

#include <stdexcept>

QCoro::Task<SignatureListState> SignatureListNotifier::build(Ref& ref) {
    ref.watch(signatureRepositoryProvider);
    QCoro::Task<SignatureListState> loading = loadFirstPage();
    co_return co_await loading;
}

QCoro::Task<SignatureListState> SignatureListNotifier::loadFirstPage() {
    const std::shared_ptr<SignatureRepository> repository = ref().read(signatureRepositoryProvider);
    const LifetimeToken alive = guard();
    QCoro::Task<Result<SignaturePage>> call = repository->getSignatures(1);
    const Result<SignaturePage> result = co_await call;
    // Counted before the failure check, so a failed reload also makes a pending next page stale.
    if (alive) {
        ++firstPageLoads_;
    }
    if (const Failure* failure = result.failure()) {
        throw std::runtime_error(failure->message.toStdString());
    }
    const SignaturePage& page = result.success()->data;
    // Cached before the state is handed back, so the addresses are there when the rows are
    // published.
    if (alive) {
        cacheImages(page.signatures);
    }
    SignatureListState state;
    state.signatures = page.signatures;
    state.currentPage = int(page.meta.currentPage);
    state.hasNext = page.hasMore();
    co_return state;
}

QCoro::Task<void> SignatureListNotifier::refresh() {
    const LifetimeToken alive = guard();
    try {
        QCoro::Task<SignatureListState> loading = loadFirstPage();
        SignatureListState next = co_await loading;
        if (alive) {
            setData(std::move(next));
        }
    } catch (const std::exception& error) {
        if (alive) {
            setError(QString::fromStdString(error.what()), std::current_exception());
        }
    }
}

QCoro::Task<void> SignatureListNotifier::loadMore(bool retry) {
    const SignatureListState* current = state().valueOrNull();
    if (state().isLoading() || state().hasError() || !current || current->isLoadingMore ||
        !current->hasNext || (current->pagingError && !retry)) {
        co_return;
    }
    // Copied before setData replaces the state that `current` points into.
    SignatureListState loading = *current;
    loading.isLoadingMore = true;
    loading.pagingError.reset();
    const int startedAt = loading.currentPage;
    const std::uint64_t askedAfter = firstPageLoads_;
    setData(loading);
    const std::shared_ptr<SignatureRepository> repository = ref().read(signatureRepositoryProvider);
    const LifetimeToken alive = guard();
    QCoro::Task<Result<SignaturePage>> call = repository->getSignatures(startedAt + 1);
    const Result<SignaturePage> result = co_await call;
    // With page 1 shown and page 2 pending, a refresh leaves `currentPage` at 1; the counter, say
    // 1 when asked and 2 now, is what shows that the answer belongs to the old list.
    if (!alive || state().isLoading() || !state().hasValue() || state().hasError() ||
        state().value().currentPage != startedAt || askedAfter != firstPageLoads_) {
        co_return;
    }
    SignatureListState next = state().value();
    next.isLoadingMore = false;
    if (const Failure* failure = result.failure()) {
        devLogAs<SignatureListNotifier>(
            QStringLiteral("page %1 failed: %2").arg(startedAt + 1).arg(failure->message));
        next.pagingError = failure->message;
        setData(std::move(next));
        co_return;
    }
    const SignaturePage& page = result.success()->data;
    cacheImages(page.signatures);
    // Rows can shift between pages from one request to the next: with a, b listed and b, c
    // arriving, the list becomes a, b, c. Adding ids to the set along the way also drops a repeat
    // within the page.
    QSet<QString> listed;
    for (const Signature& row : next.signatures) {
        listed.insert(row.id);
    }
    for (const Signature& row : page.signatures) {
        if (!listed.contains(row.id)) {
            listed.insert(row.id);
            next.signatures.append(row);
        }
    }
    next.currentPage = int(page.meta.currentPage);
    next.hasNext = page.hasMore();
    setData(std::move(next));
}

void SignatureListNotifier::cacheImages(const QList<Signature>& rows) {
    QHash<QString, QString> images;
    for (const Signature& row : rows) {
        // A row without both values has nothing to map and is skipped.
        if (row.uploadId && row.imageUrl) {
            images.insert(*row.uploadId, *row.imageUrl);
        }
    }
    ref().read(signatureUploadCacheProvider).putAll(images);
}
