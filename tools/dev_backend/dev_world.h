#pragma once

#include "dev_registrar.h"

#include <QJsonArray>
#include <QList>
#include <QString>

#include <memory>
#include <optional>
#include <utility>

class CallMediaEngine;
class FakeBackend;
class QString;
class TimeSource;

// The seeded world: each area registers its routes and data in its own seed_<area>.cpp.
void seedWorld(FakeBackend& backend);

void seedAi(FakeBackend& backend);
void seedAiApi(FakeBackend& backend);
void seedArchive(FakeBackend& backend);
void seedChattingPolicy(FakeBackend& backend);
void seedAsk(FakeBackend& backend);
void seedLlmChat(FakeBackend& backend);
void seedAuth(FakeBackend& backend);
// The calendar's routes over a store per company; the first user's company is seeded.
void seedCalendar(FakeBackend& backend);
// The Google Calendar link of each user and its loopback consent page.
void seedGoogleCalendar(FakeBackend& backend);
void seedCall(FakeBackend& backend);
void seedCallNotes(FakeBackend& backend);
void seedNotes(FakeBackend& backend);
// The signature templates of "/signatures" (seed_signature.cpp).
void seedSignature(FakeBackend& backend);
// The collections of each user (after the chat world, whose lists leave out filed chats).
void seedCollections(FakeBackend& backend);
void seedCompany(FakeBackend& backend);
void seedConversation(FakeBackend& backend);
void seedConversationMembers(FakeBackend& backend);
// POST "/conversation/<slug>" (name, picture) and its switches; registered first.
void registerConversationUpdate(FakeBackend& backend);
// "Members 2000": a group of Shwe Pyi with 2,000 members.
void seedLargeGroup(FakeBackend& backend);
void seedCore(FakeBackend& backend);
// Core memories and announcements (dev_core_memory_world.h), POST "/debug/core-memories".
void seedCoreMemory(FakeBackend& backend);
void seedCoreMemoryWrites(FakeBackend& backend);
// GET "/announcements" by tab over the core-memory world (seed_announcement.cpp).
void seedAnnouncement(FakeBackend& backend);
void seedHeaders(FakeBackend& backend);
void seedMeetingMinute(FakeBackend& backend);
void seedMeetingMinuteTemplates(FakeBackend& backend);
// The summary templates the dev backend lists, as the server sends them (all of them,
// inactive ones included).
QJsonArray devMeetingMinuteTemplateRows();
void seedMember(FakeBackend& backend);
void seedOrganization(FakeBackend& backend);
void seedProfileCard(FakeBackend& backend);
// The own profile, its devices and the settle switch of its photo saves.
void seedProfile(FakeBackend& backend);
void seedRole(FakeBackend& backend);
void seedReport(FakeBackend& backend);
void seedReportPage(FakeBackend& backend);
void seedSocket(FakeBackend& backend);
void seedStorage(FakeBackend& backend);
// The deposit wallet, its payment providers and POST "/debug/deposits".
void seedDeposit(FakeBackend& backend);
void seedTokenUsage(FakeBackend& backend);
void seedTemplate(FakeBackend& backend);
// The translatable languages, "/message/translate" and its loopback switch.
void seedTranslate(FakeBackend& backend);
// The work requests raised from the templates, and the comment threads of tickets and tasks.
void seedTicket(FakeBackend& backend);
void seedTicketComments(FakeBackend& backend);
// The task world's routes (dev_task_world.h); its create is POST "/tasks" of seedCallNotes.
void seedTask(FakeBackend& backend);
// POST "/debug/tasks" (loopback only): one of user 1's tasks moves, his summary changes.
void seedTaskDebug(FakeBackend& backend);
void seedTicketDebug(FakeBackend& backend);
void seedUpdate(FakeBackend& backend);

// The address of the SIP-over-WebSocket endpoint the call session hands out (empty: none).
void setDevCallSipWsUrl(FakeBackend& backend, const QString& url);
// The lines the development registrar accepts: every seeded user's and the call peer's.
QList<DevSipAccount> devCallSipAccounts(FakeBackend& backend);
// How the dev backend answers an originate for the peer's line: "ring" (the peer rings the
// caller's own line, as the PBX does) or "dial" (a dial_uri of the peer; the caller calls it).
void setDevCallOriginateMode(FakeBackend& backend, const QString& mode);
// Registers the seeded colleague's line (Aye Chan, extension 10300) on the registrar of
// --sip-ws-url as a peer that answers and places calls. Does nothing without that address.
void startDevCallPeer(FakeBackend& backend, TimeSource& time,
                      std::shared_ptr<CallMediaEngine> engine);
// Subscribes to the call records of the registrar of --sip-ws-url: each call between its lines
// becomes a row of the history of the users whose lines took part. Does nothing without that
// address.
void startDevCallRecords(FakeBackend& backend);
void seedVoiceAi(FakeBackend& backend);
void seedPbx(FakeBackend& backend);
void seedExpenseApprover(FakeBackend& backend);
void seedAskBubble(FakeBackend& backend);
void seedBot(FakeBackend& backend);
void seedClientInvitation(FakeBackend& backend);
void seedContacts(FakeBackend& backend);
// The name and e-mail of an active member of a company's roster (people of the roster who
// take part in no seeded conversation among them); nothing for anyone else.
std::optional<std::pair<QString, QString>>
devRosterMember(FakeBackend& backend, const QString& companyId, const QString& id);
// Adds an active member to a company's roster, or updates the one with that e-mail address;
// true when one was added.
bool devImportRosterMember(FakeBackend& backend, const QString& companyId, const QString& name,
                           const QString& email, const QString& systemRole,
                           const QString& position);
// The member import's template, check and import over an uploaded sheet.
void seedMemberImport(FakeBackend& backend);
void seedKeyword(FakeBackend& backend);
// The knowledge base entries and tags, and POST "/debug/uploads" (loopback only), which
// blocks extensions on the upload server.
void seedKnowledge(FakeBackend& backend);
