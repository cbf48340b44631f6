/*
 * Sets up and drives a real chat page inside a shown window for the page tests. Set-up registers
 * the overrides, runs the base fixture, then points the process-wide toast and preference hooks at
 * this test's objects; tear-down undoes this in reverse. Tests open a page, move virtual time, and
 * read back the message state and the rows on screen.
 */
#include "chat_page_fixture.h"

#include "features/company/domain/company.h"
#include "features/company/presentation/current_company_providers.h"
#include "features/file_upload/domain/usecases/upload_file_use_case.h"
#include "features/file_upload/presentation/providers/file_upload_providers.h"
#include "shared/toast/app_toast.h"
#include "utils/shared_pref_utils.h"

#include <QCoreApplication>
#include <QVBoxLayout>

void ChatPageTest::SetUp() {
    Company company;
    company.id = QStringLiteral("co1");
    company.name = QStringLiteral("Acme");
    extraOverrides.push_back(currentCompanyProvider.overrideWithValue(std::optional(company)));
    // The composer watches its attachment queue; only tests that set an upload use it.
    extraOverrides.push_back(uploadFileUseCaseProvider.overrideWithValue(uploadUseCase));
    ChatStateTest::SetUp();
    // The page writes "active_chat_slug" where the notifications read it.
    SharedPrefUtils::setInstance(prefs);
    AppToast::setOverlayService(&toasts);
    AppToast::setTimeSource(&h.time);
    // The company's lists answer with nobody; rows come from the tests.
    h.backend.onJson("GET", "/conversation/list", 200,
                     QJsonObject{{"data", QJsonArray()}, {"current_page", 1}, {"last_page", 1}});
    window = std::make_unique<QWidget>();
    window->resize(1280, 800);
    // Constructing the layout with the window as parent installs it, so window->layout() is valid
    // from here on.
    new QVBoxLayout(window.get());
    window->layout()->setContentsMargins(0, 0, 0, 0);
    window->show();
}

void ChatPageTest::TearDown() {
    // The page is the window's child, so it must go first; a test that deletes it itself has to
    // null the pointer.
    delete page;
    page = nullptr;
    window.reset();
    drainEvents();
    AppToast::setOverlayService(nullptr);
    AppToast::setTimeSource(nullptr);
    SharedPrefUtils::setInstance(nullptr);
    ChatStateTest::TearDown();
}

Conversation ChatPageTest::conversation(const QString& slug, int unread, bool pending) {
    Conversation c;
    // The id is the same for every slug; only slug and name tell two conversations apart.
    c.id = QStringLiteral("c1");
    c.slug = slug;
    c.name = QStringLiteral("Team ") + slug;
    c.type = QStringLiteral("group");
    c.unreadCount = unread;
    c.participantCount = 3;
    c.participantStatus = pending ? ParticipantStatus::pending : ParticipantStatus::active;
    c.createdAt = QDateTime(QDate(2023, 5, 1), QTime(8, 0), Qt::UTC);
    c.updatedAt = c.createdAt;
    return c;
}

ChatDetailPage* ChatPageTest::openPage(const QString& slug, std::optional<Conversation> row) {
    ChatDetailPage::Args args;
    args.slug = slug;
    if (row) {
        // The default row is built for "team", so its slug is made to match the page's; its name
        // stays "Team team".
        row->slug = slug;
    }
    args.conversation = row;
    page = new ChatDetailPage(*container, std::move(args), window.get());
    window->layout()->addWidget(page);
    drainEvents();
    return page;
}

ChatDetailPage* ChatPageTest::openSettledPage(const QString& slug, const QJsonArray& rows) {
    seedCache(slug, rows);
    h.backend.onJson("GET", "/message/check", 200, chatCheckReply(false, 0));
    openPage(slug);
    if (!until([&] {
            drainEvents();
            // list() is null until the list is made, hence the test before its use.
            return list() && !state(slug).isLoading && !list()->itemPositions().isEmpty();
        })) {
        // ASSERT macros need a void function, so a throw ends the test here.
        throw std::runtime_error("the page did not settle");
    }
    return page;
}

MessageState ChatPageTest::state(const QString& slug) {
    return container->read(messageListProvider(slug)).state();
}

void ChatPageTest::advance(std::int64_t ms) {
    constexpr std::int64_t step = 50;
    for (std::int64_t done = 0; done < ms; done += step) {
        // The last step is cut to fit: 120 ms runs as 50, 50 and 20.
        h.time.advance(std::min(step, ms - done));
        QCoreApplication::processEvents();
    }
    drainEvents();
}

int ChatPageTest::topVisibleIndex() const {
    int top = -1;
    for (const ItemPosition& p : list()->itemPositions()) {
        // Edges are fractions of the viewport, so a partly shown row counts. Index 0 is the
        // newest, at the bottom, which makes the largest index the top; -1 means none is visible.
        if (p.itemLeadingEdge < 1 && p.itemTrailingEdge > 0) {
            top = std::max(top, p.index);
        }
    }
    return top;
}
