#pragma once

#include "chat_state_fixture.h"
#include "common_widget/positioned_list/positioned_list.h"
#include "features/conversation/domain/entities/conversation.h"
#include "features/conversation/presentation/chat/pages/chat_detail_page.h"
#include "recording_toasts.h"

#include <QWidget>

#include <memory>

class UploadFileUseCase;

// ChatDetailPage in a 1280 × 800 offscreen window over the chat-state fixture: real
// repositories and database file, the fake backend on loopback, virtual time, the signed-in
// user "u1" of the company "co1".
class ChatPageTest : public ChatStateTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // A conversation row of the company's chat list.
    static Conversation conversation(const QString& slug, int unread = 0, bool pending = false);
    ChatDetailPage*
    openPage(const QString& slug,
             std::optional<Conversation> row = conversation(QStringLiteral("team")));
    // Opens with `rows` cached and the check answering that nothing is new; waits until the
    // list shows rows.
    ChatDetailPage* openSettledPage(const QString& slug, const QJsonArray& rows);
    MessageState state(const QString& slug);
    // Steps virtual time, letting queued calls and layouts run between the steps.
    void advance(std::int64_t ms);
    PositionedList* list() const { return page->messageList(); }
    // The highest visible display index (the top row on screen).
    int topVisibleIndex() const;

    RecordingToasts toasts;
    // Set before SetUp to take the composer's uploads; none uploads nothing.
    std::shared_ptr<UploadFileUseCase> uploadUseCase;
    std::unique_ptr<QWidget> window;
    ChatDetailPage* page = nullptr;
};
