#include "dev_accounts.h"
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

struct DevAiConfig {
    QString id;
    QString provider;
    QString apiKey;
};

struct DevAiApiWorld {
    // Company id, or "<user id>/<company id>" for a member's own keys.
    QHash<QString, QList<DevAiConfig>> configs;
    int nextId = 1;
};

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

QString devAiOwner(const DevAccounts::User& user, bool individual) {
    return individual ? user.id + "/" + user.currentCompanyId : user.currentCompanyId;
}

bool devAiIndividualMode(DevAccounts& accounts, const DevAccounts::User& user) {
    const DevAccounts::Company* company = accounts.company(user.currentCompanyId);
    return company && company->llmConfigMode == QLatin1String("individual");
}

} // namespace

void seedAiApi(FakeBackend& backend) {
    DevAccounts& accounts = DevAccounts::of(backend);
    auto world = std::make_shared<DevAiApiWorld>();
    // Shwe Pyi has its ChatGPT key connected for the whole company.
    if (const DevAccounts::Company* shwePyi = accounts.company(QStringLiteral("1"));
        shwePyi && shwePyi->name.startsWith(QLatin1String("Shwe Pyi"))) {
        world->configs[shwePyi->id].append({QStringLiteral("cfg-%1").arg(world->nextId++),
                                            QStringLiteral("chatgpt"),
                                            QStringLiteral("sk-shwepyi-9f3KqL2mX7vT4wZ8")});
    }

    backend.on("GET", QStringLiteral("/llm/configs"), [&accounts, world](const FakeHttpRequest& r) {
        DevAccounts::User* user = accounts.signedInUser(r);
        if (!user) {
            return DevAccounts::unauthenticated();
        }
        QJsonArray rows;
        const QString owner = devAiOwner(*user, devAiIndividualMode(accounts, *user));
        for (const DevAiConfig& config : world->configs.value(owner)) {
            rows.append(devAiConfigJson(config));
        }
        return FakeHttpReply::json(200, QJsonObject{{"data", rows}});
    });

    for (const bool individual : {false, true}) {
        const QString base = individual ? QStringLiteral("/llm/individual-configs/provider")
                                        : QStringLiteral("/llm/company-config/provider");
        backend.on("POST", base, [&accounts, world, individual](const FakeHttpRequest& r) {
            DevAccounts::User* user = accounts.signedInUser(r);
            if (!user) {
                return DevAccounts::unauthenticated();
            }
            const QJsonObject body = r.jsonObject();
            const QString provider = body.value("provider").toString();
            const QString key = body.value("api_key").toString();
            if (provider.isEmpty()) {
                return DevAccounts::error(422, QStringLiteral("The provider field is required."),
                                          QStringLiteral("provider"));
            }
            if (!key.startsWith(QLatin1String("sk-")) || key.size() < 20) {
                return DevAccounts::error(422, QStringLiteral("The API key is invalid."),
                                          QStringLiteral("api_key"));
            }
            QList<DevAiConfig>& list = world->configs[devAiOwner(*user, individual)];
            for (DevAiConfig& config : list) {
                if (config.provider == provider) {
                    config.apiKey = key;
                    return FakeHttpReply::json(200, QJsonObject{{"data", devAiConfigJson(config)}});
                }
            }
            list.append({QStringLiteral("cfg-%1").arg(world->nextId++), provider, key});
            return FakeHttpReply::json(200, QJsonObject{{"data", devAiConfigJson(list.last())}});
        });
        backend.on(
            "POST", base + QStringLiteral("/{id}"),
            [&accounts, world, individual](const FakeHttpRequest& r) {
                DevAccounts::User* user = accounts.signedInUser(r);
                if (!user) {
                    return DevAccounts::unauthenticated();
                }
                QList<DevAiConfig>& list = world->configs[devAiOwner(*user, individual)];
                const QString id = r.param(QStringLiteral("id"));
                // The config id, or the provider key of a config without one.
                const qsizetype removed = list.removeIf(
                    [&id](const DevAiConfig& c) { return c.id == id || c.provider == id; });
                if (removed == 0) {
                    return DevAccounts::error(404, QStringLiteral("No such API key."));
                }
                return FakeHttpReply::json(200, QJsonObject{{"message", "API key disconnected."}});
            });
    }

    backend.on("GET", QStringLiteral("/llm/models"), [&accounts](const FakeHttpRequest& r) {
        if (!accounts.signedInUser(r)) {
            return DevAccounts::unauthenticated();
        }
        const QString provider = r.query.queryItemValue(QStringLiteral("provider"));
        static const QHash<QString, QStringList> models{
            {"chatgpt", {"gpt-4o", "gpt-4o-mini", "o3-mini"}},
            {"gemini", {"gemini-2.0-flash", "gemini-1.5-pro"}},
            {"claude", {"claude-sonnet-4", "claude-haiku-3.5"}},
            {"openrouter", {"openrouter/auto", "meta-llama/llama-3.3-70b"}},
            {"mimo", {"mimo-7b", "mimo-vl"}},
            {"superai", {"superai-large", "superai-fast"}},
        };
        if (provider == QLatin1String("nvidia")) {
            return DevAccounts::error(502, QStringLiteral("The model list is unavailable."));
        }
        // deepseek offers nothing yet.
        return FakeHttpReply::json(
            200, QJsonObject{{"data", QJsonArray::fromStringList(models.value(provider))}});
    });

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

    backend.on("GET", QStringLiteral("/bot-behaviors"), [&accounts](const FakeHttpRequest& r) {
        DevAccounts::User* user = accounts.signedInUser(r);
        if (!user) {
            return DevAccounts::unauthenticated();
        }
        const QDate today = QDate::currentDate();
        const QJsonObject behavior{
            {"id", "bb-" + user->id},
            {"name", "Thuzar"},
            {"profile_type", "avatar"},
            {"profile_id", "av-1"},
            {"profile",
             QJsonObject{{"id", "av-1"}, {"name", "Owl"}, {"url", "assets/svgs/ai_api.svg"}}},
            {"gender", "female"},
            {"tone", QJsonArray{"friendly", "professional"}},
            {"working_style", "concise"}};
        const QJsonObject gem{{"id", "g-11"},
                              {"name", "Sales Assistant"},
                              {"working_style", "detailed"},
                              {"tone", QJsonArray{"friendly"}},
                              {"quota", 1000000},
                              {"used", 125400},
                              {"remaining", 874600},
                              {"period_key", today.toString(QStringLiteral("yyyy-MM"))},
                              {"restart_at", QJsonValue::Null}};
        const QJsonArray providers{QJsonObject{{"provider", "chatgpt"},
                                               {"model", "gpt-4o"},
                                               {"quota", 1000000},
                                               {"used", 125400},
                                               {"remaining", 874600}},
                                   QJsonObject{{"provider", "claude"},
                                               {"model", "claude-sonnet-4"},
                                               {"quota", QJsonValue::Null},
                                               {"used", 0},
                                               {"remaining", QJsonValue::Null}}};
        return FakeHttpReply::json(200,
                                   QJsonObject{{"data", QJsonObject{{"bot_behavior", behavior},
                                                                    {"gem", gem},
                                                                    {"providers", providers}}}});
    });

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
            R"({"value":"analytical","label":"Analytical"}]})",
            "application/json");
    });
}
