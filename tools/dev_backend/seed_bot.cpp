// The company bots of the dev backend: three bot records (one inactive, one with a webhook
// secret, one without a picture) whose roster members are Shwe Pyi's bot rows, 45 attachable
// conversations served 20 a page, create (a fresh key under "credentials"), update and
// attach with whole-set semantics; the member profile and role writes of the member page;
// and a switch that answers the first write after each upload with "upload_not_completed".
#include "dev_accounts.h"
#include "dev_files.h"
#include "dev_paging.h"
#include "dev_uploads.h"
#include "dev_world.h"
#include "fake_backend.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QUuid>

#include <memory>

namespace {

// One bot record. The seed list in seedBot fills it by position, so a new or moved field has to be
// matched in each seeded row.
struct DevBot {
    QString id;
    // The user behind the bot. It also names the picture file in the address that json() builds.
    QString userId;
    QString name;
    QString description;
    QString status;
    bool hasPicture = false;
    QString webhookUrl;
    QString webhookSecret;
    QString uploadId;
    // The attached conversations, by slug and in the order they were last sent.
    QStringList slugs;
};

// The state behind the bot and member profile routes. It is held in memory only, so each start
// begins again from the seeded rows.
struct DevBotWorld {
    QList<DevBot> bots;
    QList<QJsonObject> conversations;
    // The seeded bots use the ids 1 to 3, so the first created bot gets 4.
    int nextId = 4;
    // Whether the first write naming an upload is refused as not yet registered.
    DevUploadSettling settling;

    // Gives a pointer into the list, or null for an unknown id. Use it within the request and
    // before anything is appended to bots, since growing the list can move its elements.
    DevBot* find(const QString& id) {
        for (DevBot& bot : bots) {
            if (bot.id == id) {
                return &bot;
            }
        }
        return nullptr;
    }
    // A slug that isn't among the seeded rooms still gives a row, with the slug standing in for id
    // and name. This matters because the attach route stores whatever slugs it is sent.
    QJsonObject conversation(const QString& slug) const {
        for (const QJsonObject& c : conversations) {
            if (c.value("slug").toString() == slug) {
                return c;
            }
        }
        return QJsonObject{{"id", slug}, {"slug", slug}, {"name", slug}};
    }
    // The row that clients see. The webhook secret itself never goes into it, only whether one is
    // set, and an empty webhook address goes out as null. The host comes from the request, so the
    // picture address uses the host through which the client reached the backend.
    QJsonObject json(const DevBot& bot, const QString& host) const {
        QJsonArray attached;
        for (const QString& slug : bot.slugs) {
            attached.append(conversation(slug));
        }
        return QJsonObject{
            {"id", bot.id},
            {"user_id", bot.userId},
            {"name", bot.name},
            {"description", bot.description},
            {"status", bot.status},
            {"profile",
             bot.hasPicture
                 ? QJsonValue(QStringLiteral("http://%1/dev-avatars/%2.png").arg(host, bot.userId))
                 : QJsonValue(QJsonValue::Null)},
            {"webhook_url",
             bot.webhookUrl.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(bot.webhookUrl)},
            {"has_webhook_secret", !bot.webhookSecret.isEmpty()},
            {"conversations", attached},
        };
    }
    // "upload_not_completed" the first time an upload is named while the switch is on.
    bool refuseUnsettled(const QJsonObject& body) {
        // The bot writes and the member profile write all ask this one settling object, so they
        // share the switch and its record of uploads.
        return settling.refuses(body.value("upload_id").toString());
    }
};

// Cuts one page out of a complete list. A per_page of 500 becomes 100; a missing or unreadable one
// reads as 0 and becomes 1. A page below 1, or none, means the first page.
FakeHttpReply devBotPage(const FakeHttpRequest& request, const QJsonArray& all) {
    const int perPage = std::clamp(request.query.queryItemValue("per_page").toInt(), 1, 100);
    const int page = std::max(1, request.query.queryItemValue("page").toInt());
    return FakeHttpReply::json(
        200, devPage(page, perPage, all.size(), [&all](qsizetype i) { return all.at(i); }));
}

} // namespace

void seedBot(FakeBackend& backend) {
    DevAccounts& accounts = DevAccounts::of(backend);
    // Each handler that needs the world holds a copy of this pointer, so the world lives as long
    // as the last of them.
    auto world = std::make_shared<DevBotWorld>();
    // At 20 a page, the 45 rooms fill two pages and leave 5 for a third. The member count runs
    // from 3 to 11: room 1 has 4, room 8 has 11 and room 9 has 3.
    for (int i = 1; i <= 45; ++i) {
        world->conversations.append(QJsonObject{{"id", QStringLiteral("bot-room-%1").arg(i)},
                                                {"slug", QStringLiteral("bot-room-%1").arg(i)},
                                                {"name", QStringLiteral("Project Room %1").arg(i)},
                                                {"type", "group"},
                                                {"member_count", 3 + i % 9}});
    }
    // The three rows differ so that the client's cases can all be seen: with and without a
    // picture, a secret, a webhook address and attached rooms, and one inactive bot.
    world->bots = {
        {"1",
         "398",
         "Shwe Pyi Assistant",
         "Answers questions about orders and stock.",
         "active",
         true,
         "https://hooks.shwepyitrading.example/webhook",
         "dev-hook-secret",
         QString(),
         {"bot-room-1", "bot-room-2"}},
        {"2",
         "399",
         "Stock Alert Bot",
         "Posts low-stock alerts.",
         "active",
         false,
         "https://alerts.shwepyitrading.example/webhook",
         QString(),
         QString(),
         {"bot-room-3"}},
        {"3",
         "397",
         "Old Report Bot",
         "Retired.",
         "inactive",
         false,
         QString(),
         QString(),
         QString(),
         {}},
    };
    // Copied into the handlers, while the accounts inside it stay a reference. The handlers using
    // it ask it before they look anything up, so a caller who isn't signed in gets the same answer
    // for known and unknown bots.
    const auto signedIn = [&accounts](const FakeHttpRequest& request) {
        return accounts.signedInUser(request) != nullptr;
    };

    backend.on("GET", QStringLiteral("/bots"), [world, signedIn](const FakeHttpRequest& request) {
        if (!signedIn(request)) {
            return DevAccounts::unauthenticated();
        }
        QJsonArray all;
        for (const DevBot& bot : world->bots) {
            all.append(world->json(bot, devRequestHost(request)));
        }
        return devBotPage(request, all);
    });
    backend.on("GET", QStringLiteral("/bots/{id}"),
               [world, signedIn](const FakeHttpRequest& request) {
                   if (!signedIn(request)) {
                       return DevAccounts::unauthenticated();
                   }
                   const DevBot* bot = world->find(request.param("id"));
                   if (!bot) {
                       return FakeHttpReply::json(404, QJsonObject{{"message", "bot_not_found"}});
                   }
                   return FakeHttpReply::json(
                       200, QJsonObject{{"data", world->json(*bot, devRequestHost(request))}});
               });
    backend.on("GET", QStringLiteral("/bots/{id}/attachable-conversations"),
               [world, signedIn](const FakeHttpRequest& request) {
                   if (!signedIn(request)) {
                       return DevAccounts::unauthenticated();
                   }
                   // The bot id in the path is not looked up: the same rooms come back for each
                   // bot, including those already attached to it.
                   QJsonArray all;
                   for (const QJsonObject& conversation : world->conversations) {
                       all.append(conversation);
                   }
                   return devBotPage(request, all);
               });
    backend.on("GET", QStringLiteral("/conversation/{slug}/bots"),
               [world, signedIn](const FakeHttpRequest& request) {
                   if (!signedIn(request)) {
                       return DevAccounts::unauthenticated();
                   }
                   const QString slug = request.param("slug");
                   QJsonArray all;
                   // Every bot is listed, inactive ones too, and is_attached tells which of them
                   // hold this conversation. For bot-room-3 only bot 2 has it set at the start.
                   for (const DevBot& bot : world->bots) {
                       all.append(QJsonObject{{"id", bot.id},
                                              {"name", bot.name},
                                              {"status", bot.status},
                                              {"profile", QJsonValue(QJsonValue::Null)},
                                              {"is_attached", bot.slugs.contains(slug)},
                                              {"can_attach", true},
                                              {"can_detach", true}});
                   }
                   return devBotPage(request, all);
               });
    backend.on("POST", QStringLiteral("/bots/{id}/conversations"),
               [world, signedIn](const FakeHttpRequest& request) {
                   if (!signedIn(request)) {
                       return DevAccounts::unauthenticated();
                   }
                   DevBot* bot = world->find(request.param("id"));
                   if (!bot) {
                       return FakeHttpReply::json(404, QJsonObject{{"message", "bot_not_found"}});
                   }
                   // The whole set: conversations left out are detached.
                   bot->slugs.clear();
                   // Bot 1 starts with rooms 1 and 2; after a post of rooms 2 and 7 it has just
                   // those two. An empty list, or a body without slugs, detaches everything.
                   for (const QJsonValue& slug : request.jsonObject().value("slugs").toArray()) {
                       bot->slugs.append(slug.toString());
                   }
                   return FakeHttpReply::json(200, QJsonObject{{"message", "Bot updated."}});
               });
    backend.on("POST", QStringLiteral("/bots"), [world, signedIn](const FakeHttpRequest& request) {
        if (!signedIn(request)) {
            return DevAccounts::unauthenticated();
        }
        const QJsonObject body = request.jsonObject();
        // Comes before the id is taken and the bot is stored, so a refused create leaves no
        // half-made bot and the client can send the same body again.
        if (world->refuseUnsettled(body)) {
            return DevUploadSettling::notCompleted();
        }
        const QString name = body.value("name").toString().trimmed();
        if (name.isEmpty()) {
            return FakeHttpReply::json(422, QJsonObject{{"message", "name_required"}});
        }
        DevBot bot;
        // The user id follows from the bot id: bot 4 becomes user 904, which keeps created bots
        // clear of the seeded users 397 to 399.
        bot.id = QString::number(world->nextId++);
        bot.userId = QString::number(900 + bot.id.toInt());
        bot.name = name;
        bot.description = body.value("description").toString();
        bot.status = QStringLiteral("active");
        // The mere presence of the key gives the bot a picture; the uploaded file itself is not
        // looked at here.
        bot.hasPicture = body.contains("upload_id");
        bot.webhookUrl = body.value("webhook_url").toString();
        bot.webhookSecret = body.value("webhook_secret").toString();
        world->bots.append(bot);
        // Made anew for each create and sent in this reply alone. DevBot has no field for it, so
        // the later reads of the bot can't show it again.
        const QString key =
            QStringLiteral("dev_bot_") + QUuid::createUuid().toString(QUuid::WithoutBraces);
        return FakeHttpReply::json(201,
                                   QJsonObject{{"data", world->json(bot, devRequestHost(request))},
                                               {"credentials", QJsonObject{{"api_key", key}}}});
    });
    backend.on("POST", QStringLiteral("/bots/{id}"),
               [world, signedIn](const FakeHttpRequest& request) {
                   if (!signedIn(request)) {
                       return DevAccounts::unauthenticated();
                   }
                   DevBot* bot = world->find(request.param("id"));
                   if (!bot) {
                       return FakeHttpReply::json(404, QJsonObject{{"message", "bot_not_found"}});
                   }
                   // Unlike the conversation list above, this is a partial update: a key that is
                   // absent leaves its field as it was, while a key sent with an empty text clears
                   // it. An emptied webhook_url then reads as null, and an emptied webhook_secret
                   // turns has_webhook_secret to false.
                   const QJsonObject body = request.jsonObject();
                   // Asked before the first field changes, so a refused update leaves the bot
                   // exactly as it was.
                   if (world->refuseUnsettled(body)) {
                       return DevUploadSettling::notCompleted();
                   }
                   if (body.contains("name")) {
                       bot->name = body.value("name").toString();
                   }
                   if (body.contains("description")) {
                       bot->description = body.value("description").toString();
                   }
                   if (body.contains("webhook_url")) {
                       bot->webhookUrl = body.value("webhook_url").toString();
                   }
                   if (body.contains("webhook_secret")) {
                       bot->webhookSecret = body.value("webhook_secret").toString();
                   }
                   if (body.contains("upload_id")) {
                       bot->hasPicture = true;
                   }
                   return FakeHttpReply::json(200, QJsonObject{{"message", "Bot updated."}});
               });
    // Loopback only: {"settle_uploads": true} refuses the first write after each upload.
    backend.on("POST", QStringLiteral("/debug/bots"), [world](const FakeHttpRequest& request) {
        // This route asks for no sign-in; the address of the caller is its only condition.
        if (!request.peerAddress.isLoopback()) {
            return FakeHttpReply::json(403, QJsonObject{{"message", "forbidden"}});
        }
        // A missing value, or one that isn't a JSON boolean, reads as false and turns the switch
        // off. The reply gives the state after the change.
        world->settling.set(request.jsonObject().value("settle_uploads").toBool());
        return FakeHttpReply::json(200, QJsonObject{{"settle_uploads", world->settling.on}});
    });

    backend.on("POST", QStringLiteral("/company/member-list/{id}/profile"),
               [world, signedIn](const FakeHttpRequest& request) {
                   if (!signedIn(request)) {
                       return DevAccounts::unauthenticated();
                   }
                   // The refusal for an unsettled upload comes before the name check, in the same
                   // order as in the bot create route.
                   if (world->refuseUnsettled(request.jsonObject())) {
                       return DevUploadSettling::notCompleted();
                   }
                   if (request.jsonObject().value("name").toString().trimmed().isEmpty()) {
                       return FakeHttpReply::json(422, QJsonObject{{"message", "name_required"}});
                   }
                   // Nothing is stored: the route checks the name and answers, so a later read of
                   // the member shows no change from here.
                   return FakeHttpReply::json(200, QJsonObject{{"message", "Profile updated."}});
               });
    backend.on("POST", QStringLiteral("/company/update-member-role"),
               [signedIn](const FakeHttpRequest& request) {
                   if (!signedIn(request)) {
                       return DevAccounts::unauthenticated();
                   }
                   const QJsonObject body = request.jsonObject();
                   // Both ids have to be JSON strings, because toString() gives an empty text for
                   // a number and the write is then refused. An accepted role is not stored
                   // either.
                   if (body.value("user_id").toString().isEmpty() ||
                       body.value("role_id").toString().isEmpty()) {
                       return FakeHttpReply::json(
                           422, QJsonObject{{"message", "failed_to_update_role_please_try_again"}});
                   }
                   return FakeHttpReply::json(200, QJsonObject{{"message", "Role updated."}});
               });
}
