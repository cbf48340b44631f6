/*
 * Registers the fake backend's routes for AI provider keys, model names, quota options and the
 * assistant behaviour. Every handler first resolves the signed-in user through DevAccounts and
 * answers with the unauthenticated reply when there is none. Two in-memory stores carry state
 * between requests: the key lists and the saved behaviours, both held by shared pointers that the
 * handlers capture. The user's current company, and for some answers its key mode, decides which
 * entry is read. Model names, quota options and usage figures are fixed sample data that no
 * handler changes.
 */
#include "dev_accounts.h"
#include "dev_console.h"
#include "dev_files.h"
#include "dev_uploads.h"
#include "dev_world.h"

#include "fake_backend.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

// The AI provider keys of each company (or of each member, in individual key mode), the
// model names and quota options offered for behaviours, and the assistant's own behaviour.
// Keys are answered in full, as the real service sends them; the app only shows them masked.
namespace {

// One connected key. Only these three values are stored; the rest of what the app receives is
// derived or constant in devAiConfigJson. The save handler keeps at most one of these per provider
// in an owner's list.
struct DevAiConfig {
    QString id;
    QString provider;
    QString apiKey;
};

// State shared by the key handlers. The hash key must come from devAiOwner, otherwise a saved key
// would not be found again by the listing.
struct DevAiApiWorld {
    // Company id, or "<user id>/<company id>" for a member's own keys.
    QHash<QString, QList<DevAiConfig>> configs;
    // One counter serves the companies and the members together, so an id is not reused, even
    // after its key is disconnected and connected again.
    int nextId = 1;
};

// Builds the reply form of a key, used by both the listing and the save handler so the two stay
// alike. For provider "gemini" the alias becomes "gemini-key" and supports_vision is true; for
// "claude" the alias is "claude-key" and supports_vision is false.
QJsonObject devAiConfigJson(const DevAiConfig& config) {
    return {{"id", config.id},
            {"provider", config.provider},
            {"api_key", config.apiKey},
            {"key_alias", config.provider + "-key"},
            {"bot_behavior_id", QJsonValue::Null},
            {"is_setup", true},
            {"supports_vision", config.provider == QLatin1String("chatgpt") ||
                                    config.provider == QLatin1String("gemini")},
            {"enabled", true},
            {"max_files", 5},
            {"max_file_size", 10485760},
            {"allowed_extensions", QJsonArray{"pdf", "docx", "txt", "png", "jpg"}}};
}

// For user "1" in company "1" this gives "1/1" in individual mode and "1" otherwise, so a member's
// own keys and the company's keys live in separate lists even for the same person.
QString devAiOwner(const DevAccounts::User& user, bool individual) {
    return individual ? user.id + "/" + user.currentCompanyId : user.currentCompanyId;
}

// A current company id that finds no company counts as not individual, so the caller falls back to
// the company-wide list.
bool devAiIndividualMode(DevAccounts& accounts, const DevAccounts::User& user) {
    const DevAccounts::Company* company = accounts.company(user.currentCompanyId);
    return company && company->llmConfigMode == QLatin1String("individual");
}

} // namespace

// The handlers keep references to the accounts and the backend, so both must live as long as
// requests are served. The companies have to exist before this call, because the starting key is
// added only if company "1" is found here.
void seedAiApi(FakeBackend& backend) {
    DevAccounts& accounts = DevAccounts::of(backend);
    // Shared ownership matters because this function returns before the first request arrives; the
    // copies captured by the handlers keep the store alive.
    auto world = std::make_shared<DevAiApiWorld>();
    // Shwe Pyi has its ChatGPT key connected for the whole company.
    if (const DevAccounts::Company* shwePyi = accounts.company(QStringLiteral("1"));
        shwePyi && shwePyi->name.startsWith(QLatin1String("Shwe Pyi"))) {
        // The post-increment gives this key the id "cfg-1" and leaves 2 for the next one
        // connected.
        world->configs[shwePyi->id].append({QStringLiteral("cfg-%1").arg(world->nextId++),
                                            QStringLiteral("chatgpt"),
                                            QStringLiteral("sk-shwepyi-9f3KqL2mX7vT4wZ8")});
    }

    // Lists the keys that apply to the user now. An owner without keys gets status 200 with an
    // empty array, not an error.
    backend.on("GET", QStringLiteral("/llm/configs"), [&accounts, world](const FakeHttpRequest& r) {
        DevAccounts::User* user = accounts.signedInUser(r);
        if (!user) {
            return DevAccounts::unauthenticated();
        }
        QJsonArray rows;
        // Here the company's current mode picks the list, while the save and disconnect routes
        // pick it by their path. A key saved through the individual route is therefore listed only
        // while the company is in individual mode.
        const QString owner = devAiOwner(*user, devAiIndividualMode(accounts, *user));
        // value() returns a copy and adds no entry to the hash for an owner that has none, so
        // reading leaves the store unchanged.
        for (const DevAiConfig& config : world->configs.value(owner)) {
            rows.append(devAiConfigJson(config));
        }
        return FakeHttpReply::json(200, QJsonObject{{"data", rows}});
    });

    // Registers the same pair of handlers, save and disconnect, under two base paths. The flag is
    // captured by value, so each handler keeps the setting of its own round of the loop.
    for (const bool individual : {false, true}) {
        const QString base = individual ? QStringLiteral("/llm/individual-configs/provider")
                                        : QStringLiteral("/llm/company-config/provider");
        // Saves a key as an insert or an update: a provider already in the owner's list gets the
        // new key, another provider gets a new entry.
        backend.on("POST", base, [&accounts, world, individual](const FakeHttpRequest& r) {
            DevAccounts::User* user = accounts.signedInUser(r);
            if (!user) {
                return DevAccounts::unauthenticated();
            }
            // A missing field, or one that is not a string, reads as an empty string and so ends
            // in the same 422 replies as an empty one.
            const QJsonObject body = r.jsonObject();
            const QString provider = body.value("provider").toString();
            const QString key = body.value("api_key").toString();
            if (provider.isEmpty()) {
                return DevAccounts::error(422, QStringLiteral("The provider field is required."),
                                          QStringLiteral("provider"));
            }
            // Only the form is checked: the prefix and a length of at least 20 characters
            // including that prefix, so 19 is refused and 20 passes. No provider is contacted.
            if (!key.startsWith(QLatin1String("sk-")) || key.size() < 20) {
                return DevAccounts::error(422, QStringLiteral("The API key is invalid."),
                                          QStringLiteral("api_key"));
            }
            // operator[] creates an empty list for an owner seen for the first time. It must be
            // bound as a reference, since a copy would lose the change when the handler ends.
            QList<DevAiConfig>& list = world->configs[devAiOwner(*user, individual)];
            // Replacing the key in place keeps the config's id and its position in the list, so an
            // id the app already holds stays valid.
            for (DevAiConfig& config : list) {
                if (config.provider == provider) {
                    config.apiKey = key;
                    return FakeHttpReply::json(200, QJsonObject{{"data", devAiConfigJson(config)}});
                }
            }
            // With the starting key stored as "cfg-1", the first new provider gets "cfg-2".
            list.append({QStringLiteral("cfg-%1").arg(world->nextId++), provider, key});
            return FakeHttpReply::json(200, QJsonObject{{"data", devAiConfigJson(list.last())}});
        });
        // Disconnects a key. The route is a POST to the base path plus an id, so it differs from
        // the save route only by that last segment.
        backend.on(
            "POST", base + QStringLiteral("/{id}"),
            [&accounts, world, individual](const FakeHttpRequest& r) {
                DevAccounts::User* user = accounts.signedInUser(r);
                if (!user) {
                    return DevAccounts::unauthenticated();
                }
                // Only this owner's list is searched, so the id of another company's key, or of a
                // key held under the other mode, is answered with 404.
                QList<DevAiConfig>& list = world->configs[devAiOwner(*user, individual)];
                // For the starting key both "cfg-1" and "chatgpt" match. As a provider occurs once
                // per list, giving its name removes a single entry.
                const QString id = r.param(QStringLiteral("id"));
                // The config id, or the provider key of a config without one.
                const qsizetype removed = list.removeIf(
                    [&id](const DevAiConfig& c) { return c.id == id || c.provider == id; });
                // removeIf reports how many entries went away. Disconnecting the same key twice
                // therefore succeeds once and then gives 404.
                if (removed == 0) {
                    return DevAccounts::error(404, QStringLiteral("No such API key."));
                }
                return FakeHttpReply::json(200, QJsonObject{{"message", "API key disconnected."}});
            });
    }

    // Answers the model names of the provider given in the query. The user only has to be signed
    // in; whether a key is connected plays no part.
    backend.on("GET", QStringLiteral("/llm/models"), [&accounts](const FakeHttpRequest& r) {
        if (!accounts.signedInUser(r)) {
            return DevAccounts::unauthenticated();
        }
        const QString provider = r.query.queryItemValue(QStringLiteral("provider"));
        // Built once, on the first request that gets here, and reused afterwards. A provider that
        // is not in the table, or a missing parameter, yields an empty list with status 200.
        static const QHash<QString, QStringList> models{
            {"chatgpt", {"gpt-4o", "gpt-4o-mini", "o3-mini"}},
            {"gemini", {"gemini-2.0-flash", "gemini-1.5-pro"}},
            {"claude", {"claude-sonnet-4", "claude-haiku-3.5"}},
            {"openrouter", {"openrouter/auto", "meta-llama/llama-3.3-70b"}},
            {"mimo", {"mimo-7b", "mimo-vl"}},
            {"superai", {"superai-large", "superai-fast"}},
        };
        // This provider always fails, which lets the app's error state be tried separately from
        // its empty state.
        if (provider == QLatin1String("nvidia")) {
            return DevAccounts::error(502, QStringLiteral("The model list is unavailable."));
        }
        // deepseek offers nothing yet.
        return FakeHttpReply::json(
            200, QJsonObject{{"data", QJsonArray::fromStringList(models.value(provider))}});
    });

    // The choices are an array, so they reach the app in the order written. "unlimited" carries
    // null rather than a number, the same way the usage data below marks a missing limit.
    backend.on("GET", QStringLiteral("/llm/quota-options"), [&accounts](const FakeHttpRequest& r) {
        if (!accounts.signedInUser(r)) {
            return DevAccounts::unauthenticated();
        }
        return FakeHttpReply::json(
            200,
            QJsonObject{
                {"data", QJsonArray{QJsonObject{{"key", "unlimited"}, {"value", QJsonValue::Null}},
                                    QJsonObject{{"key", "100k"}, {"value", 100000}},
                                    QJsonObject{{"key", "1m"}, {"value", 1000000}},
                                    QJsonObject{{"key", "2_5m"}, {"value", 2500000}}}}});
    });

    // The assistant's own behaviour per member and company ("<user>/<company>"): Aung Min Thu
    // at Shwe Pyi has a behaviour with a quota partly used this month, at Golden Land an
    // unlimited one; Su Myat Noe (and anyone who registers) has none assigned and no name yet.
    auto behaviors = std::make_shared<QHash<QString, QJsonObject>>();
    // Finds the behaviour of the user in the current company, creating it on first use. The return
    // type has to be spelled out as a reference: a deduced one would be a copy, and the save
    // handler's edits would be lost. Use the reference at once, because a later insertion into the
    // hash may move the entry.
    const auto behaviorOf = [behaviors](const DevAccounts::User& user) -> QJsonObject& {
        const QString key = user.id + "/" + user.currentCompanyId;
        auto it = behaviors->find(key);
        if (it == behaviors->end()) {
            // The id comes from the user alone, so user "1" has "bb-1" in each company although
            // the entries are separate. Unset choices are null, but tone is an empty array because
            // it holds several values.
            QJsonObject behavior{{"id", "bb-" + user.id},
                                 {"profile_type", QJsonValue::Null},
                                 {"profile_id", QJsonValue::Null},
                                 {"profile", QJsonValue::Null},
                                 {"gender", QJsonValue::Null},
                                 {"tone", QJsonArray{}},
                                 {"working_style", QJsonValue::Null}};
            // The user id alone selects this preset, so user "1" starts with the same behaviour in
            // whichever company is current. The company makes a difference only in gemOf and
            // providersOf.
            if (user.id == QLatin1String("1")) {
                behavior["name"] = "Thuzar";
                behavior["profile_type"] = "avatar";
                behavior["profile_id"] = "av-2";
                behavior["profile"] = QJsonObject{
                    {"id", "av-2"}, {"name", "Brain"}, {"url", "assets/svgs/brain_icon.svg"}};
                behavior["gender"] = "female";
                behavior["tone"] = QJsonArray{"friendly"};
                behavior["working_style"] = "concise";
            } else {
                // The empty name means that a save must bring a name until one has been stored.
                behavior["name"] = "";
            }
            it = behaviors->insert(key, behavior);
        }
        return *it;
    };
    // Gives the usage block shown beside the behaviour, or null for users other than "1".
    // QJsonValue is named as the return type because the branches return different types, null and
    // objects.
    const auto gemOf = [&accounts](const DevAccounts::User& user) -> QJsonValue {
        if (user.id != QLatin1String("1")) {
            return QJsonValue::Null;
        }
        if (devAiIndividualMode(accounts, user)) {
            // The unlimited case: quota and remaining are both null and the period is empty, yet
            // used still carries a count.
            return QJsonObject{{"id", "g-14"},
                               {"name", "Logistics Planner"},
                               {"working_style", "step_by_step"},
                               {"tone", QJsonArray{}},
                               {"quota", QJsonValue::Null},
                               {"used", 48200},
                               {"remaining", QJsonValue::Null},
                               {"period_key", ""},
                               {"restart_at", QJsonValue::Null}};
        }
        // The figures must add up: 125400 used and 874600 remaining make the quota of 1000000. The
        // period is worked out on each request, so it follows the calendar month.
        return QJsonObject{{"id", "g-11"},
                           {"name", "Sales Assistant"},
                           {"working_style", "detailed"},
                           {"tone", QJsonArray{"professional"}},
                           {"quota", 1000000},
                           {"used", 125400},
                           {"remaining", 874600},
                           {"period_key", QDate::currentDate().toString(QStringLiteral("yyyy-MM"))},
                           {"restart_at", QJsonValue::Null}};
    };
    // Lists the provider and model pairs behind the assistant, empty for users other than "1". The
    // first ChatGPT row repeats the quota, used and remaining figures of gemOf, so change the two
    // together.
    const auto providersOf = [&accounts](const DevAccounts::User& user) {
        if (user.id != QLatin1String("1")) {
            return QJsonArray{};
        }
        if (devAiIndividualMode(accounts, user)) {
            // This row leaves the quota fields out altogether, while the unlimited rows below send
            // them as null, so the app meets both forms.
            return QJsonArray{QJsonObject{{"provider", "gemini"}, {"model", "gemini-2.0-flash"}}};
        }
        // ChatGPT twice: the sheet shows one ChatGPT section with both models.
        return QJsonArray{QJsonObject{{"provider", "chatgpt"},
                                      {"model", "gpt-4o"},
                                      {"quota", 1000000},
                                      {"used", 125400},
                                      {"remaining", 874600}},
                          QJsonObject{{"provider", "chatgpt"},
                                      {"model", "gpt-4o-mini"},
                                      {"quota", QJsonValue::Null},
                                      {"used", 0},
                                      {"remaining", QJsonValue::Null}},
                          QJsonObject{{"provider", "claude"},
                                      {"model", "claude-sonnet-4"},
                                      {"quota", QJsonValue::Null},
                                      {"used", 0},
                                      {"remaining", QJsonValue::Null}}};
    };

    // Combines the stored behaviour with the two computed parts. The first read also creates the
    // stored entry, through behaviorOf.
    backend.on("GET", QStringLiteral("/bot-behaviors"),
               [&accounts, behaviorOf, gemOf, providersOf](const FakeHttpRequest& r) {
                   DevAccounts::User* user = accounts.signedInUser(r);
                   if (!user) {
                       return DevAccounts::unauthenticated();
                   }
                   return FakeHttpReply::json(
                       200, QJsonObject{{"data", QJsonObject{{"bot_behavior", behaviorOf(*user)},
                                                             {"gem", gemOf(*user)},
                                                             {"providers", providersOf(*user)}}}});
               });

    // Multipart: what is sent replaces what is stored; a name left empty is refused.
    backend.on("POST", QStringLiteral("/bot-behaviors"),
               [&backend, &accounts, behaviorOf](const FakeHttpRequest& r) {
                   DevAccounts::User* user = accounts.signedInUser(r);
                   if (!user) {
                       return DevAccounts::unauthenticated();
                   }
                   // A part name sent twice keeps its last value here, which is why the repeated
                   // "tone[]" parts are gathered in an array of their own.
                   QHash<QString, QString> fields;
                   QJsonArray tones;
                   // Tells "no tones sent" apart from a new selection; without it, a save that
                   // only changes the name would clear the stored tones.
                   bool tonesSent = false;
                   for (const FakeHttpPart& part : r.multipartParts()) {
                       if (part.name == QLatin1String("tone[]")) {
                           tones.append(QString::fromUtf8(part.body));
                           tonesSent = true;
                       } else {
                           fields.insert(part.name, QString::fromUtf8(part.body));
                       }
                   }
                   // A reference into the store: the assignments below are the save itself, with
                   // no later write back.
                   QJsonObject& behavior = behaviorOf(*user);
                   // A name that was sent wins even when blank, so three spaces are trimmed to
                   // nothing and refused although a name is stored. Only when the field is absent
                   // does the stored name count.
                   const QString name = fields.contains(QStringLiteral("name"))
                                            ? fields.value(QStringLiteral("name")).trimmed()
                                            : behavior.value("name").toString().trimmed();
                   // This check stands before the first assignment, so a refused request leaves
                   // the stored values as they were.
                   if (name.isEmpty()) {
                       return DevAccounts::error(422, QStringLiteral("The name field is required."),
                                                 QStringLiteral("name"));
                   }
                   behavior["name"] = name;
                   // A field sent empty is stored as an empty string; a field not sent keeps its
                   // old value.
                   for (const char* key : {"gender", "working_style"}) {
                       if (fields.contains(QString::fromLatin1(key))) {
                           behavior[QString::fromLatin1(key)] =
                               fields.value(QString::fromLatin1(key));
                       }
                   }
                   if (tonesSent) {
                       behavior["tone"] = tones;
                   }
                   const QString type = fields.value(QStringLiteral("profile_type"));
                   const QString profileId = fields.value(QStringLiteral("profile_id"));
                   // The picture changes only when type and id arrive together; one without the
                   // other leaves the stored profile alone.
                   if (!profileId.isEmpty() && !type.isEmpty()) {
                       QString url;
                       // An attachment takes its address from the upload store; an id not found
                       // there leaves the url empty.
                       if (type == QLatin1String("attachment")) {
                           if (const DevUploads::Stored* stored =
                                   DevUploads::of(backend).stored(profileId)) {
                               url = stored->url;
                           }
                       } else {
                           static const QHash<QString, QString> predefined{
                               {"av-1", "assets/svgs/ai_avatar/default.svg"},
                               {"av-2", "assets/svgs/brain_icon.svg"},
                               {"av-3", "/dev-ai-avatars/owl.svg"},
                               {"av-4", "/dev-avatars/avatar-sun.png"}};
                           url = predefined.value(profileId);
                           // Paths with a leading slash, such as the one for "av-3", are completed
                           // with the request's host. Those starting with "assets/" stay as they
                           // are.
                           if (url.startsWith(u'/')) {
                               url = QStringLiteral("http://") + devRequestHost(r) + url;
                           }
                       }
                       // The two flat fields and the nested profile object describe the same
                       // choice and are written together. The id also serves as the profile's
                       // name.
                       behavior["profile_type"] = type;
                       behavior["profile_id"] = profileId;
                       behavior["profile"] =
                           QJsonObject{{"id", profileId}, {"name", profileId}, {"url", url}};
                   }
                   printLine(QStringLiteral("AI     %1 saved the assistant behaviour \"%2\"")
                                 .arg(user->name, name));
                   // The behaviour sits directly under "data" here, whereas the GET route nests it
                   // under "bot_behavior".
                   return FakeHttpReply::json(200, QJsonObject{{"data", behavior}});
               });

    // A QJsonObject sorts its keys, which would move "expertise_level" ahead of "gender", so the
    // reply is sent as ready text. The raw string pieces are joined by the compiler, so a comma
    // between two entries has to stand inside one of the pieces.
    backend.on("GET", QStringLiteral("/llm/bot-behavior-options"), [&accounts](const FakeHttpRequest& r) {
        if (!accounts.signedInUser(r)) {
            return DevAccounts::unauthenticated();
        }
        // Written as text so the categories keep this order.
        return FakeHttpReply::bytes(
            200,
            R"({"gender":[{"value":"male","label":"Male"},{"value":"female","label":"Female"}],)"
            R"("tone":[{"value":"formal","label":"Formal"},{"value":"casual","label":"Casual"},)"
            R"({"value":"friendly","label":"Friendly"},{"value":"professional","label":"Professional"},)"
            R"({"value":"humorous","label":"Humorous"},{"value":"empathetic","label":"Empathetic"}],)"
            R"("working_style":[{"value":"concise","label":"Concise"},{"value":"detailed","label":"Detailed"},)"
            R"({"value":"step_by_step","label":"Step by step"},{"value":"creative","label":"Creative"},)"
            R"({"value":"analytical","label":"Analytical"}],)"
            R"("expertise_level":[{"value":"beginner","label":"Beginner"},)"
            R"({"value":"intermediate","label":"Intermediate"},{"value":"expert","label":"Expert"}]})",
            "application/json");
    });
}
