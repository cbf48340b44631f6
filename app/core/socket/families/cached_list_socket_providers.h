#pragma once

#include "core/socket/families/socket_family.h"
#include "framework/state/notifier_provider.h"
#include "framework/state/provider.h"

#include <QJsonValue>
#include <QString>

#include <memory>

class ProviderContainer;
class SocketCheckPort;
class SocketCheckResultNotifier;

// The families of the cached lists (notes, meeting minutes, members, core memories):
// each receives its list's check replies on the user's channel and posts them to the
// list's check-result provider; notes, meeting minutes and members also recheck their
// list after a socket reconnect.
struct CachedListFamilySpec {
    FamilyLog log;
    QString replyEvent;
    // Log lines, without the family's tag.
    QString echoLine;
    QString resultPrefix;
    QString malformedLine;
    const NotifierProvider<SocketCheckResultNotifier>* results = nullptr;
    // The list rechecked after a reconnect; none for core memories.
    const Provider<std::shared_ptr<SocketCheckPort>>* recheckPort = nullptr;
    // Core memories also refetch the forced-read queue on NewCompanyMemory.
    bool bindsNewCompanyMemory = false;
};

const CachedListFamilySpec& noteFamilySpec();
const CachedListFamilySpec& meetingMinuteFamilySpec();
const CachedListFamilySpec& memberFamilySpec();
const CachedListFamilySpec& coreMemoryFamilySpec();

// The handlers of one cached-list family for one start of it.
class CachedListSocketHandlers : public std::enable_shared_from_this<CachedListSocketHandlers> {
public:
    CachedListSocketHandlers(ProviderContainer& container, const CachedListFamilySpec& spec);

    ReverbHandlerMap handlerMap();

    void onCheckResult(const QJsonValue& payload);
    // Core memories only: refetches the queue of announcements to read.
    void onNewCompanyMemory(const QJsonValue& payload);
    void onReconnect();

private:
    ProviderContainer& container_;
    const CachedListFamilySpec& spec_;
};

// Keyed by the signed-in user's id. The main layout activates the note, meeting-minute and
// member families; the forced-announcement observer the core-memory one.
extern const UserChannelSocketFamily noteSocketProvider;
extern const UserChannelSocketFamily meetingMinuteSocketProvider;
extern const UserChannelSocketFamily memberSocketProvider;
extern const UserChannelSocketFamily coreMemorySocketProvider;
