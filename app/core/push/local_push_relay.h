#pragma once

#include <QJsonObject>
#include <QPointer>

#include <functional>

class BinaryMessenger;

// Hands what the session's realtime connection tells the user to the host's local push
// client ("com.velmora.local_push"), which delivers it back as a push: the same duplicate
// filter, model and desktop notification as any push. Only while the window is not the
// active one; while it is, the window shows the news itself (lists, pop-up cards, the ring
// card). A call's end ("call_ended") goes in every state: it only withdraws.
class LocalPushRelay {
public:
    static constexpr char logName[] = "LocalPushRelay";

    // Sends one payload unless the window is active and it is no call's end. Whether the
    // host took it is not awaited; a host without the channel only costs a log line.
    static void forward(const QJsonObject& payload);

    // Null: the app's messenger at the time of each call.
    static void setMessenger(BinaryMessenger* messenger);
    // Empty: the application is active (QGuiApplication's state).
    static void setWindowActiveSource(std::function<bool()> isActive);
};
