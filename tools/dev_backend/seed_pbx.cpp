/*
 * Serves an in-memory telephone exchange to signed-in users of the development backend, with
 * separate data for each company. seedPbx builds the state once and registers route handlers that
 * share it through a shared_ptr, so it lives as long as they do. A request is resolved to the
 * user's current company, the handler reads or changes that company's record, and small helpers
 * turn the result into JSON. Sounds are linked to numbers by name alone, which is why deletion
 * searches the numbers first. Saving and disconnecting also update the company's flag in
 * DevAccounts.
 */
#include "dev_accounts.h"
#include "dev_console.h"
#include "dev_world.h"

#include "fake_backend.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QtEndian>

#include <cmath>
#include <memory>
#include <optional>

// The PBX of each company: its connection ("/wazo-config"), its sounds ("/call-sounds") and
// its inbound numbers ("/call-numbers"). A company has a connection exactly when its
// wazoConfigured flag is set: Shwe Pyi starts active with two seeded tones and one number
// (greeting "welcome_tone", key 1 to a colleague). A test of a host that begins "fail."
// leaves the connection disabled with a last error. A sound is in use while a number refers
// to it.
namespace {

// The defaults describe a connection that has not been tested: disabled, not subscribed and
// without an error. The password itself is not kept, only the fact that one was given. An empty id
// marks a connection that was never saved.
struct DevPbxConnection {
    QString id;
    QString host;
    QString adminUsername;
    bool hasAdminPassword = false;
    QString tenantUuid;
    QString dialPrefix;
    QString status = QStringLiteral("disabled");
    bool webhookSubscribed = false;
    std::optional<QString> lastError;
};

// The name is the key within a company: an upload replaces the sound of the same name, and numbers
// refer to it by that text.
struct DevPbxSound {
    QString name;
    QByteArray bytes;
    bool mp3 = false;
};

struct DevPbxRoute {
    QString digit;
    std::optional<QString> announcement;
    QStringList userIds;
};

// The id is given by the backend and survives edits; the other members are replaced as a whole by
// devPbxNumberFrom.
struct DevPbxNumber {
    QString id;
    QString didNumber;
    std::optional<QString> greeting;
    QList<DevPbxRoute> routes;
};

struct DevPbxCompany {
    std::optional<DevPbxConnection> connection;
    QList<DevPbxSound> sounds;
    QList<DevPbxNumber> numbers;
};

struct DevPbxWorld {
    QHash<QString, DevPbxCompany> companies;
    // One counter serves connections and numbers. With a configured company the seed yields wazo-1
    // and then cn-2; without a connection the number becomes cn-1.
    int nextId = 1;
};

// A 16-bit mono WAV of a sine tone.
QByteArray devPbxTone(double hertz, double seconds) {
    const int rate = 8000;
    // The product is cut to a whole number of samples: 1.5 seconds give 12000 samples and 24000
    // bytes, as each sample takes two.
    const int samples = static_cast<int>(rate * seconds);
    QByteArray data(samples * 2, Qt::Uninitialized);
    for (int i = 0; i < samples; ++i) {
        const auto value = static_cast<qint16>(std::sin(2 * M_PI * hertz * i / rate) * 8000.0);
        qToLittleEndian(value, data.data() + i * 2);
    }
    QByteArray wav("RIFF");
    auto put32 = [&wav](quint32 v) {
        char b[4];
        qToLittleEndian(v, b);
        wav.append(b, 4);
    };
    auto put16 = [&wav](quint16 v) {
        char b[2];
        qToLittleEndian(v, b);
        wav.append(b, 2);
    };
    // The RIFF size leaves out its own tag and length: 4 bytes for WAVE, 24 for the format chunk,
    // 8 for the data header, then the samples. For 24000 bytes of samples the field holds 24036
    // and the whole file has 24044 bytes.
    put32(36 + data.size());
    wav.append("WAVEfmt ");
    // Length of the format chunk body, which is format 1 (PCM), one channel, the sample rate,
    // 16000 bytes per second, 2 bytes per frame and 16 bits per sample. Order and widths are fixed
    // by the format.
    put32(16);
    put16(1);
    put16(1);
    put32(rate);
    put32(rate * 2);
    put16(2);
    put16(16);
    wav.append("data");
    put32(data.size());
    wav.append(data);
    return wav;
}

QJsonValue devPbxText(const std::optional<QString>& text) {
    return text ? QJsonValue(*text) : QJsonValue(QJsonValue::Null);
}

QJsonObject devPbxConnectionJson(const DevPbxConnection& c) {
    return {{"id", c.id},
            {"host", c.host},
            {"admin_username", c.adminUsername},
            {"has_admin_password", c.hasAdminPassword},
            {"tenant_uuid", c.tenantUuid},
            {"dial_prefix", c.dialPrefix},
            {"status", c.status},
            {"webhook_subscribed", c.webhookSubscribed},
            {"last_error", devPbxText(c.lastError)}};
}

// Looks through the greetings and route announcements of one company, so the same name in another
// company does not count. An unset optional never equals a name, so numbers without a greeting
// need no separate test.
bool devPbxSoundInUse(const DevPbxCompany& company, const QString& name) {
    for (const DevPbxNumber& number : company.numbers) {
        if (number.greeting == name) {
            return true;
        }
        for (const DevPbxRoute& route : number.routes) {
            if (route.announcement == name) {
                return true;
            }
        }
    }
    return false;
}

QJsonObject devPbxSoundJson(const DevPbxCompany& company, const DevPbxSound& sound) {
    return {{"name", sound.name}, {"in_use", devPbxSoundInUse(company, sound.name)}};
}

// The shape differs from what the save routes read: members are objects here but a plain user_ids
// array there, and the greeting sits inside ivr. A reply therefore cannot be posted back
// unchanged.
QJsonObject devPbxNumberJson(const DevPbxNumber& number) {
    QJsonArray routes;
    for (const DevPbxRoute& route : number.routes) {
        QJsonArray members;
        for (const QString& id : route.userIds) {
            members.append(QJsonObject{{"user_id", id}});
        }
        routes.append(QJsonObject{{"digit", route.digit},
                                  {"announcement_sound", devPbxText(route.announcement)},
                                  {"members", members}});
    }
    return {{"id", number.id},
            {"did_number", number.didNumber},
            {"ivr", QJsonObject{{"greeting_sound", devPbxText(number.greeting)}}},
            {"routes", routes},
            {"last_error", QJsonValue::Null}};
}

// Takes the number by value and returns it changed, so the id passed in is kept. The body is a
// full replacement and not a patch: a missing did_number becomes empty text, missing routes leave
// none, and a greeting that is not a string is cleared.
DevPbxNumber devPbxNumberFrom(const QJsonObject& body, DevPbxNumber number) {
    number.didNumber = body.value("did_number").toString();
    const QJsonValue greeting = body.value("greeting_sound");
    number.greeting =
        greeting.isString() ? std::optional<QString>(greeting.toString()) : std::nullopt;
    // Without this an edit would add the submitted routes after the old ones.
    number.routes.clear();
    for (const QJsonValue& entry : body.value("routes").toArray()) {
        const QJsonObject route = entry.toObject();
        DevPbxRoute stored{route.value("digit").toString(), std::nullopt, {}};
        if (route.value("announcement_sound").isString()) {
            stored.announcement = route.value("announcement_sound").toString();
        }
        for (const QJsonValue& id : route.value("user_ids").toArray()) {
            stored.userIds.append(id.toString());
        }
        number.routes.append(stored);
    }
    return number;
}

} // namespace

void seedPbx(FakeBackend& backend) {
    DevAccounts& accounts = DevAccounts::of(backend);
    auto world = std::make_shared<DevPbxWorld>();
    if (DevAccounts::Company* shwePyi = accounts.company(QStringLiteral("1"))) {
        DevPbxCompany& pbx = world->companies[shwePyi->id];
        if (shwePyi->wazoConfigured) {
            DevPbxConnection connection;
            connection.id = QStringLiteral("wazo-%1").arg(world->nextId++);
            connection.host = QStringLiteral("pbx.shwepyitrading.com.mm");
            connection.adminUsername = QStringLiteral("velmora-admin");
            connection.hasAdminPassword = true;
            connection.tenantUuid = QStringLiteral("5f0e8c3a-2b7d-4f61-9a1e-0c4d7b2e9f13");
            connection.dialPrefix = QStringLiteral("9");
            connection.status = QStringLiteral("active");
            connection.webhookSubscribed = true;
            pbx.connection = connection;
        }
        pbx.sounds.append({QStringLiteral("welcome_tone"), devPbxTone(440, 1.5), false});
        pbx.sounds.append({QStringLiteral("hold_tone"), devPbxTone(660, 2.0), false});
        // Khin Thida Win, the accountant of the member roster.
        const QString colleague = QStringLiteral("105");
        DevPbxNumber number{QStringLiteral("cn-%1").arg(world->nextId++),
                            QStringLiteral("09450001111"),
                            QStringLiteral("welcome_tone"),
                            {}};
        number.routes.append({QStringLiteral("1"), std::nullopt, QStringList{colleague}});
        pbx.numbers.append(number);
    }

    // The subscript inserts an empty company when the id is new, so handlers need no
    // missing-company case. Without the explicit reference return type the lambda would return a
    // copy and changes would be lost. An insertion can move the hash's entries, so the reference
    // is for use within one request and must not be stored.
    auto companyOf = [world](DevAccounts::User& user) -> DevPbxCompany& {
        return world->companies[user.currentCompanyId];
    };
    auto connectionReply = [](const DevPbxConnection& connection) {
        return FakeHttpReply::json(200, QJsonObject{{"data", devPbxConnectionJson(connection)}});
    };
    auto setConfigured = [&accounts](const QString& companyId, bool configured) {
        if (DevAccounts::Company* company = accounts.company(companyId)) {
            company->wazoConfigured = configured;
        }
    };

    backend.on("GET", QStringLiteral("/wazo-config"),
               accounts.signedIn(
                   [companyOf, connectionReply](const FakeHttpRequest&, DevAccounts::User& user) {
                       const DevPbxCompany& pbx = companyOf(user);
                       // Having no connection is a normal answer here, with status 200 and a
                       // message in place of data; the action routes below answer 404 in the same
                       // state.
                       if (!pbx.connection) {
                           return FakeHttpReply::json(
                               200, QJsonObject{{"message", "No PBX connection is configured."}});
                       }
                       return connectionReply(*pbx.connection);
                   }));

    backend.on("POST", QStringLiteral("/wazo-config"),
               accounts.signedIn([world, companyOf, connectionReply, setConfigured](
                                     const FakeHttpRequest& request, DevAccounts::User& user) {
                   const QJsonObject body = request.jsonObject();
                   // The first missing field in this order is reported and ends the request. The
                   // check runs before the company is touched, so a refused save changes nothing.
                   for (const char* key : {"host", "admin_username", "admin_password",
                                           "tenant_uuid", "dial_prefix"}) {
                       // toString gives empty text for anything but a JSON string, so a dial
                       // prefix sent as the number 9 is refused like a blank one. Trimming serves
                       // the test only; the value is stored as sent.
                       if (body.value(key).toString().trimmed().isEmpty()) {
                           return DevAccounts::error(
                               422, QStringLiteral("The %1 field is required.").arg(key), key);
                       }
                   }
                   DevPbxCompany& pbx = companyOf(user);
                   // Works on a copy of the present connection, or on a fresh one, so that a
                   // second save keeps the id. For a fresh one the empty id draws the next number.
                   DevPbxConnection connection = pbx.connection.value_or(DevPbxConnection{});
                   if (connection.id.isEmpty()) {
                       connection.id = QStringLiteral("wazo-%1").arg(world->nextId++);
                   }
                   connection.host = body.value("host").toString();
                   connection.adminUsername = body.value("admin_username").toString();
                   connection.hasAdminPassword = true;
                   connection.tenantUuid = body.value("tenant_uuid").toString();
                   connection.dialPrefix = body.value("dial_prefix").toString();
                   // A save drops the earlier test result and subscription, as they belong to the
                   // old settings. Even the seeded active connection returns to disabled until the
                   // test action runs.
                   connection.status = QStringLiteral("disabled");
                   connection.webhookSubscribed = false;
                   connection.lastError.reset();
                   pbx.connection = connection;
                   setConfigured(user.currentCompanyId, true);
                   printLine(QStringLiteral("PBX %1 saved the connection to %2 for company %3")
                                 .arg(user.name, connection.host, user.currentCompanyId));
                   return connectionReply(connection);
               }));

    // Registers an action on an existing connection. The wrapper answers 404 when there is none,
    // so an action can take a plain reference; it refers to the stored object, so changes persist
    // after the reply.
    auto onConnection =
        [&backend, &accounts,
         companyOf](const char* action,
                    std::function<FakeHttpReply(DevPbxConnection&, DevAccounts::User&)> change) {
            backend.on("POST", QStringLiteral("/wazo-config/") + action,
                       accounts.signedIn(
                           [companyOf, change](const FakeHttpRequest&, DevAccounts::User& user) {
                               DevPbxCompany& pbx = companyOf(user);
                               if (!pbx.connection) {
                                   return DevAccounts::error(
                                       404, QStringLiteral("No PBX connection is configured."));
                               }
                               return change(*pbx.connection, user);
                           }));
        };
    onConnection("test", [connectionReply](DevPbxConnection& c, DevAccounts::User&) {
        // The prefix test is case-sensitive and needs the dot: fail.example ends disabled with an
        // error, failover.example becomes active. Both outcomes reply with 200, so a client has to
        // read status and last_error.
        if (c.host.startsWith(QLatin1String("fail."))) {
            c.status = QStringLiteral("disabled");
            c.lastError = QStringLiteral("Could not reach the PBX at ") + c.host;
        } else {
            c.status = QStringLiteral("active");
            c.lastError.reset();
        }
        return connectionReply(c);
    });
    onConnection("subscribe", [connectionReply](DevPbxConnection& c, DevAccounts::User&) {
        c.webhookSubscribed = true;
        return connectionReply(c);
    });
    onConnection("disconnect", [connectionReply, setConfigured](DevPbxConnection& c,
                                                                DevAccounts::User& user) {
        c.status = QStringLiteral("disabled");
        c.webhookSubscribed = false;
        setConfigured(user.currentCompanyId, false);
        printLine(
            QStringLiteral("PBX %1 disconnected company %2").arg(user.name, user.currentCompanyId));
        return connectionReply(c);
    });

    backend.on("GET", QStringLiteral("/call-sounds"),
               accounts.signedIn([companyOf](const FakeHttpRequest&, DevAccounts::User& user) {
                   const DevPbxCompany& pbx = companyOf(user);
                   QJsonArray rows;
                   for (const DevPbxSound& sound : pbx.sounds) {
                       rows.append(devPbxSoundJson(pbx, sound));
                   }
                   return FakeHttpReply::json(200, QJsonObject{{"data", rows}});
               }));

    backend.on(
        "POST", QStringLiteral("/call-sounds"),
        accounts.signedIn([companyOf](const FakeHttpRequest& request, DevAccounts::User& user) {
            DevPbxSound sound;
            bool hasFile = false;
            for (const FakeHttpPart& part : request.multipartParts()) {
                if (part.name == QLatin1String("file")) {
                    sound.bytes = part.body;
                    // The file name alone decides the format: TONE.MP3 is served as MP3, any other
                    // ending as WAV.
                    sound.mp3 = part.fileName.endsWith(QLatin1String(".mp3"), Qt::CaseInsensitive);
                    hasFile = true;
                } else if (part.name == QLatin1String("name")) {
                    sound.name = QString::fromUtf8(part.body);
                }
            }
            // The separate flag lets an empty file count as a file; testing the bytes would refuse
            // it.
            if (!hasFile || sound.name.isEmpty()) {
                return DevAccounts::error(422, QStringLiteral("A file and a name are required."));
            }
            DevPbxCompany& pbx = companyOf(user);
            // Removes the old sound before adding the new one, which keeps names unique and moves
            // the entry to the end. Numbers that use the name need no update and now refer to the
            // new bytes.
            pbx.sounds.removeIf([&sound](const DevPbxSound& s) { return s.name == sound.name; });
            pbx.sounds.append(sound);
            printLine(QStringLiteral("PBX %1 uploaded %2 (%3 bytes)")
                          .arg(user.name, sound.name)
                          .arg(sound.bytes.size()));
            return FakeHttpReply::json(200, QJsonObject{{"data", devPbxSoundJson(pbx, sound)}});
        }));

    backend.on(
        "DELETE", QStringLiteral("/call-sounds/{name}"),
        accounts.signedIn([companyOf](const FakeHttpRequest& request, DevAccounts::User& user) {
            DevPbxCompany& pbx = companyOf(user);
            const QString name = request.param("name");
            // Tested before removal, so no number is left with a reference to a sound deleted
            // here. A name that a number uses but nobody uploaded therefore gives 422 and not 404.
            if (devPbxSoundInUse(pbx, name)) {
                return DevAccounts::error(422, QStringLiteral("The sound is in use."));
            }
            if (pbx.sounds.removeIf([&name](const DevPbxSound& s) { return s.name == name; }) ==
                0) {
                return DevAccounts::error(404, QStringLiteral("The sound was not found."));
            }
            return FakeHttpReply::json(200, QJsonObject{{"message", "Sound removed."}});
        }));

    backend.on(
        "GET", QStringLiteral("/call-sounds/{name}/audio"),
        accounts.signedIn([companyOf](const FakeHttpRequest& request, DevAccounts::User& user) {
            for (const DevPbxSound& sound : companyOf(user).sounds) {
                if (sound.name == request.param("name")) {
                    return FakeHttpReply::bytes(200, sound.bytes,
                                                sound.mp3 ? "audio/mpeg" : "audio/wav");
                }
            }
            return DevAccounts::error(404, QStringLiteral("The sound was not found."));
        }));

    backend.on("GET", QStringLiteral("/call-numbers"),
               accounts.signedIn([companyOf](const FakeHttpRequest&, DevAccounts::User& user) {
                   QJsonArray rows;
                   for (const DevPbxNumber& number : companyOf(user).numbers) {
                       rows.append(devPbxNumberJson(number));
                   }
                   return FakeHttpReply::json(200, QJsonObject{{"data", rows}});
               }));

    backend.on("POST", QStringLiteral("/call-numbers"),
               accounts.signedIn([world, companyOf](const FakeHttpRequest& request,
                                                    DevAccounts::User& user) {
                   DevPbxNumber number;
                   number.id = QStringLiteral("cn-%1").arg(world->nextId++);
                   number = devPbxNumberFrom(request.jsonObject(), number);
                   companyOf(user).numbers.append(number);
                   return FakeHttpReply::json(200, QJsonObject{{"data", devPbxNumberJson(number)}});
               }));

    backend.on(
        "POST", QStringLiteral("/call-numbers/{id}"),
        accounts.signedIn([companyOf](const FakeHttpRequest& request, DevAccounts::User& user) {
            for (DevPbxNumber& number : companyOf(user).numbers) {
                if (number.id == request.param("id")) {
                    // Assigns through the reference into the stored list; a copy in the loop would
                    // lose the edit. The number passed in supplies the id, so it does not change.
                    number = devPbxNumberFrom(request.jsonObject(), number);
                    QStringList keys;
                    for (const DevPbxRoute& route : number.routes) {
                        keys << route.digit + " (" + route.userIds.join(",") + ")";
                    }
                    printLine(QStringLiteral("PBX %1 saved number %2 with keys %3")
                                  .arg(user.name, number.id, keys.join(", ")));
                    return FakeHttpReply::json(200,
                                               QJsonObject{{"data", devPbxNumberJson(number)}});
                }
            }
            return DevAccounts::error(404, QStringLiteral("The number was not found."));
        }));
}
