#pragma once

#include "api_harness.h"
#include "fake_http_responder.h"
#include "features/client_invitation/presentation/client_invitation_providers.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QPointer>
#include <QStringList>

#include <optional>

// The invitation state over a repository that talks to the fake backend on loopback. Every
// request of the client routes is held until the test answers it, so the order of answers
// is the test's.
struct ClientInvitationFixture {
    ClientInvitationFixture();

    ClientInvitationNotifier& notifier() {
        return container.read(clientInvitationNotifierProvider);
    }
    const ClientInvitationState& state() { return notifier().state(); }

    // Waits for the oldest unanswered request to `path` and takes it out of the queue.
    QPointer<FakeHttpResponder> next(const QString& path, const QByteArray& method = "GET");
    // Answers the oldest unanswered request to `path` and lets the app read the reply.
    void answer(const QString& path, int status, const QJsonValue& body,
                const QByteArray& method = "GET");
    // Lets queued work and replies run without moving virtual time.
    void settle();
    int requestCount(const QString& path, const QByteArray& method = "GET") const;

    ApiHarness h;
    ProviderContainer container;
    QList<QPointer<FakeHttpResponder>> held;
    std::optional<ProviderSubscription> subscription;
};

// One page of the list reply with ids "<prefix>1"… and the paging figures.
QJsonObject clientPage(const QStringList& ids, int currentPage = 1, int lastPage = 1,
                       const QString& status = QStringLiteral("invited"));
QJsonObject clientRow(const QString& id);

inline const QString kClientList = QStringLiteral("/work-request-clients");
inline const QString kClientLookup = QStringLiteral("/work-request-clients/lookup");
inline const QString kClientTerms = QStringLiteral("/work-request-clients/terms");
inline const QString kTemplateList = QStringLiteral("/work-request-templates");
