#pragma once

#include "api_harness.h"
#include "fake_http_responder.h"
#include "features/contact_book/presentation/contact_book_providers.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QPointer>
#include <QStringList>

#include <optional>

inline const QString kSignedInUser = QStringLiteral("u-me");

// The contact book's providers over the real repository and data source, talking to the fake
// backend on loopback. Every request of the contact routes is held until the test answers
// it, so the order of answers is the test's. Aung (kSignedInUser) is signed in.
struct ContactBookFixture {
    explicit ContactBookFixture(std::vector<ProviderOverride> extra = {});

    // Waits for the oldest unanswered request to `path` and takes it out of the queue.
    QPointer<FakeHttpResponder> next(const QString& path, const QByteArray& method = "GET");
    // Answers the oldest unanswered request to `path` and lets the app read the reply.
    void answer(const QString& path, int status, const QJsonValue& body,
                const QByteArray& method = "GET");
    void answer(QPointer<FakeHttpResponder> responder, int status, const QJsonValue& body);
    // Lets queued work and replies run without moving virtual time.
    void settle();
    int held(const QString& path, const QByteArray& method = "GET") const;

    ApiHarness h;
    ProviderContainer container;
    QList<QPointer<FakeHttpResponder>> waiting;
    std::vector<ProviderSubscription> subscriptions;
};

// A page of rows with these ids; `name` of each row is "Name <id>".
QJsonObject contactPage(const QStringList& ids, int currentPage = 1, int lastPage = 1);
QJsonObject contactRow(const QString& id, const QString& status = QStringLiteral("no_account"));
