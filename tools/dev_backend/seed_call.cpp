/*
 * Registers the call routes on a FakeBackend and ties them to a SIP peer and a call recorder, both
 * found again as named children of that backend. seedCall builds one DevCallWorld, shared by the
 * handlers and the recorder's slot, and creates the recorder that startDevCallRecords later
 * starts. The registrar's URL is kept as a property of the backend, so setDevCallSipWsUrl has to
 * run before startDevCallPeer and startDevCallRecords, which return at once without it. Originate
 * and debug requests ring through the peer; a finished call comes back from the recorder,
 * devRecordCall turns it into rows, and the history routes filter and page them.
 */
#include "dev_accounts.h"

#include "dev_call_records.h"
#include "dev_console.h"
#include "dev_files.h"
#include "dev_sip_peer.h"
#include "dev_world.h"

#include "call_media.h"
#include "fake_backend.h"

#include <QDataStream>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QSet>
#include <QTimer>
#include <QUrlQuery>
#include <QtMath>

// The call REST of the seeded world. Shwe Pyi (the company with the PBX) has a roster of
// about thirty call members: most with a PBX line, a few without, one on do-not-disturb.
// Every seeded user gets an extension and a development SIP password for the registrar of
// --sip-ws-url (scripts/run.sh starts one); Aye Chan's line is registered there by the
// backend's own peer, which answers, rings the caller's line and hangs up. One more line,
// the desk phone's (2001), is left to a SIP phone outside the program. Calls between the
// registrar's lines are recorded as a PBX records them and served in the history of the users
// whose lines took part, newest first and before the seeded calls.
namespace {

// Dynamic property names on the backend. An unset property reads as an empty string, which the
// code takes as "no registrar" for the URL and as the ringing mode for the originate mode.
constexpr char kDevCallSipWsUrlProperty[] = "devCallSipWsUrl";
constexpr char kDevCallOriginateModeProperty[] = "devCallOriginateMode";
// Object names under which findChild looks up the peer and the recorder; they must be the names
// given with setObjectName, or the lookup yields null and the line counts as not started.
constexpr char kDevCallPeerObject[] = "devCallPeer";
constexpr char kDevCallRecorderObject[] = "devCallRecorder";
// Recorded calls are numbered above the seeded ones.
constexpr int kDevFirstRecordedCall = 10001;
// The colleague whose line the peer registers.
const QString kDevCallPeerId = QStringLiteral("300");
const QString kDevCallPeerName = QStringLiteral("Aye Chan");
// The PBX rings the caller's own leg about this long after it answered the originate.
constexpr int kDevCallOwnLegDelayMs = 1000;
// Used both as the route that serves the audio and as the tail of file_url in the call details, so
// the two cannot drift apart.
constexpr char kDevCallRecordingPath[] = "/dev-files/call-recordings/dev-recording-1.wav";

struct DevCallPeer {
    QString id;
    QString name;
};

// Members of the seeded Shwe Pyi roster (seed_member's generated staff) who take calls.
QList<DevCallPeer> devCallPeers() {
    // Order and length matter: devCallHistory picks a peer by index modulo the size, so adding or
    // moving an entry changes the peer of many seeded rows. devLineHolder also takes names from
    // here for lines that no account holds.
    return {{"300", "Aye Chan"}, {"302", "Bo Bo Han"}, {"304", "Chit Su"},   {"306", "Daw Mya"},
            {"308", "Ei Mon"},   {"310", "Hein Htet"}, {"312", "Htet Aung"}, {"2", "Su Myat Noe"}};
}

// A recorded call as one user's history shows it.
struct DevRecordedCall {
    // Owner of the row. A call between two users who sign in is stored twice, once for each, with
    // the direction and peer seen from that side.
    QString userId;
    QJsonObject row;
};

// Who really called whom, kept from the originate request until the call's record arrives and
// devRecordCall takes it out.
struct DevOriginatedCall {
    QString userId;
    QString calleeId;
};

// The changing state behind the routes. seedCall creates a single instance and every lambda that
// needs it holds a shared_ptr, so it lives as long as the last of them.
struct DevCallWorld {
    // Shared by /calls/originate and the debug incoming call, so an id such as dev-call-3 names
    // one call whichever route made it. This matters because originated, signalled and ringsDue
    // are all keyed by it.
    int nextCall = 1;
    int nextTransfer = 1;
    // Transfers begun but neither completed nor cancelled; either step removes the id.
    QSet<QString> transfers;
    // Companies whose calls may be recorded.
    QSet<QString> recordingCompanies{QStringLiteral("1")};
    // The seeded rows, built once in seedCall, so their ids and start times stay the same between
    // requests. Only user 1 sees them.
    QJsonArray history;
    // Calls recorded by the registrar, newest first.
    QList<DevRecordedCall> recorded;
    // Counts rows, not calls: a call that lands in two histories uses two numbers.
    int nextRecord = kDevFirstRecordedCall;
    // Originated calls by their server call id: the PBX rings the caller's own leg from the
    // callee's line, yet the call is the caller's.
    QHash<QString, DevOriginatedCall> originated;
    // Incoming calls announced on a user's channel, by call id: the user.
    QHash<QString, QString> signalled;
    // Set once the peer's callEnded is connected. Without it each debug incoming call would add
    // another connection.
    bool endsWatched = false;
    // Originated calls whose own leg has not rung yet.
    QSet<QString> ringsDue;
};

// A line of the call presences: the roster ids 300-329 and the seeded users; anything else
// has no PBX line.
QJsonObject devCallPresence(const QString& userId) {
    // A text that is not a number gives n = 0, which would pass n < 10; isNumber keeps it out of
    // the roster.
    bool isNumber = false;
    const int n = userId.toInt(&isNumber);
    const bool inRoster = isNumber && ((n >= 300 && n < 330) || n < 10);
    // Ids ending in 7 (7, 307, 317, 327) have no account and so are never connected. 315 has an
    // account but shows as not connected, which gives clients both cases.
    const bool hasAccount = inRoster && n % 10 != 7;
    // The state depends on the id alone: 302 talks, 308 rings, and ids ending in 9, such as 319,
    // are unavailable. It is filled in even for an id without an account, so has_account has to be
    // read first.
    QString line = QStringLiteral("available");
    if (n == 302) {
        line = QStringLiteral("talking");
    } else if (n == 308) {
        line = QStringLiteral("ringing");
    } else if (n % 10 == 9) {
        line = QStringLiteral("unavailable");
    }
    return {{"user_id", userId},
            {"has_account", hasAccount},
            {"connected", hasAccount && n != 315},
            {"do_not_disturb", n == 306},
            {"line_state", line}};
}

// About 65 calls of the first user over several peers: all three directions, some rows
// without start, duration or peer, and one outside number.
QJsonArray devCallHistory() {
    const QList<DevCallPeer> peers = devCallPeers();
    const QDateTime latest = QDateTime::currentDateTimeUtc().addSecs(-600);
    QJsonArray rows;
    // Worked example, i = 3: id 8997, kind 0 (inbound, answered), started 15 hours before latest,
    // duration 20 + 111 = 131, peer peers[3] (306, Daw Mya) and peer_number 10306. Ids fall as
    // calls get older, so the array is already newest first.
    for (int i = 0; i < 65; ++i) {
        QJsonObject row{{"id", 9000 - i}};
        // 0 is inbound and answered, 1 inbound and unanswered, 2 outbound and unanswered.
        const int kind = i % 3;
        row.insert("direction", kind == 2 ? QStringLiteral("outbound") : QStringLiteral("inbound"));
        row.insert("answered", kind == 0);
        // The gaps come from remainders by different primes, so they fall on different rows: start
        // is absent at i = 5, 18, 31, 44 and 57. The key is left out, not set to null.
        if (i % 13 != 5) {
            row.insert("start", latest.addSecs(-i * 5 * 3600).toString(Qt::ISODate));
        }
        // Kind 1 never has a duration; of the others, rows such as i = 15 lack it too. Kind 2
        // keeps one although it is marked unanswered.
        if (kind != 1 && i % 11 != 4) {
            row.insert("duration", 20 + (i * 37) % 900);
        }
        // i = 8, 25, 42 and 59 carry an outside number without a peer object; i = 9, 28 and 47
        // carry neither peer nor number. A reader of these rows must cope with both.
        if (i % 17 == 8) {
            row.insert("peer_number", QStringLiteral("09420001234"));
        } else if (i % 19 != 9) {
            const DevCallPeer& peer = peers[i % peers.size()];
            row.insert("peer", QJsonObject{{"id", peer.id}, {"name", peer.name}});
            row.insert("peer_number", QStringLiteral("10") + peer.id);
        }
        rows.append(row);
    }
    return rows;
}

// Two seconds of 16-bit mono samples, 16000 in all, computed anew at each call.
QByteArray devCallRecordingWav() {
    constexpr int rate = 8000;
    QByteArray samples;
    QDataStream out(&samples, QIODevice::WriteOnly);
    // QDataStream writes big-endian by default, while PCM samples in a WAV file are little-endian;
    // without this line the tones would turn into noise.
    out.setByteOrder(QDataStream::LittleEndian);
    for (int i = 0; i < rate * 2; ++i) {
        // Two tones, so a player that starts it is heard.
        const int hertz = i < rate ? 440 : 660;
        // 6000 is well below the 32767 limit of qint16, so the cast cannot overflow. Both tones
        // complete whole cycles in a second, so the change at i = 8000 falls on a zero crossing
        // and does not click.
        out << static_cast<qint16>(6000 * qSin(2 * M_PI * hertz * i / rate));
    }
    return devMonoWav(samples, rate);
}

// Wraps a payload in the "data" envelope; with no argument the reply is an empty object under
// "data".
QJsonObject devCallOk(const QJsonObject& data = {}) {
    return {{"data", data}};
}

// Null until startDevCallPeer has created the peer. Handlers look it up on each request instead of
// capturing it, because seedCall can register them before the peer exists.
DevSipPeer* devCallPeer(FakeBackend& backend) {
    return backend.findChild<DevSipPeer*>(QLatin1String(kDevCallPeerObject));
}

// The peer's presence follows its line: connected while registered, talking in a call.
QJsonObject devCallLinePresence(FakeBackend& backend, const QString& userId) {
    // The fixed row is the fallback: without a peer, 300 reads as connected and available, though
    // no line of it rings.
    QJsonObject presence = devCallPresence(userId);
    DevSipPeer* peer = devCallPeer(backend);
    if (peer && userId == kDevCallPeerId) {
        presence.insert("connected", peer->isRegistered());
        presence.insert("line_state",
                        peer->inCall() ? QStringLiteral("talking") : QStringLiteral("available"));
    }
    return presence;
}

QString devUserChannel(const QString& userId) {
    return QStringLiteral("private-App.Models.User.") + userId;
}

// Who holds a line: a user who signs in, a member of the roster, the desk phone or nobody
// known (no id, no name).
struct DevLineHolder {
    QString id;
    QString name;
    bool signsIn = false;
};

// Resolves an extension in a fixed order: desk phone, accounts, roster. Accounts come before the
// roster because only they set signsIn, and a person found in the roster first would get no
// history. An unknown line gives an empty holder, not an error.
DevLineHolder devLineHolder(DevAccounts& accounts, const QString& line) {
    if (line == devDeskPhoneExtension()) {
        return {QString(), devDeskPhoneName()};
    }
    for (const DevAccounts::User& user : accounts.users()) {
        if (devSipExtension(user.id) == line) {
            return {user.id, user.name, true};
        }
    }
    for (const DevCallPeer& peer : devCallPeers()) {
        if (devSipExtension(peer.id) == line) {
            return {peer.id, peer.name};
        }
    }
    return {};
}

// The history rows of a recorded call: one for each user whose line took part.
void devRecordCall(DevCallWorld& world, DevAccounts& accounts, DevCallRecord record) {
    // For an originated call the registrar saw the peer's line ring the user's line, the reverse
    // of what the user did. If user 1 originated a call to 300, the lines become 1's extension as
    // caller and 300's as callee, so the row reads "outbound". Calls from the debug route are not
    // in this map and keep their recorded lines.
    if (!record.serverCallId.isEmpty() && world.originated.contains(record.serverCallId)) {
        const DevOriginatedCall originated = world.originated.take(record.serverCallId);
        record.callerLine = devSipExtension(originated.userId);
        record.calleeLine = devSipExtension(originated.calleeId);
    }
    const bool answered = record.answeredAt.isValid();
    // Talking time only, without the ringing: answered at 10:00:05 and ended at 10:00:47 gives 42.
    // An unanswered call gives 0, and the lower bound keeps a clock step from producing a negative
    // value.
    const qint64 duration =
        answered ? std::max<qint64>(0, record.answeredAt.secsTo(record.endedAt)) : 0;
    // Builds one side's view; otherLine is the far end. The peer object holds only what is known:
    // id and name for a person, the name alone for the desk phone, and no peer at all for an
    // unknown line. Each call of this lambda uses up a record number.
    const auto rowFor = [&](const QString& otherLine, bool outbound) {
        const DevLineHolder other = devLineHolder(accounts, otherLine);
        QJsonObject peer;
        if (!other.id.isEmpty()) {
            peer.insert("id", other.id);
        }
        if (!other.name.isEmpty()) {
            peer.insert("name", other.name);
        }
        QJsonObject row{
            {"id", world.nextRecord++}, {"direction", outbound ? "outbound" : "inbound"},
            {"answered", answered},     {"start", record.startedAt.toUTC().toString(Qt::ISODate)},
            {"duration", duration},     {"peer_number", otherLine}};
        if (!peer.isEmpty()) {
            row.insert("peer", peer);
        }
        return row;
    };
    // Zero, one or two rows result. The peer and the desk phone do not sign in, so a call from
    // user 1 to the desk phone leaves just the outbound row of user 1.
    QList<DevRecordedCall> rows;
    const DevLineHolder caller = devLineHolder(accounts, record.callerLine);
    if (caller.signsIn) {
        rows.append({caller.id, rowFor(record.calleeLine, true)});
    }
    const DevLineHolder callee = devLineHolder(accounts, record.calleeLine);
    if (callee.signsIn) {
        rows.append({callee.id, rowFor(record.callerLine, false)});
    }
    // Prepending keeps the list newest first, the order in which devUserHistory hands it out
    // without sorting.
    for (const DevRecordedCall& row : std::as_const(rows)) {
        world.recorded.prepend(row);
    }
    printLine(QStringLiteral("CALL record: %1 to %2, %3, %4 s, in the history of %5 user(s)")
                  .arg(record.callerLine, record.calleeLine,
                       answered ? QStringLiteral("answered") : QStringLiteral("not answered"))
                  .arg(duration)
                  .arg(rows.size()));
}

// The history of a user: the recorded calls, then (the first user's) the seeded ones.
QJsonArray devUserHistory(const DevCallWorld& world, const QString& userId) {
    QJsonArray rows;
    for (const DevRecordedCall& call : world.recorded) {
        if (call.userId == userId) {
            rows.append(call.row);
        }
    }
    // Recorded rows go in first because they are newer than the seeded ones, whose latest start is
    // ten minutes before seeding.
    if (userId == QLatin1String("1")) {
        for (const QJsonValue& row : world.history) {
            rows.append(row);
        }
    }
    return rows;
}

} // namespace

// Builds the logins for the registrar from devSipExtension and devSipPassword, as the session
// route and startDevCallPeer also do. The three must keep to the same rule, or a client would be
// handed a password that does not match its line.
QList<DevSipAccount> devCallSipAccounts(FakeBackend& backend) {
    QList<DevSipAccount> accounts;
    QStringList ids;
    for (const DevAccounts::User& user : DevAccounts::of(backend).users()) {
        ids.append(user.id);
    }
    // The peer's line is added by hand, since the loop above covers only the accounts.
    ids.append(kDevCallPeerId);
    for (const QString& id : std::as_const(ids)) {
        const QString extension = devSipExtension(id);
        accounts.append({extension, devSipPassword(extension)});
    }
    // A desk phone that registers itself, over TCP, with the same password rule.
    accounts.append({devDeskPhoneExtension(), devSipPassword(devDeskPhoneExtension())});
    return accounts;
}

// The value "dial" makes an originate to the peer answer with a URI for the client to call; any
// other value makes the peer ring the client. It is read on each request, so it can be switched
// while the backend runs.
void setDevCallOriginateMode(FakeBackend& backend, const QString& mode) {
    backend.setProperty(kDevCallOriginateModeProperty, mode);
}

// Does nothing without a registrar URL or when a peer already exists, so a second call does not
// register the line twice.
void startDevCallPeer(FakeBackend& backend, TimeSource& time,
                      std::shared_ptr<CallMediaEngine> engine) {
    const QUrl wsUrl(backend.property(kDevCallSipWsUrlProperty).toString());
    if (wsUrl.isEmpty() || devCallPeer(backend)) {
        return;
    }
    // The backend has to be the parent: it owns the peer, and devCallPeer finds it only among the
    // backend's children.
    auto* peer = new DevSipPeer(time, std::move(engine), &backend);
    peer->setObjectName(QLatin1String(kDevCallPeerObject));
    QObject::connect(peer, &DevSipPeer::event, peer, [](const QString& line) {
        printLine(QStringLiteral("CALL ") + kDevCallPeerName + QStringLiteral(": ") + line);
    });
    const QString extension = devSipExtension(kDevCallPeerId);
    // The host is the same one the session route returns as "domain"; the peer and the clients
    // must agree on it to reach each other's lines.
    peer->start({wsUrl, extension, devSipPassword(extension), QStringLiteral("127.0.0.1"),
                 kDevCallPeerName});
}

// Needs seedCall to have run, since that creates the recorder and connects its recorded signal;
// otherwise there is nothing to start and the function returns.
void startDevCallRecords(FakeBackend& backend) {
    const QUrl url(backend.property(kDevCallSipWsUrlProperty).toString());
    auto* recorder = backend.findChild<DevCallRecorder*>(QLatin1String(kDevCallRecorderObject));
    if (url.isEmpty() || !recorder) {
        return;
    }
    QObject::connect(recorder, &DevCallRecorder::subscribed, recorder, [] {
        printLine(QStringLiteral("CALL records: subscribed at the registrar"));
    });
    recorder->start(url);
}

// Only stores the address. A peer or recorder that has already started is not moved to the new
// one, but later session replies carry it.
void setDevCallSipWsUrl(FakeBackend& backend, const QString& url) {
    backend.setProperty(kDevCallSipWsUrlProperty, url);
}

void seedCall(FakeBackend& backend) {
    // Captured by reference in the handlers, so the accounts must outlive the routes registered
    // here.
    DevAccounts& accounts = DevAccounts::of(backend);
    auto world = std::make_shared<DevCallWorld>();
    world->history = devCallHistory();
    // Started by startDevCallRecords once the registrar's address is known.
    auto* recorder = new DevCallRecorder(&backend);
    recorder->setObjectName(QLatin1String(kDevCallRecorderObject));
    QObject::connect(recorder, &DevCallRecorder::recorded, recorder,
                     [world, &accounts](const DevCallRecord& record) {
                         devRecordCall(*world, accounts, record);
                     });

    // The signed-in user in a company with the PBX, or the refusal to answer.
    const auto caller = [&accounts](const FakeHttpRequest& request,
                                    FakeHttpReply* refusal) -> DevAccounts::User* {
        DevAccounts::User* user = accounts.signedInUser(request);
        if (!user) {
            *refusal = DevAccounts::unauthenticated();
            return nullptr;
        }
        const DevAccounts::Company* company = accounts.company(user->currentCompanyId);
        if (!company || !company->wazoConfigured) {
            *refusal = DevAccounts::error(422, QStringLiteral("pbx_not_configured"));
            return nullptr;
        }
        return user;
    };

    backend.on("POST", QStringLiteral("/calls/session"),
               [caller, &backend](const FakeHttpRequest& request) {
                   FakeHttpReply refusal;
                   DevAccounts::User* user = caller(request, &refusal);
                   if (!user) {
                       return refusal;
                   }
                   const QString extension = devSipExtension(user->id);
                   const QJsonObject sip{
                       {"username", extension},
                       {"password", devSipPassword(extension)},
                       {"domain", "127.0.0.1"},
                       {"ws_url", backend.property(kDevCallSipWsUrlProperty).toString()}};
                   return FakeHttpReply::json(
                       200, devCallOk({{"wazo_user_uuid", QStringLiteral("dev-wazo-") + user->id},
                                       {"expires_at",
                                        QDateTime::currentDateTimeUtc().addSecs(8 * 3600).toString(
                                            Qt::ISODate)},
                                       {"sip", sip},
                                       {"ice_servers", QJsonArray{}}}));
               });

    backend.on(
        "POST", QStringLiteral("/calls/originate"),
        [caller, world, &backend](const FakeHttpRequest& request) {
            FakeHttpReply refusal;
            DevAccounts::User* user = caller(request, &refusal);
            if (!user) {
                return refusal;
            }
            QString callee;
            bool video = false;
            // The fields come as multipart form parts. Only the exact body "1" means video, so
            // "true" starts an audio call.
            for (const FakeHttpPart& part : request.multipartParts()) {
                if (part.name == QLatin1String("callee_user_id")) {
                    callee = QString::fromUtf8(part.body);
                } else if (part.name == QLatin1String("is_video")) {
                    video = part.body == "1";
                }
            }
            if (callee.isEmpty()) {
                return DevAccounts::error(422, QStringLiteral("callee_user_id_required"),
                                          QStringLiteral("callee_user_id"));
            }
            // Checked before the mode, so both modes refuse a busy callee. 302 always talks and
            // therefore always answers 409; 300 does so only while its peer is in a call.
            if (devCallLinePresence(backend, callee).value("line_state").toString() ==
                QLatin1String("talking")) {
                return DevAccounts::error(409, QStringLiteral("callee_busy"));
            }
            // Non-null only for the peer's own id with a started peer. Other callees still get a
            // call id, but nothing rings for them.
            DevSipPeer* peer = callee == kDevCallPeerId ? devCallPeer(backend) : nullptr;
            // In this mode the client places the call itself. No call id is issued and nothing
            // goes into originated, because the recorded lines already run from caller to callee.
            if (peer && backend.property(kDevCallOriginateModeProperty).toString() ==
                            QLatin1String("dial")) {
                printLine(QStringLiteral("CALL originate by %1 to %2: dial %3")
                              .arg(user->id, callee, peer->dialUri()));
                return FakeHttpReply::json(
                    200, devCallOk({{"dial_uri", peer->dialUri()}, {"is_video", video}}));
            }
            const QString callId = QStringLiteral("dev-call-%1").arg(world->nextCall++);
            printLine(QStringLiteral("CALL originate by %1 to %2: %3%4")
                          .arg(user->id, callee, callId,
                               peer ? QString() : QStringLiteral(" (no line rings)")));
            if (peer) {
                // The PBX rings the caller's own leg once the reply is out.
                const QString ownLine = devSipExtension(user->id);
                // Marks the ring as still to come. A hang-up during the delay removes the id, and
                // the timer then finds nothing to ring; without the set, a call that was already
                // cancelled would still ring.
                world->ringsDue.insert(callId);
                world->originated.insert(callId, {user->id, callee});
                // The peer is the timer's context object, so the callback is dropped if the peer
                // is destroyed first and the captured pointer is not used.
                QTimer::singleShot(kDevCallOwnLegDelayMs, peer,
                                   [world, peer, ownLine, callId, video] {
                                       if (world->ringsDue.remove(callId)) {
                                           peer->ring(ownLine, callId, video);
                                       }
                                   });
            }
            return FakeHttpReply::json(200, devCallOk({{"call_id", callId}, {"is_video", video}}));
        });

    backend.on("POST", QStringLiteral("/calls/{id}/hangup"),
               [caller, world, &backend](const FakeHttpRequest& r) {
                   FakeHttpReply refusal;
                   if (!caller(r, &refusal)) {
                       return refusal;
                   }
                   const QString id = r.param(QStringLiteral("id"));
                   DevSipPeer* peer = devCallPeer(backend);
                   // A call still waiting to ring is ended by taking it out of ringsDue; only
                   // otherwise is the peer asked to hang up. An unknown id is merely logged and
                   // still gets 200, so hanging up twice does no harm to the client.
                   const bool ended = world->ringsDue.remove(id) || (peer && peer->hangUp(id));
                   printLine(QStringLiteral("CALL hang-up of %1%2")
                                 .arg(id, ended ? QString() : QStringLiteral(" (no call)")));
                   return FakeHttpReply::json(200, devCallOk());
               });

    // The peer calls a user's line as an incoming call, with the matching socket signal
    // (loopback only):
    //   curl -s -X POST localhost:8080/debug/calls/incoming -d '{"user_id":"1"}'
    //   curl -s -X POST localhost:8080/debug/calls/hangup -d '{"call_id":"dev-call-3"}'
    backend.on(
        "POST", QStringLiteral("/debug/calls/{action}"),
        [world, &backend, &accounts](const FakeHttpRequest& request) {
            // This route has no sign-in check, so the address test has to come before anything
            // else.
            if (!request.peerAddress.isLoopback()) {
                return FakeHttpReply::json(
                    403, QJsonObject{{"message", "Only over loopback (127.0.0.1 or ::1)."}});
            }
            const QString action = request.param(QStringLiteral("action"));
            const QJsonObject body = request.jsonObject();
            DevSipPeer* peer = devCallPeer(backend);
            if (action == QLatin1String("hangup")) {
                const QString callId = body.value("call_id").toString();
                const bool ended =
                    peer && (callId.isEmpty() ? (peer->hangUpAll(), true) : peer->hangUp(callId));
                return FakeHttpReply::json(ended ? 200 : 404, QJsonObject{{"ended", ended}});
            }
            if (action != QLatin1String("incoming")) {
                return FakeHttpReply::notFound();
            }
            // Falls back to user 1 when user_id is absent or is not a JSON string, so a numeric 2
            // also rings user 1.
            const QString userId = body.value("user_id").toString(QStringLiteral("1"));
            if (!accounts.user(userId)) {
                return FakeHttpReply::json(422, QJsonObject{{"message", "no such user"}});
            }
            if (!peer || !peer->isRegistered()) {
                return FakeHttpReply::json(
                    409, QJsonObject{{"message", "the peer's line is not registered (start the "
                                                 "backend with --sip-ws-url)"}});
            }
            const bool video = body.value("video").toBool();
            const QString callId = QStringLiteral("dev-call-%1").arg(world->nextCall++);
            QString error;
            // Ringing comes before the signal: if it fails, the reply is 409 with the peer's
            // message and no client is told of a call that does not exist.
            if (!peer->ring(devSipExtension(userId), callId, video, &error)) {
                return FakeHttpReply::json(409, QJsonObject{{"message", error}});
            }
            const int delivered =
                backend.pushEvent(devUserChannel(userId), QStringLiteral("CallSignal"),
                                  QJsonObject{{"type", "incoming_call"},
                                              {"call_id", callId},
                                              {"caller_user_id", kDevCallPeerId},
                                              {"caller_name", kDevCallPeerName}});
            printLine(QStringLiteral("CALL incoming %1 from %2 to user %3, signal to %4 "
                                     "connection(s)")
                          .arg(callId, kDevCallPeerName, userId)
                          .arg(delivered));
            world->signalled.insert(callId, userId);
            if (!world->endsWatched) {
                world->endsWatched = true;
                // The ring card goes when the call it announced ends unanswered.
                QObject::connect(peer, &DevSipPeer::callEnded, peer,
                                 [world, &backend](const QString&, const QString& serverCallId) {
                                     // take() forgets the call, so call_ended goes out at most
                                     // once for each announced id. Calls from /calls/originate
                                     // were never announced here; they give an empty user and are
                                     // skipped.
                                     const QString user = world->signalled.take(serverCallId);
                                     if (user.isEmpty()) {
                                         return;
                                     }
                                     backend.pushEvent(devUserChannel(user),
                                                       QStringLiteral("CallSignal"),
                                                       QJsonObject{{"type", "call_ended"},
                                                                   {"call_id", serverCallId}});
                                 });
            }
            return FakeHttpReply::json(200,
                                       QJsonObject{{"call_id", callId}, {"delivered", delivered}});
        });

    backend.on("POST", QStringLiteral("/calls/{id}/record/{action}"),
               [caller, world](const FakeHttpRequest& request) {
                   FakeHttpReply refusal;
                   DevAccounts::User* user = caller(request, &refusal);
                   if (!user) {
                       return refusal;
                   }
                   // An unknown action is a 404, tested before the company's right to record.
                   // Nothing is stored: a permitted action is simply acknowledged, whatever the
                   // call id.
                   static const QSet<QString> actions{"start", "pause", "resume", "stop"};
                   if (!actions.contains(request.param(QStringLiteral("action")))) {
                       return FakeHttpReply::notFound();
                   }
                   if (!world->recordingCompanies.contains(user->currentCompanyId)) {
                       return DevAccounts::error(422, QStringLiteral("call_record_not_enabled"));
                   }
                   return FakeHttpReply::json(200, devCallOk());
               });

    backend.on("POST", QStringLiteral("/calls/{id}/transfer"),
               [caller, world](const FakeHttpRequest& request) {
                   FakeHttpReply refusal;
                   if (!caller(request, &refusal)) {
                       return refusal;
                   }
                   const QJsonObject body = request.jsonObject();
                   const QString mode = body.value("mode").toString();
                   // Both a target and one of the two known modes are required; a missing mode
                   // reads as an empty string and is refused too.
                   if (body.value("target_user_id").toString().isEmpty() ||
                       (mode != QLatin1String("attended") && mode != QLatin1String("blind"))) {
                       return DevAccounts::error(422, QStringLiteral("invalid_transfer"));
                   }
                   const QString id = QStringLiteral("dev-transfer-%1").arg(world->nextTransfer++);
                   world->transfers.insert(id);
                   return FakeHttpReply::json(200, devCallOk({{"transfer_id", id}}));
               });

    // Both steps behave alike: remove() reports whether the id was open. Completing dev-transfer-1
    // succeeds once, and a later complete or cancel of it gets 404.
    for (const char* step : {"complete", "cancel"}) {
        backend.on("POST", QStringLiteral("/calls/transfers/{id}/") + QLatin1String(step),
                   [caller, world](const FakeHttpRequest& request) {
                       FakeHttpReply refusal;
                       if (!caller(request, &refusal)) {
                           return refusal;
                       }
                       if (!world->transfers.remove(request.param(QStringLiteral("id")))) {
                           return DevAccounts::error(404,
                                                     QStringLiteral("call_transfer_not_found"));
                       }
                       return FakeHttpReply::json(200, devCallOk());
                   });
    }

    backend.on("GET", QStringLiteral("/calls/presences"),
               [caller, &backend](const FakeHttpRequest& r) {
                   FakeHttpReply refusal;
                   if (!caller(r, &refusal)) {
                       return refusal;
                   }
                   QJsonArray rows;
                   // The key arrives encoded ("user_ids%5B%5D"); compare it decoded.
                   for (const auto& [key, id] : r.query.queryItems(QUrl::FullyDecoded)) {
                       if (key == QLatin1String("user_ids[]")) {
                           // Rows follow the order of the query, and an id given twice is answered
                           // twice. An unknown id still gets a row, with has_account false.
                           rows.append(devCallLinePresence(backend, id));
                       }
                   }
                   return FakeHttpReply::json(200, QJsonObject{{"data", rows}});
               });

    backend.on("GET", QStringLiteral("/calls/history"),
               [&accounts, world](const FakeHttpRequest& request) {
                   // History asks only for a sign-in, not for a company with the PBX, so it does
                   // not go through the caller check.
                   DevAccounts::User* user = accounts.signedInUser(request);
                   if (!user) {
                       return DevAccounts::unauthenticated();
                   }
                   const QUrlQuery& query = request.query;
                   // Text that is missing or not a number converts to 0 and is raised to 1, so a
                   // request without a limit gets one row; 500 is cut to 100.
                   const int limit =
                       std::clamp(query.queryItemValue(QStringLiteral("limit")).toInt(), 1, 100);
                   const int offset =
                       std::max(0, query.queryItemValue(QStringLiteral("offset")).toInt());
                   const QString search =
                       query.queryItemValue(QStringLiteral("search"), QUrl::FullyDecoded);
                   const QString peerId = query.queryItemValue(QStringLiteral("peer_id"));
                   QJsonArray matching;
                   for (const QJsonValue& value : devUserHistory(*world, user->id)) {
                       const QJsonObject row = value.toObject();
                       const QJsonObject peer = row.value("peer").toObject();
                       // Rows without a peer id, such as outside numbers and the desk phone,
                       // compare as an empty string and drop out whenever this filter is set.
                       if (!peerId.isEmpty() && peer.value("id").toString() != peerId) {
                           continue;
                       }
                       // A row stays if either the name or the number contains the text. Rows
                       // without a peer or number read as empty strings, so they match only when
                       // no search is given.
                       if (!search.isEmpty() &&
                           !peer.value("name").toString().contains(search, Qt::CaseInsensitive) &&
                           !row.value("peer_number").toString().contains(search)) {
                           continue;
                       }
                       matching.append(row);
                   }
                   QJsonArray page;
                   // Paging runs on the filtered rows, while total counts all of them. With 65
                   // matches, offset 60 and limit 20 give five rows and total 65; an offset past
                   // the end gives an empty page.
                   for (int i = offset; i < matching.size() && i < offset + limit; ++i) {
                       page.append(matching[i]);
                   }
                   return FakeHttpReply::json(
                       200, QJsonObject{{"data", page},
                                        {"meta", QJsonObject{{"offset", offset},
                                                             {"limit", limit},
                                                             {"total", matching.size()}}}});
               });

    backend.on(
        "GET", QStringLiteral("/calls/history/{id}"),
        [&accounts, world](const FakeHttpRequest& request) {
            DevAccounts::User* user = accounts.signedInUser(request);
            if (!user) {
                return DevAccounts::unauthenticated();
            }
            const QString id = request.param(QStringLiteral("id"));
            // Searches only the user's own rows, so the id of a call in someone else's history is
            // answered as not found.
            for (const QJsonValue& value : devUserHistory(*world, user->id)) {
                // A copy: the recordings added below go into this reply and not into the stored
                // history.
                QJsonObject row = value.toObject();
                if (QString::number(row.value("id").toInt()) != id) {
                    continue;
                }
                const QDateTime start =
                    QDateTime::fromString(row.value("start").toString(), Qt::ISODate);
                // Some seeded rows have no start, and the recording times need a base, so the
                // current time stands in.
                const QDateTime at = start.isValid() ? start : QDateTime::currentDateTimeUtc();
                // Every call gets the same two recordings, one for each state a client has to
                // show: a stored one with a URL, whose two seconds match the generated audio, and
                // one still processing, with a null URL and no end time.
                row.insert(
                    "recordings",
                    QJsonArray{
                        QJsonObject{{"id", "dev-recording-1"},
                                    {"status", "stored"},
                                    {"recording_started_at", at.addSecs(5).toString(Qt::ISODate)},
                                    {"recording_ended_at", at.addSecs(7).toString(Qt::ISODate)},
                                    {"file_url", QStringLiteral("http://") +
                                                     devRequestHost(request) +
                                                     QLatin1String(kDevCallRecordingPath)}},
                        QJsonObject{{"id", "dev-recording-2"},
                                    {"status", "processing"},
                                    {"recording_started_at", at.addSecs(9).toString(Qt::ISODate)},
                                    {"file_url", QJsonValue::Null}}});
                return FakeHttpReply::json(200, devCallOk(row));
            }
            return DevAccounts::error(404, QStringLiteral("call_not_found"));
        });

    backend.on("GET", QLatin1String(kDevCallRecordingPath), [](const FakeHttpRequest&) {
        return FakeHttpReply::bytes(200, devCallRecordingWav(), "audio/wav");
    });
}
