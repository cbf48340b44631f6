/*
 * Collects the people to invite, by email or user id, and sends the invitations. The form methods
 * stage input in the state; the send methods check it, set isLoading, send a snapshot and write
 * back either an error or a success message. isLoading is the lock shared by all send methods. The
 * single-person methods replace the form with one entry and then use the list methods. Errors
 * found locally are stored as keys, while those of the repository are stored as its message.
 */
#include "features/member/presentation/providers/invite_member_notifier.h"

#include "features/auth/presentation/session_providers.h"
#include "features/member/domain/repositories/member_repository.h"
#include "features/member/presentation/member_providers.h"
#include "utils/common/apply_change.h"

// error and successMessage are assigned outright, so leaving them out clears them: each change of
// the form removes the last message. The other fields treat a missing value as no change.
// selectedRoleId is no parameter and comes along with the copy.
InviteMemberState InviteMemberState::copyWith(std::optional<bool> isLoading,
                                              std::optional<QString> error,
                                              std::optional<QString> successMessage,
                                              std::optional<QStringList> emails,
                                              std::optional<QString> chatRole,
                                              std::optional<QStringList> userIds) const {
    InviteMemberState next = *this;
    applyChange(next.isLoading, isLoading);
    next.error = std::move(error);
    next.successMessage = std::move(successMessage);
    applyChange(next.emails, std::move(emails));
    applyChange(next.chatRole, std::move(chatRole));
    applyChange(next.userIds, std::move(userIds));
    return next;
}

InviteMemberState InviteMemberNotifier::build(Ref& ref) {
    repository_ = ref.read(memberRepositoryProvider);
    return {};
}

void InviteMemberNotifier::addEmail(const QString& email) {
    // The comparison is exact, so the same address in other letter case counts as a second one. A
    // duplicate leaves the list alone and sets only the error.
    if (state().emails.contains(email)) {
        setState(state().copyWith(std::nullopt, QString::fromLatin1(duplicateKey)));
        return;
    }
    QStringList emails = state().emails;
    emails.append(email);
    setState(state().copyWith(std::nullopt, std::nullopt, std::nullopt, emails));
}

void InviteMemberNotifier::removeEmail(const QString& email) {
    QStringList emails = state().emails;
    emails.removeAll(email);
    setState(state().copyWith(std::nullopt, std::nullopt, std::nullopt, emails));
}

void InviteMemberNotifier::setChatRole(std::optional<QString> role) {
    setState(state().copyWith(std::nullopt, std::nullopt, std::nullopt, std::nullopt, role));
}

void InviteMemberNotifier::setSelectedRoleId(std::optional<QString> roleId) {
    // The role id is set on the copy because copyWith() has no argument for it. This way an empty
    // optional really clears the role.
    InviteMemberState next = state().copyWith();
    next.selectedRoleId = std::move(roleId);
    setState(std::move(next));
}

void InviteMemberNotifier::resetForm() {
    setState(InviteMemberState{});
}

void InviteMemberNotifier::setError(QString text) {
    setState(state().copyWith(std::nullopt, std::move(text)));
}

// A slug that was passed in is returned unchanged. Otherwise the id of the current company is
// used, if it is loaded and not empty; failing that, the error is set here and callers just
// return.
std::optional<QString> InviteMemberNotifier::resolveSlug(const std::optional<QString>& slug) {
    if (slug) {
        return slug;
    }
    const AsyncValue<std::optional<Company>>& company = ref().read(auth::currentCompanyProvider);
    if (company.hasValue() && company.value() && company.value()->id &&
        !company.value()->id->isEmpty()) {
        return *company.value()->id;
    }
    setState(state().copyWith(std::nullopt, QString::fromLatin1(noCompanyKey)));
    return std::nullopt;
}

// False means either that the reply said no or that the request failed. Only a failure puts a
// message in error, so the caller has to look there to tell them apart.
QCoro::Task<bool> InviteMemberNotifier::checkInvite(QString email, std::optional<QString> slug) {
    const std::optional<QString> target = resolveSlug(slug);
    if (!target) {
        co_return false;
    }
    const LifetimeToken alive = guard();
    const std::shared_ptr<MemberRepository> repository = repository_;
    QCoro::Task<Result<CheckInviteResponse>> checking = repository->checkInvite(email, *target);
    const Result<CheckInviteResponse> result = co_await checking;
    if (!alive) {
        co_return false;
    }
    if (const Failure* failure = result.failure()) {
        setState(state().copyWith(std::nullopt, failure->message));
        co_return false;
    }
    co_return result.success()->data.exists;
}

QCoro::Task<bool> InviteMemberNotifier::inviteMembers(std::optional<QString> slug,
                                                      bool useCompanyEndpoint) {
    // One invitation at a time: a second would send the same invitations again.
    if (state().isLoading) {
        co_return false;
    }
    if (state().emails.isEmpty() && state().userIds.isEmpty()) {
        setState(state().copyWith(std::nullopt, QString::fromLatin1(noEmailKey)));
        co_return false;
    }
    const std::optional<QString> target = resolveSlug(slug);
    if (!target) {
        co_return false;
    }
    setState(state().copyWith(true));
    // The request is built from this snapshot, taken after the lock is set. Edits made to the form
    // while it is under way do not change what was sent.
    const InviteMemberState sent = state();
    const LifetimeToken alive = guard();
    const std::shared_ptr<MemberRepository> repository = repository_;
    QCoro::Task<Result<InviteResponse>> inviting = repository->inviteMembers(
        sent.chatRole, sent.emails, sent.selectedRoleId, *target, useCompanyEndpoint, sent.userIds);
    const Result<InviteResponse> result = co_await inviting;
    if (!alive) {
        co_return false;
    }
    if (const Failure* failure = result.failure()) {
        setState(state().copyWith(false, failure->message));
        co_return false;
    }
    // Empty lists are passed, not missing values, because a missing value would keep the people
    // already invited. The chat role and the selected role stay for the next invitation.
    setState(state().copyWith(false, std::nullopt,
                              result.success()->data.message.value_or(QString::fromLatin1(sentKey)),
                              QStringList{}, std::nullopt, QStringList{}));
    co_return true;
}

QCoro::Task<bool> InviteMemberNotifier::inviteMember(QString chatRole, QString slug, QString email,
                                                     std::optional<QString> roleId,
                                                     QString userId) {
    // This test must come before the form is replaced: a fresh state has isLoading false and would
    // release the lock of an invitation still under way.
    if (state().isLoading) {
        co_return false;
    }
    InviteMemberState fresh;
    fresh.userIds = QStringList{userId};
    setState(std::move(fresh));
    // The user id alone is enough for inviteMembers(), so an empty email is simply not staged.
    if (!email.isEmpty()) {
        addEmail(email);
    }
    setSelectedRoleId(std::move(roleId));
    setChatRole(chatRole);
    QCoro::Task<bool> inviting = inviteMembers(slug, false);
    const bool sent = co_await inviting;
    co_return sent;
}

// Sends emails only; staged user ids and roles play no part. Unlike inviteMembers(), it does not
// fall back on the company: an empty slug is an error.
QCoro::Task<bool> InviteMemberNotifier::inviteExternalMembers(QString slug) {
    if (state().isLoading) {
        co_return false;
    }
    if (state().emails.isEmpty()) {
        setState(state().copyWith(std::nullopt, QString::fromLatin1(noEmailKey)));
        co_return false;
    }
    if (slug.isEmpty()) {
        setState(state().copyWith(std::nullopt, QString::fromLatin1(noConversationKey)));
        co_return false;
    }
    setState(state().copyWith(true));
    const QStringList emails = state().emails;
    const LifetimeToken alive = guard();
    const std::shared_ptr<MemberRepository> repository = repository_;
    QCoro::Task<Result<InviteResponse>> inviting = repository->inviteExternalMembers(emails, slug);
    const Result<InviteResponse> result = co_await inviting;
    if (!alive) {
        co_return false;
    }
    if (const Failure* failure = result.failure()) {
        setState(state().copyWith(false, failure->message));
        co_return false;
    }
    // The emails are emptied after a success. On failure they stay, so the user can try again
    // without typing them anew.
    setState(state().copyWith(false, std::nullopt,
                              result.success()->data.message.value_or(QString::fromLatin1(sentKey)),
                              QStringList{}));
    co_return true;
}

QCoro::Task<bool> InviteMemberNotifier::inviteExternalMember(QString slug, QString email) {
    if (state().isLoading) {
        co_return false;
    }
    // Reset first, then report: the other way round, the reset would wipe the missing-email error.
    // The loading test above protects a running request from this reset.
    resetForm();
    if (email.isEmpty()) {
        setState(state().copyWith(std::nullopt, QString::fromLatin1(noEmailKey)));
        co_return false;
    }
    addEmail(email);
    QCoro::Task<bool> inviting = inviteExternalMembers(slug);
    const bool sent = co_await inviting;
    co_return sent;
}

const NotifierProvider<InviteMemberNotifier> inviteMemberProvider({.name = "inviteMember"});
