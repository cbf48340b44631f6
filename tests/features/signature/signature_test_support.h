/*
 * Builds signature JSON in the server's shape and runs the signature providers against a fake
 * backend. A test adjusts the page maps and permissions first, then calls start(), which creates
 * the container and subscribes to the list. Each GET for "/signatures" is answered from those maps
 * at once, or its responder is parked until release() sends the reply. Tests then wait on the list
 * state and compare ids or request counts.
 */
#pragma once

#include "api_harness.h"
#include "fake_http_responder.h"
#include "recording_toasts.h"
#include "test_dirs.h"

#include "common_widget/images/image_cache_provider.h"
#include "common_widget/permission/current_permissions_provider.h"
#include "features/signature/data/datasources/signature_remote_datasource.h"
#include "features/signature/presentation/providers/signature_image_store.h"
#include "features/signature/presentation/providers/signature_providers.h"
#include "held_image_cache.h"
#include "shared/toast/app_toast.h"

#include "framework/state/provider_subscription.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>

#include <map>
#include <memory>
#include <set>
#include <vector>

// A template row as the server writes it.
inline QJsonObject signatureRow(const QString& id, const QString& name = QStringLiteral("Formal"),
                                const QString& content = QStringLiteral(R"([{"insert":"A\n"}])"),
                                const QJsonValue& image = QJsonValue()) {
    // The default content is a string holding JSON, not a nested array; in the raw literal the \n
    // stays a backslash and an n, which is JSON's own escape. The default image is JSON null.
    return QJsonObject{{"id", id}, {"name", name}, {"content", content}, {"image", image}};
}

// Both ends are included: 1 and 3 give s1, s2 and s3. A first above last gives an empty array.
inline QJsonArray signatureRows(int first, int last) {
    QJsonArray rows;
    for (int i = first; i <= last; ++i) {
        rows.append(
            signatureRow(QStringLiteral("s%1").arg(i), QStringLiteral("Template %1").arg(i)));
    }
    return rows;
}

inline QJsonObject signaturePage(const QJsonArray& rows, int page, int lastPage) {
    return QJsonObject{{"data", rows},
                       {"meta", QJsonObject{{"current_page", page}, {"last_page", lastPage}}}};
}

inline QStringList signatureIds(const QList<Signature>& rows) {
    QStringList ids;
    for (const Signature& row : rows) {
        ids << row.id;
    }
    return ids;
}

// Compact output has no added whitespace, so it can be compared with a content string written the
// same way.
inline QString deltaText(const QJsonArray& ops) {
    return QString::fromUtf8(QJsonDocument(ops).toJson(QJsonDocument::Compact));
}

// The signature providers over the fake backend ("/signatures" pages answered from `pages`, a
// page held until released), pictures from a held picture cache, recorded toasts.
class SignatureFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // The toast hooks are static and now point at members of this fixture, so TearDown has to
        // reset them before those members are destroyed.
        AppToast::setOverlayService(&toasts);
        AppToast::setTimeSource(&h.time);
        h.backend.onDeferred("GET", QStringLiteral("/signatures"),
                             [this](const FakeHttpRequest& request, FakeHttpResponder* responder) {
                                 // A request without a numeric page reads as page 0.
                                 const int page = request.query.queryItemValue("page").toInt();
                                 if (heldPages.count(page)) {
                                     // Only the latest responder for a page is kept; a second
                                     // request for the same held page replaces it.
                                     held[page] = responder;
                                     return;
                                 }
                                 responder->send(pageReply(page));
                             });
    }
    void TearDown() override {
        // Subscriptions end before their container is disposed. The container is null when a test
        // never called start().
        subscriptions.clear();
        if (container) {
            container->dispose();
        }
        AppToast::setOverlayService(nullptr);
        AppToast::setTimeSource(nullptr);
    }

    // A failing page wins over an entry in the page map, and a page in neither gets a 500 with an
    // empty object.
    FakeHttpReply pageReply(int page) {
        if (failPages.count(page)) {
            return FakeHttpReply::json(500, QJsonObject{{"message", "down"}});
        }
        const auto found = pages.find(page);
        return found == pages.end() ? FakeHttpReply::json(500, QJsonObject{})
                                    : FakeHttpReply::json(200, found->second);
    }
    void release(int page) {
        // Erased first, so later requests for this page are answered at once. The reply is built
        // only at release, so changes made to the maps during the hold take effect.
        heldPages.erase(page);
        // The count check keeps held[page] from inserting an entry, and the QPointer turns null if
        // the responder has been destroyed.
        ASSERT_TRUE(spinUntil([&] { return held.count(page) && held[page]; }));
        held[page]->send(pageReply(page));
        held.erase(page);
    }

    // Virtual, so a derived fixture can supply other overrides; start() reads them once. The
    // permissions lambda captures the fixture, so it sees the set as it stands when it runs.
    virtual std::vector<ProviderOverride> overrides() {
        return {
            signatureRepositoryProvider.overrideWithValue(
                std::static_pointer_cast<SignatureRepository>(
                    std::make_shared<SignatureRemoteDatasource>(*h.service))),
            imageCacheProvider.overrideWithValue(std::static_pointer_cast<ImageCache>(pictures)),
            currentPermissionsProvider.overrideWith([this](Ref&) { return permissions; }),
        };
    }
    void start() {
        container = std::make_unique<ProviderContainer>(overrides(), &h.time);
        subscriptions.push_back(container->listen(signatureListProvider, [] {}));
    }
    SignatureListNotifier& list() { return container->read(signatureListProvider); }
    const AsyncValue<SignatureListState>& listState() { return list().state(); }
    bool listLoaded() { return !listState().isLoading() && listState().hasValue(); }
    // An empty result means either no value yet or no rows; listLoaded() tells them apart.
    QStringList shownIds() {
        return listState().hasValue() ? signatureIds(listState().value().signatures)
                                      : QStringList();
    }
    int pageRequests(int page) const {
        int count = 0;
        for (const FakeHttpRequest& request : h.backend.requestsTo("/signatures", "GET")) {
            count += request.query.queryItemValue("page").toInt() == page;
        }
        return count;
    }
    // Lets zero-delay work finish.
    static void settle() {
        // The condition never holds, so the spin runs to its limit instead of ending early.
        spinUntil([] { return false; }, 60);
    }

    TestDirs dirs;
    ApiHarness h;
    RecordingToasts toasts;
    std::shared_ptr<HeldImageCache> pictures = std::make_shared<HeldImageCache>();
    QSet<QString> permissions{QStringLiteral("view_signature")};
    std::unique_ptr<ProviderContainer> container;
    std::vector<ProviderSubscription> subscriptions;
    std::map<int, QJsonObject> pages{{1, signaturePage(signatureRows(1, 3), 1, 1)}};
    std::set<int> failPages;
    std::set<int> heldPages;
    std::map<int, QPointer<FakeHttpResponder>> held;
    QPointer<FakeHttpResponder> heldInit;
};
