/*
 * Checks the URL path builders of ApiConstants against a table that pairs each one with its
 * expected pattern. The first test feeds every row a set of awkward values and compares the result
 * with the pattern filled in by expectedPath(), then lets QUrl confirm that no value leaked into a
 * query or fragment. The other tests cover what the table cannot: the order of different
 * arguments, and the values that must be refused because encoding cannot make them harmless.
 */
#include "core/constants/api_constants.h"

#include <QStringList>
#include <QUrl>

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <vector>

namespace {

using A = QStringList;

// One row of the table. The three descriptive fields must agree with one another: a pattern with
// two placeholders needs arity 2 and a lambda that reads a[0] and a[1].
struct Builder {
    // Appears only in the failure trace, so a wrong name would mislead the reader of a failure but
    // not change the outcome.
    const char* name;
    // Used twice: as the number of arguments handed to build, and as the number of placeholders
    // that expectedPath() fills. If it is too low, the lambda indexes past the end of its list; if
    // it is too high, expectedPath() does.
    int arity;
    // The path with {1}, {2}, {3} where the arguments go.
    const char* pattern;
    // Adapts builders that take one, two or three strings to a single signature, so one loop can
    // call them all. The list passed in must hold at least arity entries, because the lambdas
    // index it without checking its size.
    std::function<QString(const A&)> build;
};

// Every builder, with the path the backend expects.
const std::vector<Builder>& builders() {
    // Built once, on the first call, and shared by reference afterwards. The table does not
    // discover builders by itself: a new function in ApiConstants stays untested until a row is
    // added here and the count in the first test is raised. In a row, a[0] goes with {1}, a[1]
    // with {2} and a[2] with {3}, so messageCommentReactRemove reads all three. Several patterns
    // share a prefix, such as /notes/{1}, /notes/{1}/password and /notes/{1}/password/remove, so
    // when copying a row both the pattern's tail and the function called in the lambda have to
    // change.
    static const std::vector<Builder> all = {
        {"messageDraft", 1, "/message-drafts/{1}",
         [](const A& a) { return ApiConstants::messageDraft(a[0]); }},
        {"messageDraftSend", 1, "/message-drafts/{1}/send",
         [](const A& a) { return ApiConstants::messageDraftSend(a[0]); }},
        {"messageSeen", 1, "/message/seen/{1}",
         [](const A& a) { return ApiConstants::messageSeen(a[0]); }},
        {"messageDetail", 1, "/message/{1}",
         [](const A& a) { return ApiConstants::messageDetail(a[0]); }},
        {"messageAutoDelete", 1, "/message/{1}/auto-delete",
         [](const A& a) { return ApiConstants::messageAutoDelete(a[0]); }},
        {"messageAutoDeleteStart", 1, "/message/{1}/auto-delete/start",
         [](const A& a) { return ApiConstants::messageAutoDeleteStart(a[0]); }},
        {"messageBuzz", 1, "/message/{1}/buzz",
         [](const A& a) { return ApiConstants::messageBuzz(a[0]); }},
        {"messageComments", 1, "/message/{1}/comments",
         [](const A& a) { return ApiConstants::messageComments(a[0]); }},
        {"messageComment", 2, "/message/{1}/comments/{2}",
         [](const A& a) { return ApiConstants::messageComment(a[0], a[1]); }},
        {"messageCommentReact", 2, "/message/{1}/comments/{2}/react",
         [](const A& a) { return ApiConstants::messageCommentReact(a[0], a[1]); }},
        {"messageCommentReactRemove", 3, "/message/{1}/comments/{2}/react/{3}",
         [](const A& a) { return ApiConstants::messageCommentReactRemove(a[0], a[1], a[2]); }},
        {"messageEdit", 1, "/message/{1}/edit",
         [](const A& a) { return ApiConstants::messageEdit(a[0]); }},
        {"messageEditLogs", 1, "/message/{1}/edit-logs",
         [](const A& a) { return ApiConstants::messageEditLogs(a[0]); }},
        {"messageForward", 1, "/message/{1}/forward",
         [](const A& a) { return ApiConstants::messageForward(a[0]); }},
        {"messagePin", 1, "/message/{1}/pin",
         [](const A& a) { return ApiConstants::messagePin(a[0]); }},
        {"messageReact", 1, "/message/{1}/react",
         [](const A& a) { return ApiConstants::messageReact(a[0]); }},
        {"messageReactRemove", 2, "/message/{1}/react/{2}",
         [](const A& a) { return ApiConstants::messageReactRemove(a[0], a[1]); }},
        {"messageSeeMore", 1, "/message/{1}/see-more",
         [](const A& a) { return ApiConstants::messageSeeMore(a[0]); }},
        {"messageUnpin", 1, "/message/{1}/unpin",
         [](const A& a) { return ApiConstants::messageUnpin(a[0]); }},
        {"acceptInvitation", 1, "/conversation/accept-invitation/{1}",
         [](const A& a) { return ApiConstants::acceptInvitation(a[0]); }},
        {"declineInvitation", 1, "/conversation/decline-invitation/{1}",
         [](const A& a) { return ApiConstants::declineInvitation(a[0]); }},
        {"updateConversationInfo", 1, "/conversation/{1}",
         [](const A& a) { return ApiConstants::updateConversationInfo(a[0]); }},
        {"conversationArchive", 1, "/conversation/{1}/archive",
         [](const A& a) { return ApiConstants::conversationArchive(a[0]); }},
        {"conversationBots", 1, "/conversation/{1}/bots",
         [](const A& a) { return ApiConstants::conversationBots(a[0]); }},
        {"cancelConversationInvitation", 1, "/conversation/{1}/cancel-invitation",
         [](const A& a) { return ApiConstants::cancelConversationInvitation(a[0]); }},
        {"conversationConfidential", 1, "/conversation/{1}/confidential",
         [](const A& a) { return ApiConstants::conversationConfidential(a[0]); }},
        {"conversationExternalInvitations", 1, "/conversation/{1}/external-invitations",
         [](const A& a) { return ApiConstants::conversationExternalInvitations(a[0]); }},
        {"cancelExternalInvitation", 2, "/conversation/{1}/external-invitations/{2}/cancel",
         [](const A& a) { return ApiConstants::cancelExternalInvitation(a[0], a[1]); }},
        {"resendExternalInvitation", 2, "/conversation/{1}/external-invitations/{2}/resend",
         [](const A& a) { return ApiConstants::resendExternalInvitation(a[0], a[1]); }},
        {"externalInviteMember", 1, "/conversation/{1}/external-invite",
         [](const A& a) { return ApiConstants::externalInviteMember(a[0]); }},
        {"conversationMembers", 1, "/conversation/{1}/members",
         [](const A& a) { return ApiConstants::conversationMembers(a[0]); }},
        {"banConversationMember", 2, "/conversation/{1}/members/{2}/ban",
         [](const A& a) { return ApiConstants::banConversationMember(a[0], a[1]); }},
        {"changeConversationMemberRole", 2, "/conversation/{1}/members/{2}/change-role",
         [](const A& a) { return ApiConstants::changeConversationMemberRole(a[0], a[1]); }},
        {"unbanConversationMember", 2, "/conversation/{1}/members/{2}/unban",
         [](const A& a) { return ApiConstants::unbanConversationMember(a[0], a[1]); }},
        {"conversationClearByTime", 1, "/conversation/{1}/messages/clear-by-time",
         [](const A& a) { return ApiConstants::conversationClearByTime(a[0]); }},
        {"resendConversationInvitation", 1, "/conversation/{1}/resend-invitation",
         [](const A& a) { return ApiConstants::resendConversationInvitation(a[0]); }},
        {"conversationRetention", 1, "/conversation/{1}/retention",
         [](const A& a) { return ApiConstants::conversationRetention(a[0]); }},
        {"conversationUnarchive", 1, "/conversation/{1}/unarchive",
         [](const A& a) { return ApiConstants::conversationUnarchive(a[0]); }},
        {"blockCompanyMember", 1, "/company/block-member/{1}",
         [](const A& a) { return ApiConstants::blockCompanyMember(a[0]); }},
        {"updateCompanyMemberProfile", 1, "/company/member-list/{1}/profile",
         [](const A& a) { return ApiConstants::updateCompanyMemberProfile(a[0]); }},
        {"unblockCompanyMember", 1, "/company/unblock-member/{1}",
         [](const A& a) { return ApiConstants::unblockCompanyMember(a[0]); }},
        {"updateCompany", 1, "/company/update-detail/{1}",
         [](const A& a) { return ApiConstants::updateCompany(a[0]); }},
        {"cancelCompanyRegistration", 1, "/company/{1}",
         [](const A& a) { return ApiConstants::cancelCompanyRegistration(a[0]); }},
        {"department", 1, "/departments/{1}",
         [](const A& a) { return ApiConstants::department(a[0]); }},
        {"roleDetail", 1, "/role/detail/{1}",
         [](const A& a) { return ApiConstants::roleDetail(a[0]); }},
        {"roleUpdate", 1, "/role/update/{1}",
         [](const A& a) { return ApiConstants::roleUpdate(a[0]); }},
        {"userDevice", 1, "/users/devices/{1}",
         [](const A& a) { return ApiConstants::userDevice(a[0]); }},
        {"userCard", 1, "/users/{1}/card", [](const A& a) { return ApiConstants::userCard(a[0]); }},
        {"bot", 1, "/bots/{1}", [](const A& a) { return ApiConstants::bot(a[0]); }},
        {"botAttachableConversations", 1, "/bots/{1}/attachable-conversations",
         [](const A& a) { return ApiConstants::botAttachableConversations(a[0]); }},
        {"botConversations", 1, "/bots/{1}/conversations",
         [](const A& a) { return ApiConstants::botConversations(a[0]); }},
        {"updateCollection", 1, "/collections/{1}",
         [](const A& a) { return ApiConstants::updateCollection(a[0]); }},
        {"collectionConversations", 1, "/collections/{1}/conversations",
         [](const A& a) { return ApiConstants::collectionConversations(a[0]); }},
        {"collectionConversationsCheck", 1, "/collections/{1}/conversations/check",
         [](const A& a) { return ApiConstants::collectionConversationsCheck(a[0]); }},
        {"collectionConversationsSync", 1, "/collections/{1}/conversations/sync",
         [](const A& a) { return ApiConstants::collectionConversationsSync(a[0]); }},
        {"collectionConversation", 2, "/collections/{1}/conversations/{2}",
         [](const A& a) { return ApiConstants::collectionConversation(a[0], a[1]); }},
        {"updateCoreCompanyKnowledgeTag", 1, "/core-company-knowledge-tags/{1}",
         [](const A& a) { return ApiConstants::updateCoreCompanyKnowledgeTag(a[0]); }},
        {"coreCompanyKnowledgeDetail", 1, "/core-company-knowledges/{1}",
         [](const A& a) { return ApiConstants::coreCompanyKnowledgeDetail(a[0]); }},
        {"coreMemoryDetail", 1, "/core-company-memories/{1}",
         [](const A& a) { return ApiConstants::coreMemoryDetail(a[0]); }},
        {"coreMemorySend", 1, "/core-company-memories/{1}/send",
         [](const A& a) { return ApiConstants::coreMemorySend(a[0]); }},
        {"updateCoreCompanyMemoryTag", 1, "/core-company-memory-tags/{1}",
         [](const A& a) { return ApiConstants::updateCoreCompanyMemoryTag(a[0]); }},
        {"updateKeyword", 1, "/keywords/{1}",
         [](const A& a) { return ApiConstants::updateKeyword(a[0]); }},
        {"markCoreMemorySeen", 1, "/my-company-memories/{1}/seen",
         [](const A& a) { return ApiConstants::markCoreMemorySeen(a[0]); }},
        {"updateNoteTag", 1, "/note-tags/{1}",
         [](const A& a) { return ApiConstants::updateNoteTag(a[0]); }},
        {"updateNote", 1, "/notes/{1}", [](const A& a) { return ApiConstants::updateNote(a[0]); }},
        {"notePassword", 1, "/notes/{1}/password",
         [](const A& a) { return ApiConstants::notePassword(a[0]); }},
        {"removeNotePassword", 1, "/notes/{1}/password/remove",
         [](const A& a) { return ApiConstants::removeNotePassword(a[0]); }},
        {"pinNote", 1, "/notes/{1}/pin", [](const A& a) { return ApiConstants::pinNote(a[0]); }},
        {"unlockNote", 1, "/notes/{1}/unlock",
         [](const A& a) { return ApiConstants::unlockNote(a[0]); }},
        {"meetingMinuteDetail", 1, "/meeting-minutes/{1}",
         [](const A& a) { return ApiConstants::meetingMinuteDetail(a[0]); }},
        {"meetingMinuteMemberNote", 2, "/meeting-minutes/{1}/members/{2}/note",
         [](const A& a) { return ApiConstants::meetingMinuteMemberNote(a[0], a[1]); }},
        {"meetingMinuteMyNote", 1, "/meeting-minutes/{1}/my-note",
         [](const A& a) { return ApiConstants::meetingMinuteMyNote(a[0]); }},
        {"meetingMinuteSummarize", 1, "/meeting-minutes/{1}/summarize",
         [](const A& a) { return ApiConstants::meetingMinuteSummarize(a[0]); }},
        {"meetingMinuteSummary", 1, "/meeting-minutes/{1}/summary",
         [](const A& a) { return ApiConstants::meetingMinuteSummary(a[0]); }},
        {"meetingMinuteSummaryEdit", 1, "/meeting-minutes/{1}/summary/edit",
         [](const A& a) { return ApiConstants::meetingMinuteSummaryEdit(a[0]); }},
        {"aiBehaviorDetail", 1, "/gems/{1}",
         [](const A& a) { return ApiConstants::aiBehaviorDetail(a[0]); }},
        {"aiBehaviorAttachUsers", 1, "/gems/{1}/users",
         [](const A& a) { return ApiConstants::aiBehaviorAttachUsers(a[0]); }},
        {"aiBehaviorDetachUser", 2, "/gems/{1}/users/{2}",
         [](const A& a) { return ApiConstants::aiBehaviorDetachUser(a[0], a[1]); }},
        {"llmChatHistoryDetail", 1, "/llm/chat-histories/{1}",
         [](const A& a) { return ApiConstants::llmChatHistoryDetail(a[0]); }},
        {"llmChatHistoryMessagesCheck", 1, "/llm/chat-histories/{1}/check",
         [](const A& a) { return ApiConstants::llmChatHistoryMessagesCheck(a[0]); }},
        {"llmChatHistoryMessagesSync", 1, "/llm/chat-histories/{1}/sync",
         [](const A& a) { return ApiConstants::llmChatHistoryMessagesSync(a[0]); }},
        {"llmChatMessage", 1, "/llm/chat-messages/{1}",
         [](const A& a) { return ApiConstants::llmChatMessage(a[0]); }},
        {"llmCompanyConfigByProvider", 1, "/llm/company-config/provider/{1}",
         [](const A& a) { return ApiConstants::llmCompanyConfigByProvider(a[0]); }},
        {"llmDeleteSession", 1, "/llm/delete-session/{1}",
         [](const A& a) { return ApiConstants::llmDeleteSession(a[0]); }},
        {"llmIndividualConfigByProvider", 1, "/llm/individual-configs/provider/{1}",
         [](const A& a) { return ApiConstants::llmIndividualConfigByProvider(a[0]); }},
        {"voiceCompanyConfigByProvider", 1, "/voices/company-config/provider/{1}",
         [](const A& a) { return ApiConstants::voiceCompanyConfigByProvider(a[0]); }},
        {"callNumberById", 1, "/call-numbers/{1}",
         [](const A& a) { return ApiConstants::callNumberById(a[0]); }},
        {"callSoundByName", 1, "/call-sounds/{1}",
         [](const A& a) { return ApiConstants::callSoundByName(a[0]); }},
        {"callSoundAudio", 1, "/call-sounds/{1}/audio",
         [](const A& a) { return ApiConstants::callSoundAudio(a[0]); }},
        {"callHistoryById", 1, "/calls/history/{1}",
         [](const A& a) { return ApiConstants::callHistoryById(a[0]); }},
        {"callTransferCancel", 1, "/calls/transfers/{1}/cancel",
         [](const A& a) { return ApiConstants::callTransferCancel(a[0]); }},
        {"callTransferComplete", 1, "/calls/transfers/{1}/complete",
         [](const A& a) { return ApiConstants::callTransferComplete(a[0]); }},
        {"callHangup", 1, "/calls/{1}/hangup",
         [](const A& a) { return ApiConstants::callHangup(a[0]); }},
        {"callRecord", 2, "/calls/{1}/record/{2}",
         [](const A& a) { return ApiConstants::callRecord(a[0], a[1]); }},
        {"callTransfer", 1, "/calls/{1}/transfer",
         [](const A& a) { return ApiConstants::callTransfer(a[0]); }},
        {"taskDetail", 1, "/tasks/{1}", [](const A& a) { return ApiConstants::taskDetail(a[0]); }},
        {"taskComments", 1, "/tasks/{1}/comments",
         [](const A& a) { return ApiConstants::taskComments(a[0]); }},
        {"taskComment", 2, "/tasks/{1}/comments/{2}",
         [](const A& a) { return ApiConstants::taskComment(a[0], a[1]); }},
        {"taskComplete", 1, "/tasks/{1}/complete",
         [](const A& a) { return ApiConstants::taskComplete(a[0]); }},
        {"taskForceComplete", 1, "/tasks/{1}/force-complete",
         [](const A& a) { return ApiConstants::taskForceComplete(a[0]); }},
        {"taskStatus", 1, "/tasks/{1}/status",
         [](const A& a) { return ApiConstants::taskStatus(a[0]); }},
        {"workRequestClientUsers", 1, "/work-requests/client-options/{1}/users",
         [](const A& a) { return ApiConstants::workRequestClientUsers(a[0]); }},
        {"workRequestDetail", 1, "/work-requests/{1}",
         [](const A& a) { return ApiConstants::workRequestDetail(a[0]); }},
        {"workRequestClose", 1, "/work-requests/{1}/close",
         [](const A& a) { return ApiConstants::workRequestClose(a[0]); }},
        {"workRequestComments", 1, "/work-requests/{1}/comments",
         [](const A& a) { return ApiConstants::workRequestComments(a[0]); }},
        {"workRequestComment", 2, "/work-requests/{1}/comments/{2}",
         [](const A& a) { return ApiConstants::workRequestComment(a[0], a[1]); }},
        {"workRequestDecide", 1, "/work-requests/{1}/decide",
         [](const A& a) { return ApiConstants::workRequestDecide(a[0]); }},
        {"workRequestReopenTask", 1, "/work-requests/{1}/reopen-task",
         [](const A& a) { return ApiConstants::workRequestReopenTask(a[0]); }},
        {"workRequestResubmit", 1, "/work-requests/{1}/resubmit",
         [](const A& a) { return ApiConstants::workRequestResubmit(a[0]); }},
        {"workRequestStatus", 1, "/work-requests/{1}/status",
         [](const A& a) { return ApiConstants::workRequestStatus(a[0]); }},
        {"expenseApprover", 1, "/expense-approvers/{1}",
         [](const A& a) { return ApiConstants::expenseApprover(a[0]); }},
        {"archiveExpenseApprover", 1, "/expense-approvers/{1}/archive",
         [](const A& a) { return ApiConstants::archiveExpenseApprover(a[0]); }},
        {"restoreExpenseApprover", 1, "/expense-approvers/{1}/restore",
         [](const A& a) { return ApiConstants::restoreExpenseApprover(a[0]); }},
        {"workRequestClient", 1, "/work-request-clients/{1}",
         [](const A& a) { return ApiConstants::workRequestClient(a[0]); }},
        {"workRequestClientResend", 1, "/work-request-clients/{1}/resend",
         [](const A& a) { return ApiConstants::workRequestClientResend(a[0]); }},
        {"workRequestClientRevoke", 1, "/work-request-clients/{1}/revoke",
         [](const A& a) { return ApiConstants::workRequestClientRevoke(a[0]); }},
        {"workRequestTemplateDetail", 1, "/work-request-templates/{1}",
         [](const A& a) { return ApiConstants::workRequestTemplateDetail(a[0]); }},
        {"workRequestTemplateActorPreview", 1, "/work-request-templates/{1}/actor-preview",
         [](const A& a) { return ApiConstants::workRequestTemplateActorPreview(a[0]); }},
        {"workRequestTemplateArchive", 1, "/work-request-templates/{1}/archive",
         [](const A& a) { return ApiConstants::workRequestTemplateArchive(a[0]); }},
        {"workRequestTemplateAudiences", 1, "/work-request-templates/{1}/audiences",
         [](const A& a) { return ApiConstants::workRequestTemplateAudiences(a[0]); }},
        {"workRequestTemplateRestore", 1, "/work-request-templates/{1}/restore",
         [](const A& a) { return ApiConstants::workRequestTemplateRestore(a[0]); }},
        {"companyMemberChat", 1, "/company/member-book/{1}/chat",
         [](const A& a) { return ApiConstants::companyMemberChat(a[0]); }},
        {"contactArchive", 1, "/contacts/{1}/archive",
         [](const A& a) { return ApiConstants::contactArchive(a[0]); }},
        {"contactDetail", 1, "/contacts/{1}",
         [](const A& a) { return ApiConstants::contactDetail(a[0]); }},
        {"contactInviteChat", 1, "/contacts/{1}/invite-chat",
         [](const A& a) { return ApiConstants::contactInviteChat(a[0]); }},
        {"contactInviteChatResend", 1, "/contacts/{1}/invite-chat/resend",
         [](const A& a) { return ApiConstants::contactInviteChatResend(a[0]); }},
        {"contactUnarchive", 1, "/contacts/{1}/unarchive",
         [](const A& a) { return ApiConstants::contactUnarchive(a[0]); }},
        {"calendarEventDetail", 1, "/calendar/events/{1}",
         [](const A& a) { return ApiConstants::calendarEventDetail(a[0]); }},
        {"calendarEventCancelSeries", 1, "/calendar/events/{1}/cancel-series",
         [](const A& a) { return ApiConstants::calendarEventCancelSeries(a[0]); }},
        {"calendarEventRespond", 1, "/calendar/events/{1}/respond",
         [](const A& a) { return ApiConstants::calendarEventRespond(a[0]); }},
        {"calendarEventUpdate", 1, "/calendar/events/{1}/update",
         [](const A& a) { return ApiConstants::calendarEventUpdate(a[0]); }},
        {"depositRequest", 1, "/deposit/requests/{1}",
         [](const A& a) { return ApiConstants::depositRequest(a[0]); }},
        {"notificationRead", 1, "/notification/{1}/read",
         [](const A& a) { return ApiConstants::notificationRead(a[0]); }},
        {"signatureDetail", 1, "/signatures/{1}",
         [](const A& a) { return ApiConstants::signatureDetail(a[0]); }},
        {"storageMemberDetail", 1, "/storage/members/{1}",
         [](const A& a) { return ApiConstants::storageMemberDetail(a[0]); }},
        {"storageMemberClear", 1, "/storage/members/{1}/clear",
         [](const A& a) { return ApiConstants::storageMemberClear(a[0]); }},
        {"tokenUsageMemberDetail", 1, "/token-usage/members/{1}",
         [](const A& a) { return ApiConstants::tokenUsageMemberDetail(a[0]); }},
        {"tokenUsageMemberConsumption", 1, "/token-usage/members/{1}/consumption",
         [](const A& a) { return ApiConstants::tokenUsageMemberConsumption(a[0]); }},
    };
    return all;
}

// Builds the expectation without calling ApiConstants, so an encoding mistake there cannot cancel
// itself out here. The values must come in already encoded, since they are pasted in as they are.
// For "/calls/{1}/record/{2}" and "..%2Fx" twice, the result is "/calls/..%2Fx/record/..%2Fx".
QString expectedPath(const Builder& b, const A& encoded) {
    QString path = QString::fromLatin1(b.pattern);
    // Placeholders count from 1 and the list from 0, hence the i + 1: round i = 0 fills {1} from
    // encoded[0].
    for (int i = 0; i < b.arity; ++i) {
        // Here arg() only makes the marker, turning "{%1}" into "{1}". The values themselves go in
        // through replace(), because chained arg() calls would read the "%2" inside an inserted
        // "%2F" as another place marker. Encoded values contain no braces, so text put in by one
        // round cannot be mistaken for a marker in the next.
        path.replace(QStringLiteral("{%1}").arg(i + 1), encoded[i]);
    }
    return path;
}

} // namespace

// Runs each of the 138 builders with each of the 8 values, 1104 combinations in all. "Exactly
// once" has two sides: a reserved character must not pass through raw, and a percent sign already
// in the input must be escaped again rather than taken as existing encoding.
TEST(ApiConstants, EveryBuilderEncodesEachArgumentExactlyOnce) {
    // An assertion that ends the test, so a row lost in a merge or added without thought is
    // noticed before the loop starts. It has to be changed together with the table.
    ASSERT_EQ(builders().size(), 138u);
    // Each value aims at one mistake. "../x" and "a/b?c#d" carry the characters that would split
    // the path or start a query or fragment. The four UTF-8 bytes must become four escapes. "50%"
    // needs its sign escaped to "50%25", and "%2F" must become "%252F", or the server would decode
    // it to a slash the caller never meant. A space becomes %20 and a plus %2B, so neither can be
    // read as the other. "42" and "uuid-1_2.3~4" hold only unreserved characters and must come
    // back unchanged.
    const struct {
        QString raw;
        QString encoded;
    } hostile[] = {
        {QStringLiteral("42"), QStringLiteral("42")},
        {QStringLiteral("../x"), QStringLiteral("..%2Fx")},
        {QStringLiteral("a/b?c#d"), QStringLiteral("a%2Fb%3Fc%23d")},
        {QString::fromUtf8("\xF0\x9F\x91\x8D"), QStringLiteral("%F0%9F%91%8D")},
        {QStringLiteral("50%"), QStringLiteral("50%25")},
        {QStringLiteral("%2F"), QStringLiteral("%252F")},
        {QStringLiteral("a b+c"), QStringLiteral("a%20b%2Bc")},
        {QStringLiteral("uuid-1_2.3~4"), QStringLiteral("uuid-1_2.3~4")},
    };
    for (const Builder& b : builders()) {
        // The checks below look alike for all rows, so the two traces put the builder's name and
        // the raw value into any failure message.
        SCOPED_TRACE(b.name);
        for (const auto& h : hostile) {
            SCOPED_TRACE(h.raw.toStdString());
            // Every placeholder gets the same value here: for arity 3 and "42" the list is "42",
            // "42", "42". That checks that each position is encoded, but two swapped arguments
            // would go unnoticed, which is why the next test uses different ones.
            const QString path = b.build(A(b.arity, h.raw));
            // Compares the whole string, so a wrong fixed part of the path fails as well as a
            // wrong encoding.
            EXPECT_EQ(path, expectedPath(b, A(b.arity, h.encoded)));
            // However hostile the id, the path keeps its segments and gains no query or fragment.
            EXPECT_EQ(path.count(QLatin1Char('/')),
                      QString::fromLatin1(b.pattern).count(QLatin1Char('/')));
            // Only an absolute address is wanted here, to let QUrl split the path as a client
            // would; nothing is requested from the host. This judges the result by URL rules,
            // independently of the string comparison above. With the raw "a/b?c#d", QUrl would
            // find the query "c" and the fragment "d".
            const QUrl url(QStringLiteral("https://api.example/api") + path);
            EXPECT_FALSE(url.hasQuery());
            EXPECT_FALSE(url.hasFragment());
        }
    }
}

// Uses a different value for each position, so that swapping two arguments changes the result.
TEST(ApiConstants, ArgumentsGoInTheOrderOfTheirPlaceholders) {
    // Three arguments, with the last one outside ASCII: the ids 12 and 7 keep their places and the
    // reaction ends up as four percent escapes at the end of the path.
    EXPECT_EQ(ApiConstants::messageCommentReactRemove(QStringLiteral("12"), QStringLiteral("7"),
                                                      QString::fromUtf8("\xF0\x9F\x91\x8D")),
              QStringLiteral("/message/12/comments/7/react/%F0%9F%91%8D"));
    // The first argument holds a space and a slash, which become %20 and %2F, so "call 1/2"
    // remains one segment between /calls/ and /record/. The second is a plain word and passes
    // through untouched.
    EXPECT_EQ(ApiConstants::callRecord(QStringLiteral("call 1/2"), QStringLiteral("pause")),
              QStringLiteral("/calls/call%201%2F2/record/pause"));
    // A pattern whose fixed text goes on after the placeholder for two more segments; both must
    // follow the id in this order.
    EXPECT_EQ(ApiConstants::contactInviteChatResend(QStringLiteral("5")),
              QStringLiteral("/contacts/5/invite-chat/resend"));
    // Single letters with nothing to encode, so a failure here can only come from the argument
    // order or from the fixed parts of the path.
    EXPECT_EQ(ApiConstants::collectionConversation(QStringLiteral("c"), QStringLiteral("v")),
              QStringLiteral("/collections/c/conversations/v"));
}

// Percent-encoding cannot help with these values. An empty one would turn "/message/{1}" into
// "/message/", and "." and ".." consist of unreserved characters, so they stay as they are and are
// then resolved as path steps: "/message/.." points at the root rather than at a message. Hence an
// exception instead of a path.
TEST(ApiConstants, ArgumentsThatWouldNameAnotherResourceAreRefused) {
    for (const QString& bad : {QString(), QStringLiteral("."), QStringLiteral("..")}) {
        SCOPED_TRACE(bad.toStdString());
        // Checks the shared encoder first, then two builders, to show that the refusal passes
        // through them and is not caught or replaced on the way.
        EXPECT_THROW(ApiConstants::encodeSegment(bad), std::invalid_argument);
        EXPECT_THROW(ApiConstants::messageDetail(bad), std::invalid_argument);
        // The first argument is valid, so the exception can only come from the second. A builder
        // that checked just its first argument would fail here.
        EXPECT_THROW(ApiConstants::messageComment(QStringLiteral("1"), bad), std::invalid_argument);
    }
    // The refusal concerns a whole segment of exactly one or two dots. Three dots are an ordinary
    // name to a URL parser, so this value is accepted and needs no escapes; "../x" in the first
    // test is likewise accepted, because its slash is encoded.
    EXPECT_EQ(ApiConstants::encodeSegment(QStringLiteral("...")), QStringLiteral("..."));
}
