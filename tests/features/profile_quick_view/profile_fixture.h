#pragma once

#include "conversation_providers_fixture.h"
#include "recording_toasts.h"

#include "features/member/presentation/profile_card_providers.h"

#include <QJsonObject>

#include <functional>
#include <optional>

// Starts personal chats as a test says: answers from `answer`, or holds the call until
// release() when `hold` is set.
class ScriptedChatStarter : public MemberChatStarter {
public:
    QCoro::Task<Result<QString>> startMemberChat(QString companyId, QString memberId) override;
    void release();

    QStringList calls;
    Result<QString> answer = Failure{QStringLiteral("failed_to_start_the_chat")};
    bool hold = false;

private:
    std::function<void()> resume_;
};

// The quick view's providers over the fake backend: the signed-in user "u1" in company
// "co1" with the system role `ownRole`, the company settings served with `chattingPolicy`
// (absent: no such setting), profile cards served from `cards` by user id, recorded toasts
// and the scripted chat starter.
class ProfileTest : public ConversationProvidersTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Replaces the signed-in user's role in the current company (none: no role).
    void setOwnRole(std::optional<QString> role);
    // Waits until the company settings have an answer.
    bool settingsLoaded();

    std::optional<QString> chattingPolicy;
    QHash<QString, QJsonValue> cards;
    RecordingToasts toasts;
    std::shared_ptr<ScriptedChatStarter> starter = std::make_shared<ScriptedChatStarter>();
};
