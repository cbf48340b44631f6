#pragma once

#include <QCoroTask>
#include <QList>
#include <QPointer>

#include <functional>

class QObject;

// The application's exit request: closing the main window or quitting. Screens that hold
// work only in memory join with their lifetime and are asked, in the order they joined,
// before the program ends; the first that answers false cancels the exit. The host asks
// through `request` (the seam the app root hands it), so it keeps no logic of its own.
class AppExitRequests {
public:
    using Handler = std::function<QCoro::Task<bool>()>;

    // Until `owner` is destroyed or leaves. A second join of the same owner replaces its
    // handler.
    static void join(QObject* owner, Handler handler);
    static void leave(QObject* owner);
    static int joinedCount();

    // True when the exit may go ahead at once: nobody joined, or every one answered true
    // without waiting. Otherwise false, and `proceed` runs once every one of them answered
    // true; a request made while one is being asked is refused without asking again.
    static bool request(std::function<void()> proceed);
    // The same question, awaited: true when the exit may go ahead.
    static QCoro::Task<bool> ask();
    static bool isAsking();
};
