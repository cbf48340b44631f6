#pragma once

#include "conversation_providers_fixture.h"
#include "fake_http_responder.h"
#include "recording_toasts.h"

#include "features/auth/presentation/session_notifier.h"
#include "features/member/presentation/profile_card_providers.h"

#include <QJsonObject>
#include <QPointer>

#include <functional>
#include <optional>

// The quick view's providers over the fake backend: the signed-in user "u1" in company
// "co1" with the system role `ownRole`, the company settings served with `chattingPolicy`
// (absent: no such setting), profile cards served from `cards` by user id, "u1" an internal
// active member of "team", recorded toasts, and personal chats answered with `chatReply`
// (held until releaseChats() while `holdChats` is set).
class ProfileTest : public ConversationProvidersTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Replaces the signed-in user's role in the current company (none: no role).
    void setOwnRole(std::optional<QString> role);
    // Replaces the whole session.
    void replaceSession(SessionState state);
    // Waits until the company settings have an answer.
    bool settingsLoaded();

    std::optional<QString> chattingPolicy;
    QHash<QString, QJsonValue> cards;
    RecordingToasts toasts;
    void releaseChats();

    QJsonObject chatReply;
    int chatStatus = 200;
    bool holdChats = false;
    QList<QPointer<FakeHttpResponder>> heldChats;
};
