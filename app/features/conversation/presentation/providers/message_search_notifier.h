#pragma once

#include "features/conversation/presentation/providers/message_state.h"
#include "framework/state/notifier.h"
#include "framework/state/notifier_provider.h"
#include "framework/state/value_notifier.h"

#include <QCoroTask>
#include <QHashFunctions>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class GetMessagesUseCase;

// The tabs of a conversation's message search, in the order the sheet shows them.
enum class MessageSearchTab { message = 0, file = 1, media = 2, link = 3 };

// One tab of one conversation's search.
struct MessageSearchKey {
    QString slug;
    int tab = 0;

    bool operator==(const MessageSearchKey&) const = default;
};

inline size_t qHash(const MessageSearchKey& key, size_t seed = 0) {
    return qHashMulti(seed, key.slug, key.tab);
}

// What a tab asks the server besides the slug, the page, the page size and the search flag.
struct MessageSearchParams {
    std::optional<QString> content;
    QStringList type;
    std::optional<QString> fileName;
    std::optional<QString> link;

    bool operator==(const MessageSearchParams&) const = default;
};

// The results of one tab of a conversation's search, newest first, 15 a page. The state's
// `currentPage` is the next server page to load. A search asked for while one is loading
// is dropped, so the shown results always belong to `loadedQuery`; clearing drops the
// answer of a search still on its way.
class MessageSearchNotifier : public Notifier<MessageState> {
public:
    static constexpr char logName[] = "MessageSearchNotifier";
    static constexpr int perPage = 15;
    static constexpr std::int64_t keepAliveMs = 30'000;

    explicit MessageSearchNotifier(MessageSearchKey key) : key_(std::move(key)) {}

    // No results, nothing loading, nothing more to load.
    static MessageState emptySearchState();

    QCoro::Task<void> search(QString query, int page = 1);
    // The next page of the shown results; nothing while loading or at the end.
    QCoro::Task<void> loadMore(QString query);
    // Searches only when the query's effective form differs from the shown results'.
    QCoro::Task<void> ensureLoaded(QString query);
    void clearSearch();

    // The effective query of the shown results; none before the first search and after
    // clearing.
    const std::optional<QString>& loadedQuery() const { return loadedQuery_; }

    const QString& slug() const { return key_.slug; }
    int tab() const { return key_.tab; }
    // The query as the tab reads it: trimmed, and always empty on "Image & Video".
    QString effectiveQuery(const QString& query) const;
    MessageSearchParams paramsFor(const QString& query) const;

protected:
    MessageState build(Ref& ref) override;

private:
    MessageSearchKey key_;
    std::shared_ptr<GetMessagesUseCase> getMessages_;
    std::optional<QString> loadedQuery_;
    // Bumped by clearing, so a search answered after it changes nothing.
    int generation_ = 0;
};

// Auto-disposed, one per (slug, tab); each stays alive 30 s after its creation and after
// every successful search, so a revisited tab or sheet finds its results.
extern const NotifierProviderFamily<MessageSearchNotifier, MessageSearchKey> messageSearchProvider;

// The last query and tab of a conversation's search sheet.
struct LastSearchView {
    QString query;
    int tab = 0;

    bool operator==(const LastSearchView&) const = default;
};

// One per slug for the session (not auto-disposed); the sheet writes it on every change.
extern const NotifierProviderFamily<ValueNotifier<LastSearchView>, QString> lastSearchViewProvider;
