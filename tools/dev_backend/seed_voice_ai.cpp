/*
 * Keeps the voice provider settings of each company in memory and offers routes to list, store and
 * remove them. The handlers share one DevVoiceWorld, and each first finds the signed-in user,
 * whose currentCompanyId picks the list to work on. A change is therefore seen at once by other
 * users on the same company. Storing and removing are both POST requests; the trailing {id} in the
 * path tells a removal apart.
 */
#include "dev_accounts.h"
#include "dev_console.h"
#include "dev_world.h"

#include "fake_backend.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>

// The voice AI keys of each company. Shwe Pyi starts with Google Gemini set up (a
// 20-character key), a provider the app has no name for, and a "velmora_tts" record the app
// ignores (it switches its own speech service itself). Keys that begin "AIza" pass the key
// test; others are refused with a message.
namespace {

// Rows are built by position, so the order of the fields matters. A row given just an id and a
// provider has an empty key and counts as set up.
struct DevVoiceConfig {
    QString id;
    QString provider;
    QString apiKey;
    bool isSetup = true;
};

// The lists are keyed by company id, while nextId is shared by all companies and only rises. An id
// is thus not used again after a removal: with voice-1 to voice-3 seeded, the next new row is
// voice-4.
struct DevVoiceWorld {
    QHash<QString, QList<DevVoiceConfig>> configs;
    int nextId = 1;
};

QJsonObject devVoiceConfigJson(const DevVoiceConfig& config) {
    QJsonObject json{{"id", config.id},
                     {"provider", config.provider},
                     {"key_alias", config.provider + "-voice"},
                     {"is_setup", config.isSetup}};
    // A row without a key leaves the field out instead of sending an empty string.
    if (!config.apiKey.isEmpty()) {
        json.insert("api_key", config.apiKey);
    }
    return json;
}

} // namespace

void seedVoiceAi(FakeBackend& backend) {
    DevAccounts& accounts = DevAccounts::of(backend);
    auto world = std::make_shared<DevVoiceWorld>();
    // Without a company "1" the seeding is skipped and numbering starts with the first stored key.
    if (const DevAccounts::Company* shwePyi = accounts.company(QStringLiteral("1"))) {
        QList<DevVoiceConfig>& configs = world->configs[shwePyi->id];
        configs.append({QStringLiteral("voice-%1").arg(world->nextId++), QStringLiteral("gemini"),
                        QStringLiteral("AIzaSyShwePyi0420x7Q"), true});
        configs.append({QStringLiteral("voice-%1").arg(world->nextId++),
                        QStringLiteral("elevenlabs"), QString(), false});
        configs.append({QStringLiteral("voice-%1").arg(world->nextId++),
                        QStringLiteral("velmora_tts"), QString(), true});
    }

    backend.on("GET", QStringLiteral("/voices/configs"),
               [&accounts, world](const FakeHttpRequest& request) {
                   DevAccounts::User* user = accounts.signedInUser(request);
                   if (!user) {
                       return DevAccounts::unauthenticated();
                   }
                   QJsonArray rows;
                   // value() gives an empty list for a company with no entry and does not create
                   // one, unlike the operator[] used by the other two handlers.
                   for (const DevVoiceConfig& config :
                        world->configs.value(user->currentCompanyId)) {
                       rows.append(devVoiceConfigJson(config));
                   }
                   return FakeHttpReply::json(200, QJsonObject{{"data", rows}});
               });

    backend.on(
        "POST", QStringLiteral("/voices/company-config/provider"),
        [&accounts, world](const FakeHttpRequest& request) {
            DevAccounts::User* user = accounts.signedInUser(request);
            if (!user) {
                return DevAccounts::unauthenticated();
            }
            const QJsonObject body = request.jsonObject();
            const QString provider = body.value("provider").toString();
            const QString key = body.value("api_key").toString();
            // The provider is checked before the key, so a request lacking both is told about the
            // provider.
            if (provider.isEmpty()) {
                return DevAccounts::error(422, QStringLiteral("The provider field is required."),
                                          QStringLiteral("provider"));
            }
            // The prefix test is case-sensitive and applies whatever the provider is; an empty or
            // missing key fails it too.
            if (!key.startsWith(QLatin1String("AIza"))) {
                return DevAccounts::error(422, QStringLiteral("The voice API key is invalid."),
                                          QStringLiteral("api_key"));
            }
            QList<DevVoiceConfig>& configs = world->configs[user->currentCompanyId];
            // This points into the list, and an append may move the rows. The new row is therefore
            // added first and its address taken afterwards.
            DevVoiceConfig* stored = nullptr;
            for (DevVoiceConfig& config : configs) {
                if (config.provider == provider) {
                    stored = &config;
                }
            }
            if (!stored) {
                configs.append({QStringLiteral("voice-%1").arg(world->nextId++), provider});
                stored = &configs.last();
            }
            // A known provider is updated in place and keeps its id: a valid key for "elevenlabs"
            // turns the seeded voice-2 into a set-up row.
            stored->apiKey = key;
            stored->isSetup = true;
            printLine(QStringLiteral("VOICE %1 stored a %2 key for company %3")
                          .arg(user->name, provider, user->currentCompanyId));
            return FakeHttpReply::json(200, QJsonObject{{"data", devVoiceConfigJson(*stored)}});
        });

    backend.on("POST", QStringLiteral("/voices/company-config/provider/{id}"),
               [&accounts, world](const FakeHttpRequest& request) {
                   DevAccounts::User* user = accounts.signedInUser(request);
                   if (!user) {
                       return DevAccounts::unauthenticated();
                   }
                   const QString id = request.param("id");
                   QList<DevVoiceConfig>& configs = world->configs[user->currentCompanyId];
                   // The path value may be a row's id or its provider name, so "voice-1" and
                   // "gemini" both remove the seeded Gemini row. Another company's id matches
                   // nothing here and ends in the 404, as does a second removal.
                   const qsizetype removed = configs.removeIf(
                       [&id](const DevVoiceConfig& c) { return c.id == id || c.provider == id; });
                   if (removed == 0) {
                       return DevAccounts::error(
                           404, QStringLiteral("The voice configuration was not found."));
                   }
                   printLine(QStringLiteral("VOICE %1 removed %2").arg(user->name, id));
                   return FakeHttpReply::json(
                       200, QJsonObject{{"message", QStringLiteral("Disconnected successfully.")}});
               });
}
