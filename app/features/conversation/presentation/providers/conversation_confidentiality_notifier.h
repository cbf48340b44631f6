#pragma once

#include "core/types/result.h"
#include "features/conversation/domain/entities/conversation.h"

#include "framework/async/shared_flight.h"
#include "framework/state/notifier.h"

#include <QCoroTask>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include <memory>
#include <optional>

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
    using Flight = SharedFlight<Result<void>>;
    using FlightTable = QHash<QString, std::shared_ptr<Flight>>;

    // Runs the request on its own and completes the flight for every caller that joined.
    QCoro::Task<void> postActivation(QString slug, std::shared_ptr<Flight> flight);

    // Shared with running requests, which may outlive the notifier.
    std::shared_ptr<FlightTable> flights_;
};
