/*
 * Builds the contact book's providers on a fake backend whose replies wait for the test.
 * Constructing the fixture overrides the repositories and the session, then registers the contact
 * routes with a handler that queues each responder in waiting. next() takes a request out of that
 * queue, answer() sends a reply and settles, and held() counts what is still queued. The row and
 * page builders supply matching JSON bodies.
 */
#include "contact_book_fixture.h"

#include "fake_http_reply.h"
#include "features/auth/presentation/session_providers.h"
#include "features/contact_book/data/datasources/contact_book_remote_datasource.h"
#include "features/contact_book/data/datasources/township_remote_datasource.h"
#include "features/contact_book/data/repositories/contact_book_repository_impl.h"
#include "features/contact_book/data/repositories/township_repository_impl.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

namespace {

// Starts in a fixed signed-in state with a company, so no login request is needed.
class SignedInSession final : public SessionNotifier {
protected:
    SessionState build(Ref&) override {
        SessionState state;
        state.token = QStringLiteral("t");
        state.user = User{.id = kSignedInUser};
        state.hasCompany = true;
        return state;
    }
};

} // namespace

namespace {

// Adds the overrides after the caller's own. The lambdas keep a reference to h, so the harness
// must outlive the container; the member order in ContactBookFixture sees to that.
std::vector<ProviderOverride> withBook(ApiHarness& h, std::vector<ProviderOverride> extra) {
    extra.push_back(contactBookRepositoryProvider.overrideWith([&h](Ref&) {
        return std::static_pointer_cast<ContactBookRepository>(
            std::make_shared<ContactBookRepositoryImpl>(
                std::make_shared<ContactBookRemoteDatasource>(
                    *h.service, h.time, [](std::int64_t max) { return max; })));
    }));
    extra.push_back(townshipRepositoryProvider.overrideWith([&h](Ref&) {
        return std::static_pointer_cast<TownshipRepository>(
            std::make_shared<TownshipRepositoryImpl>(
                std::make_shared<TownshipRemoteDatasource>(*h.service)));
    }));
    extra.push_back(
        sessionProvider.overrideWith([] { return std::make_unique<SignedInSession>(); }));
    return extra;
}

} // namespace

ContactBookFixture::ContactBookFixture(std::vector<ProviderOverride> extra)
    : container(withBook(h, std::move(extra)), &h.time) {
    // Captures this, so the fixture must stay at one address while requests can arrive.
    const auto hold = [this](const FakeHttpRequest&, FakeHttpResponder* responder) {
        waiting.append(responder);
    };
    for (const char* path :
         {"/contacts", "/contacts/archived", "/company/member-book", "/locations/townships"}) {
        h.backend.onDeferred("GET", path, hold);
    }
    for (const char* path :
         {"/contacts", "/contacts/{id}", "/contacts/{id}/archive", "/contacts/{id}/unarchive",
          "/contacts/{id}/invite-chat", "/contacts/{id}/invite-chat/resend",
          "/company/member-book/{id}/chat"}) {
        h.backend.onDeferred("POST", path, hold);
    }
}

QPointer<FakeHttpResponder> ContactBookFixture::next(const QString& path,
                                                     const QByteArray& method) {
    QPointer<FakeHttpResponder> found;
    // Searches from the front, so the oldest match wins, and removes it so that the next call
    // finds a later one. Entries whose responder is gone are skipped. If the spin ends without a
    // match, the result is null. The path is the concrete one, such as "/contacts/e1", not the
    // route pattern.
    spinUntil([&] {
        for (qsizetype i = 0; i < waiting.size(); ++i) {
            if (waiting[i] && waiting[i]->request().path == path &&
                waiting[i]->request().method == method) {
                found = waiting.takeAt(i);
                return true;
            }
        }
        return false;
    });
    return found;
}

void ContactBookFixture::answer(const QString& path, int status, const QJsonValue& body,
                                const QByteArray& method) {
    answer(next(path, method), status, body);
}

void ContactBookFixture::answer(QPointer<FakeHttpResponder> responder, int status,
                                const QJsonValue& body) {
    if (!responder) {
        // Fails the test but lets it run on, so later checks still report.
        ADD_FAILURE() << "no request to answer";
        return;
    }
    responder->send(FakeHttpReply::json(status, body));
    settle();
}

void ContactBookFixture::settle() {
    // Replies arrive over loopback: give them a short real-time window to be read.
    spinUntil([] { return false; }, 30);
    QCoreApplication::processEvents();
}

// Counts at once without waiting, so call settle() first when a request may still be on its way.
int ContactBookFixture::held(const QString& path, const QByteArray& method) const {
    int count = 0;
    for (const QPointer<FakeHttpResponder>& responder : waiting) {
        count +=
            responder && responder->request().path == path && responder->request().method == method;
    }
    return count;
}

QJsonObject contactRow(const QString& id, const QString& status) {
    return {{"id", id}, {"name", "Name " + id}, {"status", status}};
}

QJsonObject contactPage(const QStringList& ids, int currentPage, int lastPage) {
    QJsonArray rows;
    for (const QString& id : ids) {
        rows.append(contactRow(id));
    }
    // A currentPage below lastPage makes the book offer a further page.
    return {{"data", rows},
            {"meta", QJsonObject{{"current_page", currentPage}, {"last_page", lastPage}}}};
}
