#pragma once

#include "core/socket/check/conversation_list_key.h"
#include "features/conversation/domain/entities/conversation.h"

#include "framework/state/notifier.h"
#include "framework/state/notifier_provider.h"

#include <QCoroTask>
#include <QList>
#include <QString>

#include <chrono>
#include <memory>
#include <optional>

class Debouncer;
class GetConversationsUseCase;

// The conversations of one list whose names match the search field.
struct ConversationSearchState {
    QList<Conversation> results;
    // A search for `query` is scheduled or running.
    bool isSearching = false;
    // Why the last search failed.
    std::optional<QString> error;
    // The trimmed query the state belongs to.
    QString query;

    // `isSearching` and `error` are always stated; `results` and `query` are kept unless given.
    ConversationSearchState copyWith(bool searching, std::optional<QString> failure,
                                     std::optional<QList<Conversation>> nextResults = std::nullopt,
                                     std::optional<QString> nextQuery = std::nullopt) const;

    friend bool operator==(const ConversationSearchState&,
                           const ConversationSearchState&) = default;
};

// Searches the conversations of one list by name: once typing has paused for 300 ms it asks
// the server, or, when the device is known to be offline, filters the rows the list already
// holds. Every run and every clearing takes a new generation; only the newest run writes.
class ConversationSearchNotifier : public Notifier<ConversationSearchState> {
public:
    static constexpr char logName[] = "ConversationSearchNotifier";
    static constexpr std::chrono::milliseconds debounceDelay{300};

    explicit ConversationSearchNotifier(ConversationListKey key);
    ~ConversationSearchNotifier() override;

    // Given the text of the search field.
    void search(const QString& text);
    // Cancels the pending run; the provider calls it when it disposes the notifier.
    void dispose();

    const ConversationListKey& key() const { return key_; }
    int searchGeneration() const { return searchGeneration_; }

protected:
    ConversationSearchState build(Ref& ref) override;

private:
    QCoro::Task<void> run(QString query);
    void applyLocalFallback(const QString& query, int generation);

    ConversationListKey key_;
    int searchGeneration_ = 0;
    std::unique_ptr<Debouncer> debouncer_;
    std::shared_ptr<GetConversationsUseCase> getConversations_;
};

// One search per list key; auto-disposed, but kept for 30 s after its creation so that a
// search page reopened meanwhile finds its results.
extern const NotifierProviderFamily<ConversationSearchNotifier, ConversationListKey>
    conversationSearchProvider;
