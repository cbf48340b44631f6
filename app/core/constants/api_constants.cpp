/*
 * Builds request paths that carry ids, names or other values from the caller. A path method hands
 * a fixed pattern and its values to fill(), which copies the literal text and sends every value
 * through encodeSegment() on the way. contactInviteChatResend() alone extends the finished path of
 * another method. No state is shared between calls, and the result holds no host, query or HTTP
 * verb. A value that cannot be a segment throws std::invalid_argument out of the path method,
 * before any path is returned.
 */
#include "core/constants/api_constants.h"

#include <QUrl>

#include <stdexcept>

// Makes a value fit exactly one path segment: "a/b?c" becomes "a%2Fb%3Fc", so it can neither add a
// segment nor start a query. Pass the raw value, since an already encoded "%20" would come out as
// "%2520".
QString ApiConstants::encodeSegment(const QString& value) {
    // Percent-encoding leaves dots as they are, so these values have to be stopped here. URL
    // normalisation treats ".." as a step up, turning "/notes/../pin" into "/pin", and an empty
    // value would leave "/notes//pin". Only the exact values are refused: "..." and "a.b" pass.
    if (value.isEmpty() || value == QLatin1String(".") || value == QLatin1String("..")) {
        throw std::invalid_argument("path segment must not be empty, \".\" or \"..\"");
    }
    // toPercentEncoding() works on UTF-8 and escapes all but ASCII letters, digits, "-", ".", "_"
    // and "~". Its output is therefore pure ASCII and fromLatin1() loses nothing: "é" gives
    // "%C3%A9".
    return QString::fromLatin1(QUrl::toPercentEncoding(value));
}

// Replaces the "{}" marks from left to right with the encoded arguments, so their order must
// follow the pattern. The literal text is copied unencoded and has to be valid in a URL as
// written.
QString ApiConstants::fill(QStringView pattern, std::initializer_list<QString> arguments) {
    QString path;
    auto argument = arguments.begin();
    qsizetype from = 0;
    // With "/message/{}/comments/{}" and the values 42 and 7, at is 9 and then 21, while from
    // moves from 0 to 11 to 23. The search runs on the pattern and not on the growing path, so a
    // value is not scanned for marks.
    for (qsizetype at = pattern.indexOf(u"{}"); at >= 0; at = pattern.indexOf(u"{}", from)) {
        // Every mark needs its own argument. Q_ASSERT is active in debug builds only, so run a new
        // or changed pattern in one.
        Q_ASSERT(argument != arguments.end());
        path += pattern.sliced(from, at - from);
        path += encodeSegment(*argument++);
        // Steps over both characters of the mark; a step of one would copy the closing brace into
        // the path.
        from = at + 2;
    }
    // A leftover argument means the pattern lacks a mark for it, and that value would be missing
    // from the path.
    Q_ASSERT(argument == arguments.end());
    // Adds the text behind the last mark, such as "/pin". If the pattern ends in a mark, from
    // equals its length, for which sliced() gives an empty view.
    path += pattern.sliced(from);
    return path;
}

// Messages, message comments and message drafts.

QString ApiConstants::messageDraft(const QString& id) {
    return fill(u"/message-drafts/{}", {id});
}

QString ApiConstants::messageDraftSend(const QString& id) {
    return fill(u"/message-drafts/{}/send", {id});
}

// The id comes last here, after the fixed word, while the other "/message" paths put it directly
// behind "/message/".
QString ApiConstants::messageSeen(const QString& id) {
    return fill(u"/message/seen/{}", {id});
}

QString ApiConstants::messageDetail(const QString& id) {
    return fill(u"/message/{}", {id});
}

QString ApiConstants::messageAutoDelete(const QString& id) {
    return fill(u"/message/{}/auto-delete", {id});
}

QString ApiConstants::messageAutoDeleteStart(const QString& id) {
    return fill(u"/message/{}/auto-delete/start", {id});
}

QString ApiConstants::messageBuzz(const QString& id) {
    return fill(u"/message/{}/buzz", {id});
}

QString ApiConstants::messageComments(const QString& id) {
    return fill(u"/message/{}/comments", {id});
}

// Both parameters are strings, so the compiler does not notice swapped ids: ("42", "7") means
// comment 7 of message 42.
QString ApiConstants::messageComment(const QString& messageId, const QString& commentId) {
    return fill(u"/message/{}/comments/{}", {messageId, commentId});
}

QString ApiConstants::messageCommentReact(const QString& messageId, const QString& commentId) {
    return fill(u"/message/{}/comments/{}/react", {messageId, commentId});
}

// The reaction is a segment too, which makes three marks and three values; an empty reaction
// throws instead of yielding the path of messageCommentReact() with a slash at its end.
QString ApiConstants::messageCommentReactRemove(const QString& messageId, const QString& commentId,
                                                const QString& reaction) {
    return fill(u"/message/{}/comments/{}/react/{}", {messageId, commentId, reaction});
}

QString ApiConstants::messageEdit(const QString& id) {
    return fill(u"/message/{}/edit", {id});
}

QString ApiConstants::messageEditLogs(const QString& id) {
    return fill(u"/message/{}/edit-logs", {id});
}

QString ApiConstants::messageForward(const QString& id) {
    return fill(u"/message/{}/forward", {id});
}

QString ApiConstants::messagePin(const QString& id) {
    return fill(u"/message/{}/pin", {id});
}

QString ApiConstants::messageReact(const QString& id) {
    return fill(u"/message/{}/react", {id});
}

// Extends the messageReact() path by the reaction. An emoji is sent as its UTF-8 bytes: for
// message 42 a thumbs-up gives "/message/42/react/%F0%9F%91%8D".
QString ApiConstants::messageReactRemove(const QString& messageId, const QString& reaction) {
    return fill(u"/message/{}/react/{}", {messageId, reaction});
}

QString ApiConstants::messageSeeMore(const QString& id) {
    return fill(u"/message/{}/see-more", {id});
}

QString ApiConstants::messageUnpin(const QString& id) {
    return fill(u"/message/{}/unpin", {id});
}

// Conversations and their members.

QString ApiConstants::acceptInvitation(const QString& id) {
    return fill(u"/conversation/accept-invitation/{}", {id});
}

QString ApiConstants::declineInvitation(const QString& id) {
    return fill(u"/conversation/decline-invitation/{}", {id});
}

// This is the bare conversation path; the paths below it add a further word for one action or
// sub-list.
QString ApiConstants::updateConversationInfo(const QString& id) {
    return fill(u"/conversation/{}", {id});
}

QString ApiConstants::conversationArchive(const QString& id) {
    return fill(u"/conversation/{}/archive", {id});
}

QString ApiConstants::conversationBots(const QString& id) {
    return fill(u"/conversation/{}/bots", {id});
}

// Concerns "cancel-invitation" on the conversation itself and takes no invitation id;
// cancelExternalInvitation() needs one.
QString ApiConstants::cancelConversationInvitation(const QString& id) {
    return fill(u"/conversation/{}/cancel-invitation", {id});
}

QString ApiConstants::conversationConfidential(const QString& id) {
    return fill(u"/conversation/{}/confidential", {id});
}

QString ApiConstants::conversationExternalInvitations(const QString& id) {
    return fill(u"/conversation/{}/external-invitations", {id});
}

// The conversation id goes first and the invitation id second, matching the order of the marks.
// The first part equals the conversationExternalInvitations() path.
QString ApiConstants::cancelExternalInvitation(const QString& conversationId,
                                               const QString& invitationId) {
    return fill(u"/conversation/{}/external-invitations/{}/cancel", {conversationId, invitationId});
}

QString ApiConstants::resendExternalInvitation(const QString& conversationId,
                                               const QString& invitationId) {
    return fill(u"/conversation/{}/external-invitations/{}/resend", {conversationId, invitationId});
}

// Ends in "external-invite", not in the "external-invitations" of the list path, so the two cannot
// be built from one another.
QString ApiConstants::externalInviteMember(const QString& id) {
    return fill(u"/conversation/{}/external-invite", {id});
}

QString ApiConstants::conversationMembers(const QString& id) {
    return fill(u"/conversation/{}/members", {id});
}

// The ban, change-role and unban paths share the form "/conversation/{}/members/{}/" plus an
// action, with the conversation id before the member id.
QString ApiConstants::banConversationMember(const QString& conversationId,
                                            const QString& memberId) {
    return fill(u"/conversation/{}/members/{}/ban", {conversationId, memberId});
}

QString ApiConstants::changeConversationMemberRole(const QString& conversationId,
                                                   const QString& memberId) {
    return fill(u"/conversation/{}/members/{}/change-role", {conversationId, memberId});
}

QString ApiConstants::unbanConversationMember(const QString& conversationId,
                                              const QString& memberId) {
    return fill(u"/conversation/{}/members/{}/unban", {conversationId, memberId});
}

// Only the conversation is named in the path; it has no place for the time range, so that has to
// travel in another part of the request.
QString ApiConstants::conversationClearByTime(const QString& id) {
    return fill(u"/conversation/{}/messages/clear-by-time", {id});
}

QString ApiConstants::resendConversationInvitation(const QString& id) {
    return fill(u"/conversation/{}/resend-invitation", {id});
}

QString ApiConstants::conversationRetention(const QString& id) {
    return fill(u"/conversation/{}/retention", {id});
}

QString ApiConstants::conversationUnarchive(const QString& id) {
    return fill(u"/conversation/{}/unarchive", {id});
}

// Company, members, roles, departments and users.

QString ApiConstants::blockCompanyMember(const QString& id) {
    return fill(u"/company/block-member/{}", {id});
}

// Uses "member-list", while companyMemberChat() uses "member-book"; the two words are not
// interchangeable.
QString ApiConstants::updateCompanyMemberProfile(const QString& id) {
    return fill(u"/company/member-list/{}/profile", {id});
}

QString ApiConstants::unblockCompanyMember(const QString& id) {
    return fill(u"/company/unblock-member/{}", {id});
}

QString ApiConstants::updateCompany(const QString& id) {
    return fill(u"/company/update-detail/{}", {id});
}

// The id follows "/company/" directly, where other paths have a fixed word. Encoding keeps them
// apart: the value "block-member/5" becomes "block-member%2F5" and stays one segment.
QString ApiConstants::cancelCompanyRegistration(const QString& id) {
    return fill(u"/company/{}", {id});
}

QString ApiConstants::department(const QString& id) {
    return fill(u"/departments/{}", {id});
}

// Detail and update differ by a word before the id, so for role 3 they are "/role/detail/3" and
// "/role/update/3".
QString ApiConstants::roleDetail(const QString& id) {
    return fill(u"/role/detail/{}", {id});
}

QString ApiConstants::roleUpdate(const QString& id) {
    return fill(u"/role/update/{}", {id});
}

// The device id is the only value; the path does not name the user. In userCard() the value behind
// "/users/" is the user's id instead.
QString ApiConstants::userDevice(const QString& id) {
    return fill(u"/users/devices/{}", {id});
}

QString ApiConstants::userCard(const QString& id) {
    return fill(u"/users/{}/card", {id});
}

// Bots.

QString ApiConstants::bot(const QString& id) {
    return fill(u"/bots/{}", {id});
}

// Differs from botConversations() in its last word only.
QString ApiConstants::botAttachableConversations(const QString& id) {
    return fill(u"/bots/{}/attachable-conversations", {id});
}

QString ApiConstants::botConversations(const QString& id) {
    return fill(u"/bots/{}/conversations", {id});
}

// Collections.

QString ApiConstants::updateCollection(const QString& id) {
    return fill(u"/collections/{}", {id});
}

QString ApiConstants::collectionConversations(const QString& id) {
    return fill(u"/collections/{}/conversations", {id});
}

// The check and sync paths put a fixed word where collectionConversation() puts a conversation id,
// so an id equal to "check" or "sync" would give the same path.
QString ApiConstants::collectionConversationsCheck(const QString& id) {
    return fill(u"/collections/{}/conversations/check", {id});
}

QString ApiConstants::collectionConversationsSync(const QString& id) {
    return fill(u"/collections/{}/conversations/sync", {id});
}

// The collection id must come first: ("5", "42") gives "/collections/5/conversations/42".
QString ApiConstants::collectionConversation(const QString& collectionId,
                                             const QString& conversationId) {
    return fill(u"/collections/{}/conversations/{}", {collectionId, conversationId});
}

// Core memories, knowledge, their tags and AI keywords.

QString ApiConstants::updateCoreCompanyKnowledgeTag(const QString& id) {
    return fill(u"/core-company-knowledge-tags/{}", {id});
}

QString ApiConstants::coreCompanyKnowledgeDetail(const QString& id) {
    return fill(u"/core-company-knowledges/{}", {id});
}

// The path says "core-company-memories" where the method says core memory.
QString ApiConstants::coreMemoryDetail(const QString& id) {
    return fill(u"/core-company-memories/{}", {id});
}

QString ApiConstants::coreMemorySend(const QString& id) {
    return fill(u"/core-company-memories/{}/send", {id});
}

QString ApiConstants::updateCoreCompanyMemoryTag(const QString& id) {
    return fill(u"/core-company-memory-tags/{}", {id});
}

QString ApiConstants::updateKeyword(const QString& id) {
    return fill(u"/keywords/{}", {id});
}

// Goes to "my-company-memories", a different root from the detail and send paths above.
QString ApiConstants::markCoreMemorySeen(const QString& id) {
    return fill(u"/my-company-memories/{}/seen", {id});
}

// Notes and note tags.

QString ApiConstants::updateNoteTag(const QString& id) {
    return fill(u"/note-tags/{}", {id});
}

QString ApiConstants::updateNote(const QString& id) {
    return fill(u"/notes/{}", {id});
}

QString ApiConstants::notePassword(const QString& id) {
    return fill(u"/notes/{}/password", {id});
}

// Adds "/remove" to the notePassword() path, so a change to that pattern has to be made here as
// well.
QString ApiConstants::removeNotePassword(const QString& id) {
    return fill(u"/notes/{}/password/remove", {id});
}

QString ApiConstants::pinNote(const QString& id) {
    return fill(u"/notes/{}/pin", {id});
}

QString ApiConstants::unlockNote(const QString& id) {
    return fill(u"/notes/{}/unlock", {id});
}

// Meeting minutes.

QString ApiConstants::meetingMinuteDetail(const QString& id) {
    return fill(u"/meeting-minutes/{}", {id});
}

// Names the member whose note is meant, after the meeting minute; meetingMinuteMyNote() has no
// member id in its path.
QString ApiConstants::meetingMinuteMemberNote(const QString& meetingMinuteId,
                                              const QString& memberId) {
    return fill(u"/meeting-minutes/{}/members/{}/note", {meetingMinuteId, memberId});
}

QString ApiConstants::meetingMinuteMyNote(const QString& id) {
    return fill(u"/meeting-minutes/{}/my-note", {id});
}

// "summarize" is a path of its own beside "summary" and "summary/edit", so take care which of the
// three a caller needs.
QString ApiConstants::meetingMinuteSummarize(const QString& id) {
    return fill(u"/meeting-minutes/{}/summarize", {id});
}

QString ApiConstants::meetingMinuteSummary(const QString& id) {
    return fill(u"/meeting-minutes/{}/summary", {id});
}

QString ApiConstants::meetingMinuteSummaryEdit(const QString& id) {
    return fill(u"/meeting-minutes/{}/summary/edit", {id});
}

// AI behaviours, AI chats and AI providers.

QString ApiConstants::aiBehaviorDetail(const QString& id) {
    return fill(u"/gems/{}", {id});
}

QString ApiConstants::aiBehaviorAttachUsers(const QString& id) {
    return fill(u"/gems/{}/users", {id});
}

// Adds the user id to the aiBehaviorAttachUsers() path. An empty user id throws, so it cannot fall
// back to addressing the whole user list.
QString ApiConstants::aiBehaviorDetachUser(const QString& aiBehaviorId, const QString& userId) {
    return fill(u"/gems/{}/users/{}", {aiBehaviorId, userId});
}

QString ApiConstants::llmChatHistoryDetail(const QString& id) {
    return fill(u"/llm/chat-histories/{}", {id});
}

// Check and sync here hang below one chat history, so the id they take is that of the history and
// not of a message.
QString ApiConstants::llmChatHistoryMessagesCheck(const QString& id) {
    return fill(u"/llm/chat-histories/{}/check", {id});
}

QString ApiConstants::llmChatHistoryMessagesSync(const QString& id) {
    return fill(u"/llm/chat-histories/{}/sync", {id});
}

QString ApiConstants::llmChatMessage(const QString& id) {
    return fill(u"/llm/chat-messages/{}", {id});
}

// The value is a provider's name or key rather than a record id, and it is encoded in the same
// way.
QString ApiConstants::llmCompanyConfigByProvider(const QString& provider) {
    return fill(u"/llm/company-config/provider/{}", {provider});
}

QString ApiConstants::llmDeleteSession(const QString& id) {
    return fill(u"/llm/delete-session/{}", {id});
}

// The path has "individual-configs" in the plural, against "company-config" in the singular above.
QString ApiConstants::llmIndividualConfigByProvider(const QString& provider) {
    return fill(u"/llm/individual-configs/provider/{}", {provider});
}

QString ApiConstants::voiceCompanyConfigByProvider(const QString& provider) {
    return fill(u"/voices/company-config/provider/{}", {provider});
}

// Calls and telephone exchange.

QString ApiConstants::callNumberById(const QString& id) {
    return fill(u"/call-numbers/{}", {id});
}

// Names may hold spaces or dots: "ring tone.wav" gives "/call-sounds/ring%20tone.wav".
QString ApiConstants::callSoundByName(const QString& name) {
    return fill(u"/call-sounds/{}", {name});
}

QString ApiConstants::callSoundAudio(const QString& name) {
    return fill(u"/call-sounds/{}/audio", {name});
}

QString ApiConstants::callHistoryById(const QString& id) {
    return fill(u"/calls/history/{}", {id});
}

// The id follows "transfers" here, whereas callTransfer() puts it directly behind "/calls/" and
// ends in the singular "transfer".
QString ApiConstants::callTransferCancel(const QString& id) {
    return fill(u"/calls/transfers/{}/cancel", {id});
}

QString ApiConstants::callTransferComplete(const QString& id) {
    return fill(u"/calls/transfers/{}/complete", {id});
}

QString ApiConstants::callHangup(const QString& id) {
    return fill(u"/calls/{}/hangup", {id});
}

// The action is a free string that becomes the last segment. It is not compared with a list of
// actions, so a misspelt one still produces a path.
QString ApiConstants::callRecord(const QString& callId, const QString& action) {
    return fill(u"/calls/{}/record/{}", {callId, action});
}

QString ApiConstants::callTransfer(const QString& id) {
    return fill(u"/calls/{}/transfer", {id});
}

// Tasks.

QString ApiConstants::taskDetail(const QString& id) {
    return fill(u"/tasks/{}", {id});
}

QString ApiConstants::taskComments(const QString& id) {
    return fill(u"/tasks/{}/comments", {id});
}

// The task id goes first, then the comment id, as in the message and request ticket versions of
// this path.
QString ApiConstants::taskComment(const QString& taskId, const QString& commentId) {
    return fill(u"/tasks/{}/comments/{}", {taskId, commentId});
}

QString ApiConstants::taskComplete(const QString& id) {
    return fill(u"/tasks/{}/complete", {id});
}

// A separate path from taskComplete(), not a flag on it, so the caller decides between them by the
// method it calls.
QString ApiConstants::taskForceComplete(const QString& id) {
    return fill(u"/tasks/{}/force-complete", {id});
}

QString ApiConstants::taskStatus(const QString& id) {
    return fill(u"/tasks/{}/status", {id});
}

// Request tickets.

QString ApiConstants::workRequestClientUsers(const QString& id) {
    return fill(u"/work-requests/client-options/{}/users", {id});
}

QString ApiConstants::workRequestDetail(const QString& id) {
    return fill(u"/work-requests/{}", {id});
}

QString ApiConstants::workRequestClose(const QString& id) {
    return fill(u"/work-requests/{}/close", {id});
}

QString ApiConstants::workRequestComments(const QString& id) {
    return fill(u"/work-requests/{}/comments", {id});
}

// The ticket id precedes the comment id: ("8", "3") gives "/work-requests/8/comments/3".
QString ApiConstants::workRequestComment(const QString& workRequestId, const QString& commentId) {
    return fill(u"/work-requests/{}/comments/{}", {workRequestId, commentId});
}

QString ApiConstants::workRequestDecide(const QString& id) {
    return fill(u"/work-requests/{}/decide", {id});
}

// Takes the id of the request ticket; the task is not identified in the path.
QString ApiConstants::workRequestReopenTask(const QString& id) {
    return fill(u"/work-requests/{}/reopen-task", {id});
}

QString ApiConstants::workRequestResubmit(const QString& id) {
    return fill(u"/work-requests/{}/resubmit", {id});
}

QString ApiConstants::workRequestStatus(const QString& id) {
    return fill(u"/work-requests/{}/status", {id});
}

// Request templates, clients and expense approvers.

QString ApiConstants::expenseApprover(const QString& id) {
    return fill(u"/expense-approvers/{}", {id});
}

QString ApiConstants::archiveExpenseApprover(const QString& id) {
    return fill(u"/expense-approvers/{}/archive", {id});
}

QString ApiConstants::restoreExpenseApprover(const QString& id) {
    return fill(u"/expense-approvers/{}/restore", {id});
}

// Clients have the root "/work-request-clients/", separate from the "client-options" path under
// "/work-requests/".
QString ApiConstants::workRequestClient(const QString& id) {
    return fill(u"/work-request-clients/{}", {id});
}

QString ApiConstants::workRequestClientResend(const QString& id) {
    return fill(u"/work-request-clients/{}/resend", {id});
}

QString ApiConstants::workRequestClientRevoke(const QString& id) {
    return fill(u"/work-request-clients/{}/revoke", {id});
}

QString ApiConstants::workRequestTemplateDetail(const QString& id) {
    return fill(u"/work-request-templates/{}", {id});
}

// The preview, archive, audiences and restore paths each add one word to the template's detail
// path.
QString ApiConstants::workRequestTemplateActorPreview(const QString& id) {
    return fill(u"/work-request-templates/{}/actor-preview", {id});
}

QString ApiConstants::workRequestTemplateArchive(const QString& id) {
    return fill(u"/work-request-templates/{}/archive", {id});
}

QString ApiConstants::workRequestTemplateAudiences(const QString& id) {
    return fill(u"/work-request-templates/{}/audiences", {id});
}

QString ApiConstants::workRequestTemplateRestore(const QString& id) {
    return fill(u"/work-request-templates/{}/restore", {id});
}

// Contacts.

QString ApiConstants::companyMemberChat(const QString& id) {
    return fill(u"/company/member-book/{}/chat", {id});
}

QString ApiConstants::contactArchive(const QString& id) {
    return fill(u"/contacts/{}/archive", {id});
}

QString ApiConstants::contactDetail(const QString& id) {
    return fill(u"/contacts/{}", {id});
}

QString ApiConstants::contactInviteChat(const QString& id) {
    return fill(u"/contacts/{}/invite-chat", {id});
}

// Reuses contactInviteChat(), so both paths change together.
QString ApiConstants::contactInviteChatResend(const QString& id) {
    // The first part is already encoded and the suffix is plain ASCII, so they are simply joined;
    // encoding the result again would escape its slashes and percent signs. The id "a b" gives
    // "/contacts/a%20b/invite-chat/resend".
    return contactInviteChat(id) + QStringLiteral("/resend");
}

QString ApiConstants::contactUnarchive(const QString& id) {
    return fill(u"/contacts/{}/unarchive", {id});
}

// Calendar.

QString ApiConstants::calendarEventDetail(const QString& id) {
    return fill(u"/calendar/events/{}", {id});
}

// The path holds one event id and no separate series id.
QString ApiConstants::calendarEventCancelSeries(const QString& id) {
    return fill(u"/calendar/events/{}/cancel-series", {id});
}

QString ApiConstants::calendarEventRespond(const QString& id) {
    return fill(u"/calendar/events/{}/respond", {id});
}

// Updating has its own "/update" path instead of sharing the detail path, unlike updateNote() or
// updateCollection().
QString ApiConstants::calendarEventUpdate(const QString& id) {
    return fill(u"/calendar/events/{}/update", {id});
}

// Notifications, signatures, storage, token usage and deposits.

QString ApiConstants::depositRequest(const QString& id) {
    return fill(u"/deposit/requests/{}", {id});
}

// The root is the singular "notification", and the id stands between it and "read".
QString ApiConstants::notificationRead(const QString& id) {
    return fill(u"/notification/{}/read", {id});
}

QString ApiConstants::signatureDetail(const QString& id) {
    return fill(u"/signatures/{}", {id});
}

QString ApiConstants::storageMemberDetail(const QString& id) {
    return fill(u"/storage/members/{}", {id});
}

// Adds "/clear" to the storageMemberDetail() path; the id is the member's in both.
QString ApiConstants::storageMemberClear(const QString& id) {
    return fill(u"/storage/members/{}/clear", {id});
}

QString ApiConstants::tokenUsageMemberDetail(const QString& id) {
    return fill(u"/token-usage/members/{}", {id});
}

QString ApiConstants::tokenUsageMemberConsumption(const QString& id) {
    return fill(u"/token-usage/members/{}/consumption", {id});
}

// Same pattern as expenseApprover(): the id 5 gives "/expense-approvers/5" from either method.
QString ApiConstants::expenseApproverDetail(const QString& id) {
    return fill(u"/expense-approvers/{}", {id});
}

QString ApiConstants::expenseApproverArchive(const QString& id) {
    return fill(u"/expense-approvers/{}/archive", {id});
}

QString ApiConstants::expenseApproverRestore(const QString& id) {
    return fill(u"/expense-approvers/{}/restore", {id});
}
