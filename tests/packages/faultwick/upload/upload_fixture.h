#pragma once

#include "transport/drift_report_transport.h"
#include "transport/http_report_sender.h"

#include "fake_backend.h"
#include "fake_http_responder.h"
#include "store_fixture.h"

#include <QJsonDocument>
#include <QPointer>

#include <chrono>

namespace faultwick::test {

// The event store of StoreFixture, a transport over it and a loopback collector at
// /api/v1/events that answers `status` (or holds requests back when `holdReplies` is on).
class UploadFixture : public StoreFixture {
protected:
    static constexpr const char* collectorPath = "/api/v1/events";

    UploadFixture() {
        const bool started = backend.start();
        EXPECT_TRUE(started) << backend.errorString().toStdString();
        backend.onDeferred("POST", collectorPath,
                           [this](const FakeHttpRequest&, FakeHttpResponder* responder) {
                               if (holdReplies) {
                                   held.append(responder);
                               } else {
                                   responder->send(FakeHttpReply::empty(status));
                               }
                           });
        sender = std::make_shared<HttpReportSender>(collectorUrl(), projectKey,
                                                    std::chrono::seconds(10), clock);
        transport = std::make_shared<DriftReportTransport>(repository, sender);
    }

    QUrl collectorUrl() const { return QUrl(backend.httpBaseUrl() + collectorPath); }

    // Captures through the transport and waits until its live post (if any) has finished.
    std::optional<ReportId> capture(const ReportEvent& event,
                                    std::optional<std::chrono::milliseconds> window = {}) {
        const std::optional<ReportId> id = awaitTask(transport->sendEvent(event, window));
        EXPECT_TRUE(spinUntil([this] { return transport->postsInFlight() == 0; }));
        return id;
    }
    void drain() { awaitTask(transport->drainPending()); }

    QList<FakeHttpRequest> posts() const { return backend.requestsTo(collectorPath, "POST"); }
    // The "event_id" of each post, in arrival order.
    QStringList postedIds() const {
        QStringList ids;
        for (const FakeHttpRequest& request : posts()) {
            ids << request.jsonObject().value("event_id").toString();
        }
        return ids;
    }
    // Every post carries the JSON content type and the project key.
    void expectHeadersOnEveryPost() const {
        for (const FakeHttpRequest& request : posts()) {
            EXPECT_EQ(request.header("Content-Type"), "application/json");
            EXPECT_EQ(request.header("X-Project-Key"), projectKey.toUtf8());
        }
    }

    const QString projectKey = QStringLiteral("pk_4fJ9q2Lx8Rz0Wv5Tn7Ym3Bc6Hd1Ks0Ga2Pe9Qu4X");
    FakeBackend backend;
    int status = 200;
    bool holdReplies = false;
    QList<QPointer<FakeHttpResponder>> held;
    std::shared_ptr<HttpReportSender> sender;
    std::shared_ptr<DriftReportTransport> transport;
};

} // namespace faultwick::test
