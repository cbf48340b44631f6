/*
 * Puts a real transfer view on top of the scripted call state, so a test acts on widgets and then
 * checks the panel state and the HTTP requests. The constructor prepares the session, the stubs
 * and the widget tree; pickRecipient() then brings a call to the point where a transfer is being
 * picked. A test stubs the reply with transferReplies() or transferAccepted() before it confirms,
 * runs settle(), and counts what was sent with transferRequests().
 */
#pragma once

#include "call_state_harness.h"

#include "features/auth/presentation/session_providers.h"
#include "features/call/presentation/phone_panel_notifier.h"
#include "features/call/presentation/widgets/call_transfer_view.h"
#include "features/member/presentation/member_providers.h"
#include "framework/navigation/navigator.h"
#include "l10n/app_locale.h"
#include "l10n/app_localizations_scope.h"

#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <memory>

// The roster as a script: the current list, served at once.
class ScriptedTransferRoster final : public CompanySelectMembersNotifier {
public:
    explicit ScriptedTransferRoster(std::shared_ptr<QList<CompanyMember>> members)
        : members_(std::move(members)) {}

protected:
    QCoro::Task<QList<CompanyMember>> build(Ref&) override {
        // Copies the list at build time: a later edit to the shared roster leaves this result
        // alone and shows up when build() runs again.
        const QList<CompanyMember> members = *members_;
        co_return members;
    }

private:
    std::shared_ptr<QList<CompanyMember>> members_;
};

inline CompanyMember transferMember(const QString& id, const QString& name,
                                    std::optional<QString> phone = std::nullopt) {
    CompanyMember m;
    m.id = id;
    m.name = name;
    m.phone = std::move(phone);
    m.active = true;
    return m;
}

// "u-me" signed in to a company with a PBX, a scripted roster, a desktop-sized window with a
// navigator whose home page holds the transfer view.
struct TransferUiHarness : CallStateHarness {
    // The factory lambda captures `this` before `roster` is initialised, which works because it
    // reads the member when the provider is built, not here.
    TransferUiHarness()
        : CallStateHarness({companySelectMembersProvider.overrideWith(
              [this] { return std::make_unique<ScriptedTransferRoster>(roster); })}) {
        SessionNotifier& session = container.read(sessionProvider);
        User user;
        user.id = QStringLiteral("u-me");
        session.updateUser(user);
        session.updateCurrentCompany(CallHarness::company("c1", true));
        // The callback is empty because the subscription itself matters: the panel has a listener
        // from before the view is built until after the host is gone.
        keep = container.listen(phonePanelProvider, [] {});
        api.backend.onJson("GET", "/calls/presences", 200, QJsonObject{{"data", QJsonArray{}}});
        Navigator::setAnimationsEnabled(false);
        host->resize(1280, 800);
        scope = new AppLocalizationsScope(host.get());
        navigator = new Navigator(host.get());
        navigator->resize(1280, 800);
        auto* page = new QWidget;
        auto* column = new QVBoxLayout(page);
        column->setContentsMargins(0, 0, 0, 0);
        view = new CallTransferView(container);
        view->setFixedSize(460, 760);
        column->addWidget(view, 0, Qt::AlignLeft | Qt::AlignTop);
        navigator->setHome(page);
        host->show();
    }
    ~TransferUiHarness() {
        // The widgets go first, while the container and the backend of the base class still exist;
        // settle() then runs the deletions they deferred. `scope`, `navigator` and `view` dangle
        // from here on.
        host.reset();
        settle();
    }

    PhonePanelNotifier& panel() { return container.read(phonePanelProvider); }
    const std::optional<CallTransfer>& transfer() { return panel().state().transfer; }

    void settle() {
        // One event may post another, so a single pass is not enough. Deferred deletions are sent
        // explicitly because processEvents() alone can leave them queued.
        for (int i = 0; i < 5; ++i) {
            QCoreApplication::processEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            api.time.advance(0);
        }
    }

    // A connected incoming call "s1" (PBX call "srv-3") with a transfer being picked.
    void pickRecipient(const QString& caller = QStringLiteral("Caller")) {
        registered();
        ring("s1", "srv-3", false, caller);
        runTask(notifier().answer());
        phone->emitEvent(SipCallConnected{"s1"});
        phone->take();
        panel().startTransfer();
        settle();
    }

    void transferReplies(int status, const QJsonObject& body) {
        // The path holds the server call id that pickRecipient() rings with; a call with another
        // id would miss this stub.
        api.backend.onJson("POST", "/calls/srv-3/transfer", status, body);
    }
    void transferAccepted() {
        transferReplies(200, QJsonObject{{"data", QJsonObject{{"transfer_id", "t-1"}}}});
    }
    qsizetype transferRequests() const {
        return api.backend.requestsTo("/calls/srv-3/transfer", "POST").size();
    }

    // Null when the current step of the view is of another type, so a test can also check which
    // step is showing.
    template <class W> W* shown() { return qobject_cast<W*>(view->current()); }

    // Covers two special rows: the signed-in user's own id, and "u-2", who has no phone number.
    std::shared_ptr<QList<CompanyMember>> roster =
        std::make_shared<QList<CompanyMember>>(QList<CompanyMember>{
            transferMember("u-1", "Kyaw Kyaw", "0912345678"),
            transferMember("u-me", "Me Myself", "09333"), transferMember("u-2", "Aung Ko"),
            transferMember("u-3", "Zaw", "09111999")});
    ProviderSubscription keep;
    std::unique_ptr<QWidget> host = std::make_unique<QWidget>();
    AppLocalizationsScope* scope = nullptr;
    Navigator* navigator = nullptr;
    CallTransferView* view = nullptr;
};
