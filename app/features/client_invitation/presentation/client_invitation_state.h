#pragma once

#include "core/types/page_meta.h"
#include "features/client_invitation/domain/entities/client_invitation.h"

#include <QList>
#include <QString>

#include <optional>

// The steps of the invite form, in order.
enum class InviteStep { email, company, terms };

// The open invite form. `email` is kept as typed; every check trims it.
struct InviteFormState {
    InviteStep step = InviteStep::email;
    QString email;
    std::optional<ClientCompanyLookup> lookup;
    std::optional<ClientCompanyOption> selected;
    bool isLookingUp = false;
    std::optional<QString> lookupError;
    bool agreedToTerms = false;

    // Not given keeps; given as none clears.
    struct Changes {
        std::optional<InviteStep> step;
        std::optional<QString> email;
        std::optional<std::optional<ClientCompanyLookup>> lookup;
        std::optional<std::optional<ClientCompanyOption>> selected;
        std::optional<bool> isLookingUp;
        std::optional<std::optional<QString>> lookupError;
        std::optional<bool> agreedToTerms;
    };
    InviteFormState copyWith(const Changes& changes) const;

    // The trimmed address is valid.
    bool canBrowse() const;
    // The lookup for this address is in and leaves at least one company to invite.
    bool isEmailResolved() const;
    bool canAdvance() const;
    bool canSubmit() const;

    bool operator==(const InviteFormState&) const = default;
};

// The client invitation page: one page of one status, the form, the row actions.
struct ClientInvitationState {
    QList<ClientInvitation> invitations;
    PageMeta meta;
    ClientInvitationStatus tab = ClientInvitationStatus::invited;
    QString query;
    bool isLoading = true;
    std::optional<QString> error;
    std::optional<InviteFormState> form;
    bool isSubmitting = false;
    std::optional<QString> actionError;
    bool justCreated = false;
    bool justResent = false;
    std::optional<QString> resendingId;
    std::optional<QString> revokingId;
    std::optional<ClientTerms> terms;
    bool isLoadingTerms = false;
    std::optional<QString> termsError;
    std::optional<ClientInvitation> openedClient;

    // Not given keeps; given as none clears. `form` is replaced only by a given form and
    // removed only by `clearForm`.
    struct Changes {
        std::optional<QList<ClientInvitation>> invitations;
        std::optional<PageMeta> meta;
        std::optional<ClientInvitationStatus> tab;
        std::optional<QString> query;
        std::optional<bool> isLoading;
        std::optional<std::optional<QString>> error;
        std::optional<InviteFormState> form;
        bool clearForm = false;
        std::optional<bool> isSubmitting;
        std::optional<std::optional<QString>> actionError;
        std::optional<bool> justCreated;
        std::optional<bool> justResent;
        std::optional<std::optional<QString>> resendingId;
        std::optional<std::optional<QString>> revokingId;
        std::optional<ClientTerms> terms;
        std::optional<bool> isLoadingTerms;
        std::optional<std::optional<QString>> termsError;
        std::optional<std::optional<ClientInvitation>> openedClient;
    };
    ClientInvitationState copyWith(const Changes& changes) const;

    bool isEmptyResult() const { return invitations.isEmpty() && !isLoading && !error; }

    bool operator==(const ClientInvitationState&) const = default;
};

// The tabs of the page, left to right; it opens on the middle one.
namespace client_invitation_tabs {
inline constexpr ClientInvitationStatus order[] = {ClientInvitationStatus::approved,
                                                   ClientInvitationStatus::invited,
                                                   ClientInvitationStatus::revoked};
// The place of `status` in `order`; 0 when it is not there.
int indexOf(ClientInvitationStatus status);
} // namespace client_invitation_tabs
