#pragma once

#include "core/types/result.h"
#include "features/conversation/domain/entities/conversation.h"

#include "framework/state/notifier.h"

#include <QCoroTask>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include <coroutine>
#include <memory>
#include <optional>
#include <vector>

// The conversations known to be confidential this session. The set only grows: there is
// no way back from confidential, so a list that reports a known one as ordinary leaves it
// confidential.
class ConversationConfidentialityNotifier : public Notifier<QSet<QString>> {
public:
    ConversationConfidentialityNotifier();
    ~ConversationConfidentialityNotifier() override;

    // Learns the conversations the server reports as confidential.
    void hydrate(const QList<Conversation>& conversations);
    // Turns the conversation confidential on the server, once however many callers ask at
    // the same time: a caller that comes while a request is on its way joins it. Answers
    // at once when the set already holds the slug.
    QCoro::Task<Result<void>> activateOnServer(QString slug);
    // Adds the slug to the set.
    void activate(const QString& slug);

    bool isActivating(const QString& slug) const { return flights_->contains(slug); }

protected:
    QSet<QString> build(Ref&) override { return {}; }

private:
    struct Flight {
        std::optional<Result<void>> result;
        std::vector<std::coroutine_handle<>> waiters;
    };
    using FlightTable = QHash<QString, std::shared_ptr<Flight>>;

    // Runs the request on its own and completes the flight for every caller that joined.
    QCoro::Task<void> postActivation(QString slug, std::shared_ptr<Flight> flight);
    static QCoro::Task<Result<void>> join(std::shared_ptr<Flight> flight);

    // Shared with running requests, which may outlive the notifier.
    std::shared_ptr<FlightTable> flights_;
};
