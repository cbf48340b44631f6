/*
 * Fills a backend by running the seed functions of its areas in one fixed sequence; main does this
 * before the servers listen. The order is part of the behaviour: where two route patterns match
 * the same request, the one registered last answers, so moving a call can change which handler
 * replies.
 */
#include "dev_world.h"

#include "dev_geotag.h"
#include "dev_notifications.h"
#include "dev_uploads.h"

void seedWorld(FakeBackend& backend) {
    seedCore(backend);
    seedAuth(backend);
    seedCompany(backend);
    // Comes ahead of the conversation areas, so a route of theirs that matches the same request
    // takes precedence over these.
    registerConversationUpdate(backend);
    seedConversation(backend);
    seedHeaders(backend);
    seedMember(backend);
    seedProfileCard(backend);
    seedProfile(backend);
    seedConversationMembers(backend);
    seedLargeGroup(backend);
    seedRole(backend);
    seedOrganization(backend);
    seedReport(backend);
    seedReportPage(backend);
    seedCoreMemory(backend);
    seedCoreMemoryWrites(backend);
    // The announcement tabs work over the core-memory world set up by the calls just above.
    seedAnnouncement(backend);
    seedAi(backend);
    seedAiApi(backend);
    seedSocket(backend);
    seedUpdate(backend);
    seedTemplate(backend);
    seedStorage(backend);
    seedDeposit(backend);
    seedTokenUsage(backend);
    seedKeyword(backend);
    seedMeetingMinute(backend);
    seedMeetingMinuteTemplates(backend);
    seedArchive(backend);
    seedCall(backend);
    seedChattingPolicy(backend);
    seedVoiceAi(backend);
    seedPbx(backend);
    seedAsk(backend);
    seedLlmChat(backend);
    seedExpenseApprover(backend);
    seedAskBubble(backend);
    seedCallNotes(backend);
    seedNotes(backend);
    seedSignature(backend);
    seedCollections(backend);
    seedTicket(backend);
    seedTicketComments(backend);
    seedTask(backend);
    seedTaskDebug(backend);
    seedTicketDebug(backend);
    seedBot(backend);
    seedClientInvitation(backend);
    seedCalendar(backend);
    seedGoogleCalendar(backend);
    seedNotifications(backend);
    seedContacts(backend);
    seedMemberImport(backend);
    seedTranslate(backend);
    seedKnowledge(backend);
    seedMapTiles(backend);
    // The init route on the API host; the upload server itself listens when started.
    DevUploads::of(backend);
}
