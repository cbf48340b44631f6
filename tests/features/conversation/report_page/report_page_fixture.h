#pragma once

#include "chat_state_fixture.h"
#include "features/conversation/domain/entities/conversation.h"
#include "recording_toasts.h"

#include <QSet>
#include <QWidget>

#include <memory>

#include <QJsonArray>
#include <QJsonObject>
#include <QString>

// A comment row as the server sends it, by `user` ("u1" is the signed-in user).
QJsonObject reportComment(const QString& id, const QString& content,
                          const QString& user = QStringLiteral("u2"),
                          const QJsonArray& reacts = {});
// A pending draft row; `scheduledAt` empty for a plain draft.
QJsonObject reportDraft(const QString& id, const QString& message, const QString& scheduledAt = {});
// A GET /message-drafts page: with `hasNext` a next link and no last page, else the page
// numbers alone.
QJsonObject reportDraftPage(const QJsonArray& drafts, int currentPage, int lastPage,
                            std::optional<bool> hasNext = std::nullopt);

// The report page's state over the chat-state fixture: real repositories, a database file,
// the fake backend on loopback with its socket, virtual time, the signed-in user "u1".
class ReportPageTest : public ChatStateTest {
protected:
    // Connects the socket and opens `slug` with one cached report, its presence channel
    // subscribed by its message state as the page does.
    MessageNotifier& openLive(const QString& slug);
    void pushOn(const QString& slug, const QString& event, const QJsonValue& data);
};

class PositionedList;
class ReportDetailPage;
class ChatReportMessageBubble;

// ReportDetailPage in a 1280 × 800 offscreen window over ReportPageTest, in the company
// "co1" whose role for the user has `role` as its system type and the draft permissions.
class ReportPageWidgetTest : public ReportPageTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // The company role and the user's permissions; set before SetUp runs (in a subclass).
    QString role = QStringLiteral("staff");
    QSet<QString> permissions{QStringLiteral("view_message_draft"),
                              QStringLiteral("create_message_draft"),
                              QStringLiteral("edit_message_draft")};

    static Conversation reportConversation(const QString& slug, bool participant = true);
    ReportDetailPage* openPage(const QString& slug, bool participant = true);
    // Opens with `rows` cached and the check answering that nothing is new; waits until the
    // list shows rows.
    ReportDetailPage* openSettledPage(const QString& slug, const QJsonArray& rows,
                                      bool participant = true);
    MessageState state(const QString& slug);
    void advance(std::int64_t ms);
    PositionedList* list() const;
    // The bubble of a report on screen, null when it is not built.
    ChatReportMessageBubble* bubbleOf(const QString& messageId) const;
    // A named widget of the page that is shown.
    QWidget* shown(const QString& objectName) const;

    RecordingToasts toasts;
    std::unique_ptr<QWidget> window;
    ReportDetailPage* page = nullptr;
};
