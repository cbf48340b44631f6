/*
 * Builds the server answers and the two fixtures that the report page tests share. The free
 * functions make JSON rows and pages for the fake backend. ReportPageTest adds a live socket
 * channel to the chat-state fixture, and ReportPageWidgetTest puts a real page in a window on top
 * of it. The widget fixture's SetUp adds its provider overrides before the base SetUp and installs
 * the static helpers after it; TearDown takes things down from the page outwards. Tests then open
 * a page, move virtual time with `advance`, and look widgets up by object name.
 */
#include "report_page_fixture.h"

#include "common_widget/permission/current_permissions_provider.h"
#include "core/socket/socket_channels.h"
#include "features/company/domain/company.h"
#include "features/company/presentation/current_company_providers.h"
#include "features/conversation/presentation/chat/pages/chat_page_message_row.h"
#include "features/conversation/presentation/report/pages/report_detail_page.h"
#include "features/conversation/presentation/widgets/bubble/chat_report_message_bubble.h"
#include "features/file_upload/presentation/providers/file_upload_providers.h"
#include "shared/toast/app_toast.h"
#include "utils/shared_pref_utils.h"

#include <QCoreApplication>
#include <QVBoxLayout>

// The name follows from the id: "u1" becomes "Aye", other ids "Ko Ko". Both times are equal, so a
// comment made here does not count as edited.
QJsonObject reportComment(const QString& id, const QString& content, const QString& user,
                          const QJsonArray& reacts) {
    return QJsonObject{{"id", id},
                       {"user_id", user},
                       {"user_name", user == QLatin1String("u1") ? "Aye" : "Ko Ko"},
                       {"content", content},
                       {"reacts", reacts},
                       {"created_at", "2023-05-01T09:00:00Z"},
                       {"updated_at", "2023-05-01T09:00:00Z"}};
}

QJsonObject reportDraft(const QString& id, const QString& message, const QString& scheduledAt) {
    QJsonObject draft{{"id", id},
                      {"conversation_slug", "weekly"},
                      {"message", message},
                      {"created_at", "2023-05-01T09:00:00Z"}};
    // A plain draft has no "scheduled_at" key at all, rather than an empty one.
    if (!scheduledAt.isEmpty()) {
        draft.insert("scheduled_at", scheduledAt);
    }
    return draft;
}

QJsonObject reportDraftPage(const QJsonArray& drafts, int currentPage, int lastPage,
                            std::optional<bool> hasNext) {
    QJsonObject meta{{"current_page", currentPage}, {"per_page", 30}};
    // The server names either the last page or a next link.
    if (!hasNext) {
        meta.insert("last_page", lastPage);
    }
    QJsonObject page{{"data", drafts}, {"meta", meta}};
    // False still sends the "links" object, with a null "next", so the end of the list is stated
    // and not merely left out.
    if (hasNext) {
        page.insert("links", QJsonObject{{"next", *hasNext ? QJsonValue("next-page")
                                                           : QJsonValue(QJsonValue::Null)}});
    }
    return page;
}

MessageNotifier& ReportPageTest::openLive(const QString& slug) {
    connectSocket();
    MessageNotifier& notifier = openSettled(slug, QJsonArray{chatRow("m1", 1)});
    // The lambda captures nothing and takes what it needs as parameters, because a coroutine keeps
    // its parameters in its own frame, while captures would die with the temporary lambda at the
    // end of this statement. The inner task's bool is dropped.
    QCoro::Task<void> subscribing = [](MessageNotifier& n,
                                       std::shared_ptr<ReverbService> reverb) -> QCoro::Task<void> {
        QCoro::Task<bool> inner = n.subscribeToChannel(reverb);
        co_await inner;
    }(notifier, h.service);
    finish(std::move(subscribing));
    const QString channel = SocketChannels::presenceChat(slug);
    // EXPECT, not ASSERT: a fatal assertion needs a function returning void, and this one returns
    // a reference.
    EXPECT_TRUE(until([&] { return h.backend.pusher().isSubscribed(channel); }));
    return notifier;
}

void ReportPageTest::pushOn(const QString& slug, const QString& event, const QJsonValue& data) {
    h.backend.pushEvent(SocketChannels::presenceChat(slug), event, data);
}

// ---- the page ----

void ReportPageWidgetTest::SetUp() {
    Company company;
    company.id = QStringLiteral("co1");
    company.name = QStringLiteral("Acme");
    Role companyRole;
    companyRole.id = QStringLiteral("r-") + role;
    companyRole.systemType = role;
    company.role = companyRole;
    // These overrides join the list before the base SetUp runs.
    extraOverrides.push_back(currentCompanyProvider.overrideWithValue(std::optional(company)));
    // The capture copies `permissions` at this moment, so changing the member after SetUp does not
    // reach the provider.
    extraOverrides.push_back(
        currentPermissionsProvider.overrideWith([granted = permissions](Ref&) { return granted; }));
    extraOverrides.push_back(uploadFileUseCaseProvider.overrideWithValue(nullptr));
    ReportPageTest::SetUp();
    // The three setters take pointers to objects this fixture holds, and the pointers are static
    // state that outlives a test; TearDown resets each to null.
    SharedPrefUtils::setInstance(prefs);
    AppToast::setOverlayService(&toasts);
    AppToast::setTimeSource(&h.time);
    h.backend.onJson("GET", "/conversation/list", 200,
                     QJsonObject{{"data", QJsonArray()}, {"current_page", 1}, {"last_page", 1}});
    window = std::make_unique<QWidget>();
    window->resize(1280, 800);
    // A layout built with a widget as its parent installs itself there and belongs to it, so the
    // pointer need not be kept.
    new QVBoxLayout(window.get());
    window->layout()->setContentsMargins(0, 0, 0, 0);
    window->show();
}

void ReportPageWidgetTest::TearDown() {
    // The page is a child of the window, so it goes first: its destructor takes it out of the
    // window's children, and the window then does not delete it again. With no page opened this
    // deletes null, which does nothing. The base TearDown comes last, so the page goes before the
    // base state it was built on.
    delete page;
    page = nullptr;
    window.reset();
    drainEvents();
    AppToast::setOverlayService(nullptr);
    AppToast::setTimeSource(nullptr);
    SharedPrefUtils::setInstance(nullptr);
    ReportPageTest::TearDown();
}

Conversation ReportPageWidgetTest::reportConversation(const QString& slug, bool participant) {
    Conversation c;
    c.id = QStringLiteral("c-") + slug;
    c.slug = slug;
    c.name = QStringLiteral("Daily ") + slug;
    c.type = QStringLiteral("report");
    // The reporter is "u2", someone other than the signed-in "u1".
    c.reporterId = QStringLiteral("u2");
    c.isChatRoleParticipant = participant;
    c.participantStatus = ParticipantStatus::active;
    c.createdAt = QDateTime(QDate(2023, 5, 1), QTime(8, 0), Qt::UTC);
    c.updatedAt = c.createdAt;
    return c;
}

ReportDetailPage* ReportPageWidgetTest::openPage(const QString& slug, bool participant) {
    page = new ReportDetailPage(*container, slug, participant,
                                reportConversation(slug, participant), window.get());
    window->layout()->addWidget(page);
    drainEvents();
    return page;
}

ReportDetailPage* ReportPageWidgetTest::openSettledPage(const QString& slug, const QJsonArray& rows,
                                                        bool participant) {
    // The cache and the check's answer are in place before the page is built, so its first load
    // finds both.
    seedCache(slug, rows);
    h.backend.onJson("GET", "/message/check", 200, chatCheckReply(false, 0));
    openPage(slug, participant);
    // `list()` is tested first because it can be null; item positions that are not empty show that
    // rows have been laid out, not just loaded.
    if (!until([&] {
            drainEvents();
            return list() && !state(slug).isLoading && !list()->itemPositions().isEmpty();
        })) {
        // Throwing ends the test here, which a fatal assertion cannot do in a function that
        // returns a value.
        throw std::runtime_error("the page did not settle");
    }
    return page;
}

MessageState ReportPageWidgetTest::state(const QString& slug) {
    return container->read(messageListProvider(slug)).state();
}

void ReportPageWidgetTest::advance(std::int64_t ms) {
    constexpr std::int64_t step = 50;
    // Time moves in steps of at most 50 ms with events handled between them, so work started by
    // one step can go on in the next: 120 ms runs as 50, 50 and 20. Zero only drains events.
    for (std::int64_t done = 0; done < ms; done += step) {
        h.time.advance(std::min(step, ms - done));
        QCoreApplication::processEvents();
    }
    drainEvents();
}

PositionedList* ReportPageWidgetTest::list() const {
    return page ? page->reportList() : nullptr;
}

// Rows carry the message id as their object name. A page must be open, and the static cast relies
// on its rows holding report bubbles.
ChatReportMessageBubble* ReportPageWidgetTest::bubbleOf(const QString& messageId) const {
    auto* row = page->findChild<ChatPageMessageRow*>(messageId);
    return row ? static_cast<ChatReportMessageBubble*>(row->bubble()) : nullptr;
}

QWidget* ReportPageWidgetTest::shown(const QString& objectName) const {
    for (QWidget* w : page->findChildren<QWidget*>(objectName)) {
        // Several widgets may share a name, so hidden ones are passed over. Visibility is judged
        // relative to the page, whatever the state of the window around it.
        if (w->isVisibleTo(page)) {
            return w;
        }
    }
    return nullptr;
}
