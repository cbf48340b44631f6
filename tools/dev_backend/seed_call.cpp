#include "dev_accounts.h"

#include "dev_files.h"
#include "dev_world.h"

#include "fake_backend.h"

#include <QDataStream>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QSet>
#include <QUrlQuery>
#include <QtMath>

// The call REST of the seeded world. Shwe Pyi (the company with the PBX) has a roster of
// about thirty call members: most with a PBX line, a few without, one on do-not-disturb.
// Every seeded user gets an extension and a development SIP password; the SIP side itself
// (registrar, ringing lines) is not served here, so `sip.ws_url` stays as --sip-ws-url set it.
namespace {

constexpr char kDevCallSipWsUrlProperty[] = "devCallSipWsUrl";
constexpr char kDevCallRecordingPath[] = "/dev-files/call-recordings/dev-recording-1.wav";

struct DevCallPeer {
    QString id;
    QString name;
};

// Members of the seeded Shwe Pyi roster (seed_member's generated staff) who take calls.
QList<DevCallPeer> devCallPeers() {
    return {{"300", "Aye Chan"}, {"302", "Bo Bo Han"}, {"304", "Chit Su"},   {"306", "Daw Mya"},
            {"308", "Ei Mon"},   {"310", "Hein Htet"}, {"312", "Htet Aung"}, {"2", "Su Myat Noe"}};
}

struct DevCallWorld {
    int nextCall = 1;
    int nextTransfer = 1;
    QSet<QString> transfers;
    // Companies whose calls may be recorded.
    QSet<QString> recordingCompanies{QStringLiteral("1")};
    QJsonArray history;
};

// A line of the call presences: the roster ids 300-329 and the seeded users; anything else
// has no PBX line.
QJsonObject devCallPresence(const QString& userId) {
    bool isNumber = false;
    const int n = userId.toInt(&isNumber);
    const bool inRoster = isNumber && ((n >= 300 && n < 330) || n < 10);
    const bool hasAccount = inRoster && n % 10 != 7;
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
    for (int i = 0; i < 65; ++i) {
        QJsonObject row{{"id", 9000 - i}};
        const int kind = i % 3;
        row.insert("direction", kind == 2 ? QStringLiteral("outbound") : QStringLiteral("inbound"));
        row.insert("answered", kind == 0);
        if (i % 13 != 5) {
            row.insert("start", latest.addSecs(-i * 5 * 3600).toString(Qt::ISODate));
        }
        if (kind != 1 && i % 11 != 4) {
            row.insert("duration", 20 + (i * 37) % 900);
        }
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

QByteArray devCallRecordingWav() {
    constexpr int rate = 8000;
    QByteArray samples;
    QDataStream out(&samples, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    for (int i = 0; i < rate * 2; ++i) {
        // Two tones, so a player that starts it is heard.
        const int hertz = i < rate ? 440 : 660;
        out << static_cast<qint16>(6000 * qSin(2 * M_PI * hertz * i / rate));
    }
    return devMonoWav(samples, rate);
}

QJsonObject devCallOk(const QJsonObject& data = {}) {
    return {{"data", data}};
}

} // namespace

void setDevCallSipWsUrl(FakeBackend& backend, const QString& url) {
    backend.setProperty(kDevCallSipWsUrlProperty, url);
}

void seedCall(FakeBackend& backend) {
    DevAccounts& accounts = DevAccounts::of(backend);
    auto world = std::make_shared<DevCallWorld>();
    world->history = devCallHistory();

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
                   const QString extension =
                       QStringLiteral("10%1").arg(user->id.toInt(), 2, 10, QLatin1Char('0'));
                   const QJsonObject sip{
                       {"username", extension},
                       // A development password: the dev backend serves no real PBX.
                       {"password", QStringLiteral("dev-sip-") + extension},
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
        [caller, world](const FakeHttpRequest& request) {
            FakeHttpReply refusal;
            if (!caller(request, &refusal)) {
                return refusal;
            }
            QString callee;
            bool video = false;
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
            if (devCallPresence(callee).value("line_state").toString() ==
                QLatin1String("talking")) {
                return DevAccounts::error(409, QStringLiteral("callee_busy"));
            }
            const QString callId = QStringLiteral("dev-call-%1").arg(world->nextCall++);
            return FakeHttpReply::json(200, devCallOk({{"call_id", callId}, {"is_video", video}}));
        });

    backend.on("POST", QStringLiteral("/calls/{id}/hangup"), [caller](const FakeHttpRequest& r) {
        FakeHttpReply refusal;
        return caller(r, &refusal) ? FakeHttpReply::json(200, devCallOk()) : refusal;
    });

    backend.on("POST", QStringLiteral("/calls/{id}/record/{action}"),
               [caller, world](const FakeHttpRequest& request) {
                   FakeHttpReply refusal;
                   DevAccounts::User* user = caller(request, &refusal);
                   if (!user) {
                       return refusal;
                   }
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
                   if (body.value("target_user_id").toString().isEmpty() ||
                       (mode != QLatin1String("attended") && mode != QLatin1String("blind"))) {
                       return DevAccounts::error(422, QStringLiteral("invalid_transfer"));
                   }
                   const QString id = QStringLiteral("dev-transfer-%1").arg(world->nextTransfer++);
                   world->transfers.insert(id);
                   return FakeHttpReply::json(200, devCallOk({{"transfer_id", id}}));
               });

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

    backend.on("GET", QStringLiteral("/calls/presences"), [caller](const FakeHttpRequest& r) {
        FakeHttpReply refusal;
        if (!caller(r, &refusal)) {
            return refusal;
        }
        QJsonArray rows;
        // The key arrives encoded ("user_ids%5B%5D"); compare it decoded.
        for (const auto& [key, id] : r.query.queryItems(QUrl::FullyDecoded)) {
            if (key == QLatin1String("user_ids[]")) {
                rows.append(devCallPresence(id));
            }
        }
        return FakeHttpReply::json(200, QJsonObject{{"data", rows}});
    });

    backend.on(
        "GET", QStringLiteral("/calls/history"),
        [&accounts, world](const FakeHttpRequest& request) {
            DevAccounts::User* user = accounts.signedInUser(request);
            if (!user) {
                return DevAccounts::unauthenticated();
            }
            const QUrlQuery& query = request.query;
            const int limit =
                std::clamp(query.queryItemValue(QStringLiteral("limit")).toInt(), 1, 100);
            const int offset = std::max(0, query.queryItemValue(QStringLiteral("offset")).toInt());
            const QString search =
                query.queryItemValue(QStringLiteral("search"), QUrl::FullyDecoded);
            const QString peerId = query.queryItemValue(QStringLiteral("peer_id"));
            QJsonArray matching;
            // Only the first user has a history.
            if (user->id == QLatin1String("1")) {
                for (const QJsonValue& value : world->history) {
                    const QJsonObject row = value.toObject();
                    const QJsonObject peer = row.value("peer").toObject();
                    if (!peerId.isEmpty() && peer.value("id").toString() != peerId) {
                        continue;
                    }
                    if (!search.isEmpty() &&
                        !peer.value("name").toString().contains(search, Qt::CaseInsensitive) &&
                        !row.value("peer_number").toString().contains(search)) {
                        continue;
                    }
                    matching.append(row);
                }
            }
            QJsonArray page;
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
            for (const QJsonValue& value : world->history) {
                QJsonObject row = value.toObject();
                if (user->id != QLatin1String("1") ||
                    QString::number(row.value("id").toInt()) != id) {
                    continue;
                }
                const QDateTime start =
                    QDateTime::fromString(row.value("start").toString(), Qt::ISODate);
                const QDateTime at = start.isValid() ? start : QDateTime::currentDateTimeUtc();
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
