/*
 * Registers conversation membership routes on the fake backend, as handlers built from a few
 * common lambdas. Most read the slug from the path and go through open, which settles sign-in and
 * access first; member adds the lookup of one participant on top of it. Participant, pending and
 * ban lists are changed in the DevChatWorld conversation itself, while chosen roles and outside
 * invitations live in a MembershipState that the handlers share. The sample outside invitations
 * are made on demand, so a handler that touches that list has to call seedExternal before it reads
 * or appends.
 */
#include "dev_accounts.h"
#include "dev_chat_world.h"
#include "dev_console.h"
#include "dev_roles.h"
#include "dev_world.h"

#include "fake_backend.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>

#include <memory>
#include <tuple>

// A conversation's membership: its members by status with their conversation roles (the
// creator owns it, the first other member is an admin whose key is written "Admin", the
// next an observer), pending members, outside users' invitations in the external
// conversations, bans (told on the member's private channel), role changes, both kinds of
// invitation cancel and resend, conversation invitations of company members, and the member
// book's personal chat. Invitations print one line each; no mail goes out.
namespace {

const QString kMembersUserChannelPrefix = QStringLiteral("private-App.Models.User.");

// An invitation to somebody known by address alone. Such people have no id in participantIds, so
// they are kept apart from pending members and found by the invitation's own id.
struct ExternalInvite {
    QString id;
    QString email;
    // Empty when no name is known for the address; the list then answers user as null in place of
    // an object with a blank name.
    QString name;
    QString invitedById;
};

// What the handlers remember beside the conversation itself. It belongs to one call of
// seedConversationMembers, so another backend starts with no written roles and its invitation ids
// at 1.
struct MembershipState {
    // conversation slug -> member id -> role key as written
    QHash<QString, QHash<QString, QString>> roles;
    // Keyed by slug. The presence of a key, even with an empty list, means the samples are not to
    // be added again.
    QHash<QString, QList<ExternalInvite>> external;
    // One counter for the invitations of all conversations, so an id is not reused after a cancel
    // or in another conversation.
    int nextInvite = 1;
};

// Joins the slug and the member id: sales and 104 give sales.104. The members list hands this out
// and the ban and role routes compare against it, so both sides have to build it here.
QString participantIdOf(const QString& slug, const QString& memberId) {
    return slug + QLatin1Char('.') + memberId;
}

// Takes the first role it finds, in this order: one written by a route, one seeded with the
// conversation, the creator's, then one by place among the participants. A role written for the
// creator therefore hides "owner".
QString roleOf(MembershipState& state, const DevChatWorld::Conversation& c, const QString& id) {
    const QHash<QString, QString> written = state.roles.value(c.slug);
    if (const auto role = written.constFind(id); role != written.cend()) {
        return *role;
    }
    if (const auto seeded = c.roles.constFind(id); seeded != c.roles.cend()) {
        return *seeded;
    }
    if (c.creatorId == id) {
        return QStringLiteral("owner");
    }
    // Counted without the creator: the first other member is an admin, the next an observer.
    QStringList others = c.participantIds;
    // With participants 1, 104, 101, 102 and creator 1, the others are 104, 101, 102: 104 is
    // "Admin", 101 "observer", 102 "participant". An id outside the list gets index -1 and ends as
    // "participant". The place is worked out at each call, so when 104 leaves, 101 moves up to
    // "Admin" unless a role was written or seeded for it.
    others.removeAll(c.creatorId);
    const qsizetype index = others.indexOf(id);
    if (index == 0) {
        return QStringLiteral("Admin");
    }
    return index == 1 ? QStringLiteral("observer") : QStringLiteral("participant");
}

// The ban is tested first, so a member on both lists counts as banned. An id on neither list is
// active, whether or not it takes part.
QString statusOf(const DevChatWorld::Conversation& c, const QString& id) {
    if (c.bannedIds.contains(id)) {
        return QStringLiteral("banned");
    }
    return c.pendingIds.contains(id) ? QStringLiteral("pending") : QStringLiteral("active");
}

} // namespace

void seedConversationMembers(FakeBackend& backend) {
    DevAccounts& accounts = DevAccounts::of(backend);
    DevChatWorld& world = DevChatWorld::of(backend);
    // The handlers run after this function has returned. Each copy of the pointer keeps the state
    // alive and leads to the same object, so a role written by one request is seen by the next.
    auto state = std::make_shared<MembershipState>();

    // The conversation the signed-in user may see, or the refusal.
    const auto open = [&accounts,
                       &world](const FakeHttpRequest& request,
                               DevChatWorld::Conversation** found) -> std::optional<FakeHttpReply> {
        // Sign-in is settled before the slug is looked at, so a caller without a session gets the
        // same answer for a real and an invented conversation.
        DevAccounts::User* user = accounts.signedInUser(request);
        if (!user) {
            return DevAccounts::unauthenticated();
        }
        DevChatWorld::Conversation* c = world.conversation(request.param(QStringLiteral("slug")));
        // A missing conversation and one the user may not enter get the same 404, so the answer
        // does not tell which it was.
        if (!c || !world.canAccess(user->id, *c)) {
            return DevAccounts::error(404, QStringLiteral("Conversation not found."));
        }
        *found = c;
        // An empty optional means go on: the handler returns the refusal if there is one and
        // otherwise uses *found, which is set on this path alone.
        return std::nullopt;
    };
    const auto nameOf = [&accounts, &world](const QString& id) {
        if (const DevChatWorld::Person* person = world.person(id)) {
            return std::pair{person->name, person->email};
        }
        if (const DevAccounts::User* user = accounts.user(id)) {
            return std::pair{user->name, user->email};
        }
        // An unknown id gives two empty strings, not a failure. The member book's chat route takes
        // an empty name as the sign to try the roster.
        return std::pair{QString(), QString()};
    };
    // Adds two sample invitations the first time an external conversation is asked about. The key
    // test keeps them from coming back after both were cancelled, because the emptied list stays
    // in the hash.
    const auto seedExternal = [state](const DevChatWorld::Conversation& c) {
        if (c.external && !state->external.contains(c.slug)) {
            // Braced initialisers run from left to right, so on a fresh state the first
            // conversation gets ids 1 and 2, and an invitation sent next gets 3. The second sample
            // has no name, which gives the list a row whose user is null.
            state->external.insert(c.slug,
                                   {{QString::number(state->nextInvite++),
                                     "thiri.aung@partner.example", "Thiri Aung", c.creatorId},
                                    {QString::number(state->nextInvite++),
                                     "kyaw.zin@vendor.example", "", c.creatorId}});
        }
    };

    backend.on("GET", QStringLiteral("/conversation/{slug}/members"),
               [open, nameOf, state, &world](const FakeHttpRequest& request) {
                   DevChatWorld::Conversation* c = nullptr;
                   if (auto refused = open(request, &c)) {
                       return *refused;
                   }
                   const QString wanted = request.query.queryItemValue(QStringLiteral("status"));
                   QJsonArray rows;
                   for (const QString& id : c->participantIds) {
                       const QString status = statusOf(*c, id);
                       // Without a status the filter is off and active, pending and banned members
                       // are all listed. A value that is none of the three gives an empty list
                       // with 200, not an error.
                       if (!wanted.isEmpty() && status != wanted) {
                           continue;
                       }
                       const auto [name, email] = nameOf(id);
                       const DevChatWorld::Person* person = world.person(id);
                       // The company-wide role, apart from the conversation role: the creator is
                       // shown as owner whatever the world says, and an id without a person or
                       // with a blank role falls back to staff.
                       const QString systemRole = c->creatorId == id ? QStringLiteral("owner")
                                                  : person && !person->systemRole.isEmpty()
                                                      ? person->systemRole
                                                      : QStringLiteral("staff");
                       rows.append(QJsonObject{{"id", id},
                                               {"participant_id", participantIdOf(c->slug, id)},
                                               {"conversation_role", roleOf(*state, *c, id)},
                                               {"system_role", systemRole},
                                               {"name", name},
                                               {"email", email},
                                               {"is_external", false},
                                               {"profile", QJsonValue::Null},
                                               {"conversation", c->slug},
                                               {"user_status", "offline"},
                                               {"status", status}});
                   }
                   return FakeHttpReply::json(200, QJsonObject{{"data", rows}});
               });

    backend.on("GET", QStringLiteral("/conversation/{slug}/external-invitations"),
               [open, state, seedExternal](const FakeHttpRequest& request) {
                   DevChatWorld::Conversation* c = nullptr;
                   if (auto refused = open(request, &c)) {
                       return *refused;
                   }
                   seedExternal(*c);
                   QJsonArray rows;
                   for (const ExternalInvite& invite : state->external.value(c->slug)) {
                       rows.append(QJsonObject{
                           {"id", invite.id},
                           {"email", invite.email},
                           {"status", "pending"},
                           {"chat_role", "participant"},
                           {"user", invite.name.isEmpty()
                                        ? QJsonValue(QJsonValue::Null)
                                        : QJsonValue(QJsonObject{{"name", invite.name},
                                                                 {"profile", QJsonValue::Null}})},
                           {"invited_by", QJsonObject{{"id", invite.invitedById}, {"name", ""}}}});
                   }
                   return FakeHttpReply::json(200, QJsonObject{{"data", rows}});
               });

    // Ban, unban and role change name the membership by its participant id.
    const auto member = [open](const FakeHttpRequest& request, DevChatWorld::Conversation** c,
                               QString* memberId) -> std::optional<FakeHttpReply> {
        if (auto refused = open(request, c)) {
            return refused;
        }
        const QString participant = request.param(QStringLiteral("participant"));
        // The id is found by composing it for each participant and comparing, not by splitting at
        // the dot, so a slug with a dot in it still works. Banned and pending people are in this
        // list too, which lets an unban or a role change reach them.
        for (const QString& id : (*c)->participantIds) {
            if (participantIdOf((*c)->slug, id) == participant) {
                *memberId = id;
                return std::nullopt;
            }
        }
        return DevAccounts::error(404, QStringLiteral("Member not found."));
    };
    const auto setBanned = [&backend, &world, member](const FakeHttpRequest& request, bool ban) {
        DevChatWorld::Conversation* c = nullptr;
        QString id;
        if (auto refused = member(request, &c, &id)) {
            return *refused;
        }
        if (ban) {
            // A repeated ban leaves one entry, yet it still stamps the conversation and pushes the
            // event again.
            if (!c->bannedIds.contains(id)) {
                c->bannedIds.append(id);
            }
        } else {
            c->bannedIds.removeAll(id);
        }
        c->updatedAt = world.stamp();
        backend.pushEvent(
            kMembersUserChannelPrefix + id,
            ban ? QStringLiteral("ConversationMemberBanned")
                : QStringLiteral("ConversationMemberUnbanned"),
            QJsonObject{{"conversation_slug", c->slug}, {"conversation_name", c->name}});
        return FakeHttpReply::json(
            200, QJsonObject{{"message", ban ? "Member removed." : "Member restored."}});
    };
    backend.on("POST", QStringLiteral("/conversation/{slug}/members/{participant}/ban"),
               [setBanned](const FakeHttpRequest& request) { return setBanned(request, true); });
    backend.on("POST", QStringLiteral("/conversation/{slug}/members/{participant}/unban"),
               [setBanned](const FakeHttpRequest& request) { return setBanned(request, false); });
    backend.on(
        "POST", QStringLiteral("/conversation/{slug}/members/{participant}/change-role"),
        [member, state](const FakeHttpRequest& request) {
            DevChatWorld::Conversation* c = nullptr;
            QString id;
            if (auto refused = member(request, &c, &id)) {
                return *refused;
            }
            const QString role = request.jsonObject().value(QLatin1String("role")).toString();
            // The match is exact and in lower case. A missing role reads as an empty string and is
            // refused here, and so is "owner", which this route gives to nobody.
            if (!QStringList{"admin", "observer", "participant"}.contains(role)) {
                return DevAccounts::error(422, QStringLiteral("The selected role is invalid."),
                                          QStringLiteral("role"));
            }
            // From now on this entry wins over the seeded role and the place in the list, see
            // roleOf. The brackets make the conversation's inner hash on its first change.
            state->roles[c->slug].insert(id, role);
            return FakeHttpReply::json(200, QJsonObject{{"message", "Role changed."}});
        });

    // Pending members are asked about by address.
    const auto pendingByEmail = [open, nameOf](const FakeHttpRequest& request, bool cancel) {
        // Cancel and resend share this search. Members are matched by the address that nameOf
        // knows for their id; outside people are not looked through, as their invitations have
        // routes of their own.
        DevChatWorld::Conversation* c = nullptr;
        if (auto refused = open(request, &c)) {
            return *refused;
        }
        const QString email = request.jsonObject().value(QLatin1String("email")).toString();
        for (const QString& id : c->pendingIds) {
            if (nameOf(id).second.compare(email, Qt::CaseInsensitive) == 0) {
                if (cancel) {
                    c->pendingIds.removeAll(id);
                    c->participantIds.removeAll(id);
                } else {
                    // A resend changes no list; this console line is its whole effect.
                    printLine(QStringLiteral("INVITE again %1 to %2").arg(email, c->slug));
                }
                return FakeHttpReply::json(200, QJsonObject{{"message", "Done."}});
            }
        }
        return DevAccounts::error(404, QStringLiteral("No pending invitation for this email."));
    };
    backend.on("POST", QStringLiteral("/conversation/{slug}/cancel-invitation"),
               [pendingByEmail](const FakeHttpRequest& r) { return pendingByEmail(r, true); });
    backend.on("POST", QStringLiteral("/conversation/{slug}/resend-invitation"),
               [pendingByEmail](const FakeHttpRequest& r) { return pendingByEmail(r, false); });

    const auto externalInvite = [open, state, seedExternal](const FakeHttpRequest& request,
                                                            bool cancel) {
        DevChatWorld::Conversation* c = nullptr;
        if (auto refused = open(request, &c)) {
            return *refused;
        }
        // Seeding comes first so that a sample id can be cancelled or resent even when the list
        // was not fetched before.
        seedExternal(*c);
        // A reference into the hash, so removeAt below changes the stored list and not a copy. A
        // conversation without an entry gets an empty list here, which ends in the 404.
        QList<ExternalInvite>& invites = state->external[c->slug];
        const QString id = request.param(QStringLiteral("id"));
        for (qsizetype i = 0; i < invites.size(); ++i) {
            if (invites[i].id == id) {
                if (cancel) {
                    invites.removeAt(i);
                } else {
                    printLine(
                        QStringLiteral("INVITE again %1 to %2").arg(invites[i].email, c->slug));
                }
                return FakeHttpReply::json(200, QJsonObject{{"message", "Done."}});
            }
        }
        return DevAccounts::error(404, QStringLiteral("Invitation not found."));
    };
    backend.on("POST", QStringLiteral("/conversation/{slug}/external-invitations/{id}/cancel"),
               [externalInvite](const FakeHttpRequest& r) { return externalInvite(r, true); });
    backend.on("POST", QStringLiteral("/conversation/{slug}/external-invitations/{id}/resend"),
               [externalInvite](const FakeHttpRequest& r) { return externalInvite(r, false); });

    backend.on(
        "POST", QStringLiteral("/conversation/{slug}/external-invite"),
        [open, state, seedExternal, &accounts](const FakeHttpRequest& request) {
            DevChatWorld::Conversation* c = nullptr;
            if (auto refused = open(request, &c)) {
                return *refused;
            }
            // The samples go in before the new rows. The append below creates the key by itself,
            // and seedExternal would then take the conversation as done and leave the samples out
            // for good.
            seedExternal(*c);
            const QJsonArray emails = request.jsonObject().value(QLatin1String("emails")).toArray();
            // A missing field, or one that is not an array, also reads as an empty array and ends
            // here with the same 422.
            if (emails.isEmpty()) {
                return DevAccounts::error(422, QStringLiteral("please_add_at_least_one_email"));
            }
            const DevAccounts::User* by = accounts.signedInUser(request);
            // One row and one printed line per address, in the order sent. Addresses are not
            // compared with those already waiting, so a repeated one gets a second id.
            for (const QJsonValue& email : emails) {
                printLine(
                    QStringLiteral("INVITE %1 to %2 (outside)").arg(email.toString(), c->slug));
                state->external[c->slug].append({QString::number(state->nextInvite++),
                                                 email.toString(), QString(),
                                                 by ? by->id : QString()});
            }
            return FakeHttpReply::json(200,
                                       QJsonObject{{"message", "Invitations sent successfully!"}});
        });

    // Company members invited into a conversation wait as pending members.
    backend.on("POST", QStringLiteral("/conversation/invite"),
               [&accounts, &world, state](const FakeHttpRequest& request) {
                   if (!accounts.signedInUser(request)) {
                       return DevAccounts::unauthenticated();
                   }
                   const QJsonObject body = request.jsonObject();
                   // This route has its slug in the body, while open reads it from the path, so
                   // the lookup is done here.
                   DevChatWorld::Conversation* c =
                       world.conversation(body.value(QLatin1String("slug")).toString());
                   if (!c) {
                       return DevAccounts::error(404, QStringLiteral("Conversation not found."));
                   }
                   const QString role = body.value(QLatin1String("chat_role")).toString();
                   for (const QJsonValue& value : body.value(QLatin1String("user_ids")).toArray()) {
                       // Goes through QVariant because QJsonValue::toString gives an empty string
                       // for a number: 104 and "104" both become the id 104.
                       const QString id = value.toVariant().toString();
                       // A newcomer goes on both lists: participantIds makes the id a member row
                       // and pendingIds marks it as waiting. Somebody already there keeps the
                       // present status, and an id sent twice adds nothing.
                       if (!c->participantIds.contains(id)) {
                           c->participantIds.append(id);
                           c->pendingIds.append(id);
                       }
                       // This also covers ids that were participants before, whose role is thereby
                       // replaced. Without a role nothing is written, and roleOf goes on deciding
                       // by the seeded role or the place.
                       if (!role.isEmpty()) {
                           state->roles[c->slug].insert(id, role);
                       }
                       printLine(QStringLiteral("INVITE member %1 to %2 as %3")
                                     .arg(id, c->slug, role.isEmpty() ? "participant" : role));
                   }
                   c->updatedAt = world.stamp();
                   return FakeHttpReply::json(
                       200, QJsonObject{{"message", "Invitations sent successfully!"}});
               });

    // The member book's chat with a colleague: the existing personal chat, else a new one.
    backend.on(
        "POST", QStringLiteral("/company/member-book/{id}/chat"),
        [&backend, &accounts, &world, nameOf](const FakeHttpRequest& request) {
            DevAccounts::User* user = accounts.signedInUser(request);
            if (!user) {
                return DevAccounts::unauthenticated();
            }
            const QString peer = request.param(QStringLiteral("id"));
            // Not const, because std::tie below writes through both names when the roster knows
            // the colleague.
            auto [name, email] = nameOf(peer);
            // A colleague of the roster who is in no conversation yet.
            if (name.isEmpty()) {
                if (const auto member = devRosterMember(backend, user->currentCompanyId, peer)) {
                    std::tie(name, email) = *member;
                }
            }
            // The user's own id has to be refused before the search: as a participant of their own
            // chats it would match one held with somebody else.
            if (name.isEmpty() || peer == user->id) {
                return DevAccounts::error(404, QStringLiteral("Member not found."));
            }
            DevChatWorld::Conversation* chat = nullptr;
            // The first private conversation in the user's list that holds the peer is taken. The
            // status then stays 200, while 201 tells the client that a chat was made.
            for (DevChatWorld::Conversation* c :
                 world.conversationsFor(user->id, DevChatWorld::ListFilter{})) {
                if (c->type == QLatin1String("private") && c->participantIds.contains(peer)) {
                    chat = c;
                    break;
                }
            }
            int status = 200;
            if (!chat) {
                // The slug is not set here but read back from the stored conversation that
                // createPrivate returns, which is why chat points there and not at fresh.
                DevChatWorld::Conversation fresh;
                fresh.name = name;
                fresh.companyId = user->currentCompanyId;
                fresh.creatorId = user->id;
                fresh.participantIds = {user->id, peer};
                chat = &world.createPrivate(std::move(fresh));
                status = 201;
                // Comes after the creation, since the JSON is made from the stored chat, and is
                // made anew for each participant because conversationJson takes the recipient's
                // id.
                for (const QString& id : world.accountParticipants(*chat)) {
                    backend.pushEvent(kMembersUserChannelPrefix + id,
                                      QStringLiteral("ConversationModified"),
                                      world.conversationJson(*chat, id));
                }
            }
            // Stays null when the peer has no membership in the user's current company; otherwise
            // the membership's role is looked up among that company's roles.
            QJsonValue role = QJsonValue::Null;
            if (const DevAccounts::Membership* membership =
                    accounts.membership(peer, user->currentCompanyId)) {
                const DevRoles::Role& held =
                    DevRoles::of(backend).membershipRole(user->currentCompanyId, membership->role);
                role = QJsonObject{{"name", held.name}, {"system_type", held.systemType}};
            }
            return FakeHttpReply::json(
                status,
                QJsonObject{
                    {"data", QJsonObject{{"id", peer},
                                         {"name", name},
                                         {"email", email},
                                         {"phone", QJsonValue::Null},
                                         {"profile", QJsonValue::Null},
                                         {"role", role},
                                         {"status", "account_chatted"},
                                         {"conversation",
                                          QJsonObject{{"slug", chat->slug},
                                                      {"is_external_enabled", chat->external}}}}}});
        });
}
