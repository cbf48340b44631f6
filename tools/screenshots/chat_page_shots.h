#pragma once

#include <QJsonArray>
#include <QString>

#include <functional>

class ChatDetailPage;
class MyApp;
class ProviderContainer;
class QWidget;
class StillBackend;

// The still backend's conversations and messages of the sample company: a team chat that
// shows every kind of bubble, and a confidential board chat. `url` is the backend's own
// address, which the image attachment points at.
void serveChatData(StillBackend& backend, const QString& url);

// The team chat's messages as the server sends them, oldest first (ids "m1".."m8").
QJsonArray sampleTeamMessages();

// Writes the cached messages and the failed send of the sample conversations into the
// signed-in user's database, as an earlier session would have left them.
bool seedChatCache(ProviderContainer& container);

// The sample conversations' slugs: the team chat and the confidential board chat.
QString sampleTeamSlug();
QString sampleBoardSlug();

// Opens the chat section on the sample conversation `slug` and waits for its rows, so the
// sheets and dialogs shot over it show a conversation behind them; none when it does not
// open.
ChatDetailPage* openSampleConversation(QWidget& window, ProviderContainer& container,
                                       const QString& slug);

// The real chat section with its conversation open, light and dark, English and Myanmar,
// and its states (hover menu, reactors, delete confirmation, selection, confidential).
bool saveChatPageShots(QWidget& window, MyApp& app, ProviderContainer& container,
                       const std::function<bool(QWidget&, const QString&)>& save);
