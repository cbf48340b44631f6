/*
 * Gives the knowledge tests their ground: builders for server JSON and a fixture that runs the
 * real repositories and data sources against a fake HTTP backend. Tests steer the answers through
 * containers such as `pages`, `failPages` and `heldPages`, which the handlers read at each
 * request, so they can be changed in the middle of a test. SetUp() registers the handlers, the
 * test then builds the provider container, and TearDown() takes things down in the opposite order.
 * Timers of providers and toasts run on the virtual clock of the harness.
 */
#pragma once

#include "api_harness.h"
#include "fake_http_responder.h"
#include "held_image_cache.h"
#include "recording_toasts.h"
#include "test_dirs.h"
#include "upload_harness.h"

#include "common_widget/images/image_cache_provider.h"
#include "features/conversation/data/datasources/message_refactor_remote_data_source.h"
#include "features/conversation/presentation/report/providers/report_providers.h"
#include "features/knowledge/data/datasources/knowledge_remote_datasource.h"
#include "features/knowledge/data/datasources/knowledge_tag_remote_datasource.h"
#include "features/knowledge/data/repositories/knowledge_repository_impl.h"
#include "features/knowledge/data/repositories/knowledge_tag_repository_impl.h"
#include "features/knowledge/presentation/providers/knowledge_providers.h"
#include "features/knowledge/presentation/providers/knowledge_tag_providers.h"
#include "shared/toast/app_toast.h"

#include "framework/state/provider_subscription.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QPointer>
#include <QTemporaryDir>

#include <map>
#include <memory>
#include <set>
#include <vector>

// An entry row as the server writes it.
inline QJsonObject knowledgeRow(const QString& id, const QString& status = "published",
                                const QString& title = {}) {
    // `content` is JSON text inside a JSON string: its \n becomes a line break only when that
    // inner text is parsed. For id p1-0 the body reads "Body p1-0" and the default title "Entry
    // p1-0".
    return QJsonObject{{"id", id},
                       {"title", title.isEmpty() ? QStringLiteral("Entry %1").arg(id) : title},
                       {"content", QStringLiteral("[{\"insert\":\"Body %1\\n\"}]").arg(id)},
                       {"channel", "public"},
                       {"status", status},
                       {"is_mine", true},
                       {"author", QJsonObject{{"id", 1}, {"name", "Aye Aye"}}}};
}

// Ids join page and row, so knowledgePage(1, 2, 30) holds p1-0 to p1-29 and says that one more
// page follows.
inline QJsonObject knowledgePage(int page, int lastPage, int rows, int draftCount = 0) {
    QJsonArray data;
    for (int i = 0; i < rows; ++i) {
        data.append(knowledgeRow(QStringLiteral("p%1-%2").arg(page).arg(i)));
    }
    return QJsonObject{{"data", data},
                       {"meta", QJsonObject{{"current_page", page}, {"last_page", lastPage}}},
                       {"draft_count", draftCount}};
}

inline QJsonObject knowledgeTagRow(const QString& id, const QString& name) {
    return QJsonObject{{"id", id}, {"name", name}, {"created_by", "Aye"}};
}

inline QStringList knowledgeIds(const QList<Knowledge>& rows) {
    QStringList ids;
    for (const Knowledge& row : rows) {
        ids << row.id;
    }
    return ids;
}

// The knowledge providers over the fake backend: "/core-company-knowledges" pages answered
// from `pages` (a page in `heldPages` waits for release), tags from `tags`, recorded
// toasts and real uploads to the scripted upload server.
class KnowledgeFixture : public ::testing::Test {
protected:
    void SetUp() override {
        AppToast::setOverlayService(&toasts);
        AppToast::setTimeSource(&h.time);
        // Deferred, so that an answer can be kept back and sent later, or out of order.
        h.backend.onDeferred("GET", QStringLiteral("/core-company-knowledges"),
                             [this](const FakeHttpRequest& request, FakeHttpResponder* responder) {
                                 const int page = request.query.queryItemValue("page").toInt();
                                 if (heldPages.count(page)) {
                                     // Kept as QPointer, which turns null if the responder is
                                     // deleted before the test answers it.
                                     held[page].push_back(responder);
                                     return;
                                 }
                                 // The order of the checks is a rule: holding a page comes before
                                 // everything, and an entry in `draftPages` comes before
                                 // `failPages`. A draft request without such an entry gets the
                                 // ordinary page.
                                 const auto drafts = draftPages.find(page);
                                 if (request.query.queryItemValue("status") == "draft" &&
                                     drafts != draftPages.end()) {
                                     responder->send(FakeHttpReply::json(200, drafts->second));
                                     return;
                                 }
                                 responder->send(pageReply(page));
                             });
        h.backend.on("GET", QStringLiteral("/core-company-knowledge-tags"),
                     [this](const FakeHttpRequest& request) {
                         // A request without `page` reads as page 0, so failing page 2 does not
                         // touch it.
                         if (failTagPages.count(request.query.queryItemValue("page").toInt())) {
                             return FakeHttpReply::json(202, QJsonObject{});
                         }
                         QJsonArray rows;
                         for (const QJsonValue& tag : tags) {
                             const QString name = request.query.queryItemValue("name");
                             // The match is case-sensitive and on any part of the name: "Op" finds
                             // "Ops", "op" does not.
                             if (name.isEmpty() ||
                                 tag.toObject().value("name").toString().contains(name)) {
                                 rows.append(tag);
                             }
                         }
                         return FakeHttpReply::json(200, QJsonObject{{"data", rows}});
                     });
    }
    void TearDown() override {
        // The subscriptions belong to the container and go first. The container may already be
        // gone, as some tests dispose and reset it themselves.
        subscriptions.clear();
        if (container) {
            container->dispose();
        }
        // AppToast was given pointers to members of this fixture, which must not outlive it.
        AppToast::setOverlayService(nullptr);
        AppToast::setTimeSource(nullptr);
    }

    FakeHttpReply pageReply(int page) {
        // Checked before `pages`, so a page can keep its rows while it fails and be served again
        // once the set is cleared. A page missing from `pages` fails as well.
        if (failPages.count(page)) {
            return FakeHttpReply::json(202, QJsonObject{{"message", "down"}});
        }
        const auto found = pages.find(page);
        return found == pages.end() ? FakeHttpReply::json(202, QJsonObject{})
                                    : FakeHttpReply::json(200, found->second);
    }
    // Answers the oldest held request of that page with `reply`.
    void releaseOldest(int page, const FakeHttpReply& reply) {
        // Waits for a request that has not arrived yet. On a timeout the ASSERT only leaves this
        // method, not the test.
        ASSERT_TRUE(spinUntil([&] { return !held[page].empty() && held[page].front(); }));
        QPointer<FakeHttpResponder> responder = held[page].front();
        // Taken off the queue before the answer goes out, so the next call gets the next request.
        held[page].erase(held[page].begin());
        responder->send(reply);
    }

    // Returned by value, so derived fixtures can append overrides of their own before they build
    // the container.
    std::vector<ProviderOverride> overrides() {
        return {
            knowledgeRepositoryProvider.overrideWithValue(
                std::static_pointer_cast<KnowledgeRepository>(
                    std::make_shared<KnowledgeRepositoryImpl>(
                        std::make_shared<KnowledgeRemoteDatasource>(*h.service)))),
            knowledgeTagRepositoryProvider.overrideWithValue(
                std::static_pointer_cast<KnowledgeTagRepository>(
                    std::make_shared<KnowledgeTagRepositoryImpl>(
                        std::make_shared<KnowledgeTagRemoteDatasource>(*h.service)))),
            messageRefactorRemoteDataSourceProvider.overrideWithValue(
                std::shared_ptr<MessageRefactorRemoteDataSource>(
                    std::make_shared<MessageRefactorRemoteDataSourceImpl>(*h.service))),
            imageCacheProvider.overrideWithValue(std::static_pointer_cast<ImageCache>(pictures)),
        };
    }
    // Handing over the virtual clock is what makes debounced work wait for h.time.advance().
    void start() { container = std::make_unique<ProviderContainer>(overrides(), &h.time); }
    KnowledgeListNotifier& list() { return container->read(knowledgeListProvider); }
    const KnowledgeListState& listState() { return list().state(); }
    void watchList() {
        subscriptions.push_back(container->listen(knowledgeListProvider, [] {}));
    }
    // Counts requests of every status, drafts included.
    int pageRequests(int page) const {
        int count = 0;
        for (const FakeHttpRequest& request :
             h.backend.requestsTo("/core-company-knowledges", "GET")) {
            count += request.query.queryItemValue("page").toInt() == page;
        }
        return count;
    }
    QString writeFile(const QString& name) {
        const QString path = files.filePath(name);
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        // Exactly 12 bytes, for tests that look at the size.
        file.write("0123456789ab");
        return path;
    }
    // Lets zero-delay work finish.
    static void settle() {
        // The condition is never true, so the event loop runs for the whole limit each time.
        spinUntil([] { return false; }, 60);
    }

    TestDirs dirs;
    // Members are destroyed in reverse order, so the container further down goes before the
    // harness whose service and clock it uses.
    ApiHarness h;
    RecordingToasts toasts;
    QTemporaryDir files;
    // Shared with the container, so a test can look up which pictures were asked for.
    std::shared_ptr<HeldImageCache> pictures = std::make_shared<HeldImageCache>();
    std::unique_ptr<ProviderContainer> container;
    std::vector<ProviderSubscription> subscriptions;
    // One single page with the entries p1-0, p1-1 and p1-2 and a draft count of 2, which holds
    // unless a test replaces it.
    std::map<int, QJsonObject> pages{{1, knowledgePage(1, 1, 3, 2)}};
    // Answers of status=draft requests, when given.
    std::map<int, QJsonObject> draftPages;
    std::set<int> failPages;
    std::set<int> heldPages;
    std::map<int, std::vector<QPointer<FakeHttpResponder>>> held;
    QJsonArray tags{knowledgeTagRow("t1", "HR"), knowledgeTagRow("t2", "Ops")};
    std::set<int> failTagPages;
};
