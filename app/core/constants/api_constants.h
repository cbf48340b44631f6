/*
 * Gives callers a request path for a given id, so that the layout of the paths and the treatment
 * of special characters are kept in one place. The functions are static and the class declares no
 * data, so no instance is needed and no order of calls matters. The private fill puts arguments
 * into a pattern from left to right, while the public encodeSegment serves paths put together at
 * the call site. A path returned here is already encoded and goes into the request as it is:
 * encoding it again would turn %20 into %2520.
 */
#pragma once

#include <QString>

// The backend's REST paths that contain ids, relative to the API base address:
// a leading slash, no trailing slash, no query. Every inserted argument is one
// path segment, percent-encoded once (UTF-8, all but A-Z a-z 0-9 - . _ ~), so
// an id can neither add segments nor a query or fragment. An argument that is
// empty, "." or ".." would change which resource the path names, so it throws
// std::invalid_argument; repositories turn that into a Failure.
class ApiConstants {
public:
    // The same encoding for paths that callers write inline:
    // "/conversation/" + ApiConstants::encodeSegment(slug) + "/pin".
    static QString encodeSegment(const QString& value);

    // Messages, message comments and message drafts.
    static QString messageDraft(const QString& id);
    // Returns the path and nothing more: the HTTP method and the body are up to the caller. A
    // query is appended to the result, because a ? inside the argument comes out as %3F and stays
    // part of the id.
    static QString messageDraftSend(const QString& id);
    static QString messageSeen(const QString& id);
    static QString messageDetail(const QString& id);
    static QString messageAutoDelete(const QString& id);
    static QString messageAutoDeleteStart(const QString& id);
    static QString messageBuzz(const QString& id);
    static QString messageComments(const QString& id);
    // Both ids have the same type, so swapping them compiles and yields a well-formed path to the
    // wrong place. The order is the outer resource first, then the item inside it, as in the other
    // functions here that take two ids.
    static QString messageComment(const QString& messageId, const QString& commentId);
    // The reaction is not a parameter here and so does not appear in the path, unlike in
    // messageCommentReactRemove.
    static QString messageCommentReact(const QString& messageId, const QString& commentId);
    // The reaction becomes a path segment of its own, so an emoji is encoded byte by byte from its
    // UTF-8 form: the thumbs-up U+1F44D gives %F0%9F%91%8D. Pass the plain character, since text
    // that is already encoded would have its percent signs encoded again.
    static QString messageCommentReactRemove(const QString& messageId, const QString& commentId,
                                             const QString& reaction);
    static QString messageEdit(const QString& id);
    static QString messageEditLogs(const QString& id);
    static QString messageForward(const QString& id);
    static QString messagePin(const QString& id);
    static QString messageReact(const QString& id);
    // An empty reaction throws, so a removal without a chosen reaction fails while the path is
    // being built, before there is a request to send.
    static QString messageReactRemove(const QString& messageId, const QString& reaction);
    static QString messageSeeMore(const QString& id);
    static QString messageUnpin(const QString& id);

    // Conversations and their members.
    static QString acceptInvitation(const QString& id);
    static QString declineInvitation(const QString& id);
    static QString updateConversationInfo(const QString& id);
    static QString conversationArchive(const QString& id);
    static QString conversationBots(const QString& id);
    // Takes a single id, whereas cancelExternalInvitation needs the conversation id as well as the
    // invitation id.
    static QString cancelConversationInvitation(const QString& id);
    static QString conversationConfidential(const QString& id);
    static QString conversationExternalInvitations(const QString& id);
    static QString cancelExternalInvitation(const QString& conversationId,
                                            const QString& invitationId);
    static QString resendExternalInvitation(const QString& conversationId,
                                            const QString& invitationId);
    static QString externalInviteMember(const QString& id);
    static QString conversationMembers(const QString& id);
    // An empty member id throws rather than leaving a path with no member in it.
    static QString banConversationMember(const QString& conversationId, const QString& memberId);
    // Names the conversation and the member; the new role is not an argument and so is not in the
    // path.
    static QString changeConversationMemberRole(const QString& conversationId,
                                                const QString& memberId);
    static QString unbanConversationMember(const QString& conversationId, const QString& memberId);
    static QString conversationClearByTime(const QString& id);
    static QString resendConversationInvitation(const QString& id);
    static QString conversationRetention(const QString& id);
    static QString conversationUnarchive(const QString& id);

    // Company, members, roles, departments and users.
    static QString blockCompanyMember(const QString& id);
    static QString updateCompanyMemberProfile(const QString& id);
    static QString unblockCompanyMember(const QString& id);
    static QString updateCompany(const QString& id);
    static QString cancelCompanyRegistration(const QString& id);
    static QString department(const QString& id);
    static QString roleDetail(const QString& id);
    static QString roleUpdate(const QString& id);
    static QString userDevice(const QString& id);
    static QString userCard(const QString& id);

    // Bots.
    static QString bot(const QString& id);
    static QString botAttachableConversations(const QString& id);
    static QString botConversations(const QString& id);

    // Collections.
    static QString updateCollection(const QString& id);
    static QString collectionConversations(const QString& id);
    static QString collectionConversationsCheck(const QString& id);
    static QString collectionConversationsSync(const QString& id);
    // With both ids it addresses one conversation within the collection, where
    // collectionConversations takes the collection id alone.
    static QString collectionConversation(const QString& collectionId,
                                          const QString& conversationId);

    // Core memories, knowledge, their tags and AI keywords.
    static QString updateCoreCompanyKnowledgeTag(const QString& id);
    static QString coreCompanyKnowledgeDetail(const QString& id);
    static QString coreMemoryDetail(const QString& id);
    static QString coreMemorySend(const QString& id);
    static QString updateCoreCompanyMemoryTag(const QString& id);
    static QString updateKeyword(const QString& id);
    static QString markCoreMemorySeen(const QString& id);

    // Notes and note tags.
    static QString updateNoteTag(const QString& id);
    static QString updateNote(const QString& id);
    // The password is not a parameter of this function, of removeNotePassword or of unlockNote, so
    // it stays out of the path and out of whatever records paths.
    static QString notePassword(const QString& id);
    static QString removeNotePassword(const QString& id);
    static QString pinNote(const QString& id);
    static QString unlockNote(const QString& id);

    // Meeting minutes.
    static QString meetingMinuteDetail(const QString& id);
    // The member is named explicitly here; meetingMinuteMyNote takes just the minute's id, so its
    // arguments do not say whose note is meant.
    static QString meetingMinuteMemberNote(const QString& meetingMinuteId, const QString& memberId);
    static QString meetingMinuteMyNote(const QString& id);
    static QString meetingMinuteSummarize(const QString& id);
    static QString meetingMinuteSummary(const QString& id);
    static QString meetingMinuteSummaryEdit(const QString& id);

    // AI behaviours, AI chats and AI providers.
    static QString aiBehaviorDetail(const QString& id);
    static QString aiBehaviorAttachUsers(const QString& id);
    // Detaching names one user in the path, while aiBehaviorAttachUsers takes the behaviour's id
    // alone and leaves the users out of it.
    static QString aiBehaviorDetachUser(const QString& aiBehaviorId, const QString& userId);
    static QString llmChatHistoryDetail(const QString& id);
    static QString llmChatHistoryMessagesCheck(const QString& id);
    static QString llmChatHistoryMessagesSync(const QString& id);
    static QString llmChatMessage(const QString& id);
    // The key is a provider's name. Letters pass through the encoding with their case unchanged,
    // so "Abc" and "abc" give two different paths.
    static QString llmCompanyConfigByProvider(const QString& provider);
    static QString llmDeleteSession(const QString& id);
    static QString llmIndividualConfigByProvider(const QString& provider);
    static QString voiceCompanyConfigByProvider(const QString& provider);

    // Calls and telephone exchange.
    static QString callNumberById(const QString& id);
    // A name may hold characters that need encoding: "ring 1.wav" becomes ring%201.wav. The dot
    // inside it is kept, since the refusal concerns an argument that is exactly "." or "..".
    static QString callSoundByName(const QString& name);
    static QString callSoundAudio(const QString& name);
    static QString callHistoryById(const QString& id);
    static QString callTransferCancel(const QString& id);
    static QString callTransferComplete(const QString& id);
    static QString callHangup(const QString& id);
    // The action is a path segment like the id and goes through the same checks: an empty one
    // throws, and a slash in it becomes %2F instead of starting a new segment.
    static QString callRecord(const QString& callId, const QString& action);
    static QString callTransfer(const QString& id);

    // Tasks.
    static QString taskDetail(const QString& id);
    static QString taskComments(const QString& id);
    static QString taskComment(const QString& taskId, const QString& commentId);
    static QString taskComplete(const QString& id);
    static QString taskForceComplete(const QString& id);
    static QString taskStatus(const QString& id);

    // Request tickets.
    static QString workRequestClientUsers(const QString& id);
    static QString workRequestDetail(const QString& id);
    static QString workRequestClose(const QString& id);
    static QString workRequestComments(const QString& id);
    // Request id first, comment id second, the same order as in taskComment; the compiler cannot
    // tell the two apart.
    static QString workRequestComment(const QString& workRequestId, const QString& commentId);
    static QString workRequestDecide(const QString& id);
    static QString workRequestReopenTask(const QString& id);
    static QString workRequestResubmit(const QString& id);
    static QString workRequestStatus(const QString& id);

    // Request templates, clients and expense approvers.
    static QString expenseApprover(const QString& id);
    static QString archiveExpenseApprover(const QString& id);
    static QString restoreExpenseApprover(const QString& id);
    static QString workRequestClient(const QString& id);
    static QString workRequestClientResend(const QString& id);
    static QString workRequestClientRevoke(const QString& id);
    static QString workRequestTemplateDetail(const QString& id);
    static QString workRequestTemplateActorPreview(const QString& id);
    static QString workRequestTemplateArchive(const QString& id);
    static QString workRequestTemplateAudiences(const QString& id);
    static QString workRequestTemplateRestore(const QString& id);

    // Contacts.
    static QString companyMemberChat(const QString& id);
    static QString contactArchive(const QString& id);
    static QString contactDetail(const QString& id);
    static QString contactInviteChat(const QString& id);
    static QString contactInviteChatResend(const QString& id);
    static QString contactUnarchive(const QString& id);

    // Calendar.
    static QString calendarEventDetail(const QString& id);
    static QString calendarEventCancelSeries(const QString& id);
    // The answer to the event is not a parameter, so the path is the same whichever answer is
    // given.
    static QString calendarEventRespond(const QString& id);
    static QString calendarEventUpdate(const QString& id);

    // Notifications, signatures, storage, token usage and deposits.
    static QString depositRequest(const QString& id);
    static QString notificationRead(const QString& id);
    static QString signatureDetail(const QString& id);
    static QString storageMemberDetail(const QString& id);
    static QString storageMemberClear(const QString& id);
    static QString tokenUsageMemberDetail(const QString& id);
    static QString tokenUsageMemberConsumption(const QString& id);

    // Expense approver cards.
    static QString expenseApproverDetail(const QString& id);
    static QString expenseApproverArchive(const QString& id);
    static QString expenseApproverRestore(const QString& id);

private:
    // Replaces each "{}" of `pattern` with the next argument, encoded.
    static QString fill(QStringView pattern, std::initializer_list<QString> arguments);
};
