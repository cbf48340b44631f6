/*
 * Translates contact statuses to and from their wire texts and derives the texts that show a
 * contact. Title and subtitle both pick the first usable candidate through one helper, and the
 * subtitle and initials build on the title, so a change to the title's order affects all three.
 */
#include "features/contact_book/domain/entities/contact.h"

#include <QRegularExpression>

#include <array>
#include <initializer_list>
#include <utility>

namespace {

// The first entry is also wireValue's fallback, so noAccount has to stay first to agree with
// fromWire.
constexpr std::array<std::pair<ContactStatus, const char*>, 4> kStatuses{{
    {ContactStatus::noAccount, "no_account"},
    {ContactStatus::accountNoChat, "account_no_chat"},
    {ContactStatus::accountChatted, "account_chatted"},
    {ContactStatus::invitationPending, "invitation_pending"},
}};

// Returns the trimmed text, or a null string when no candidate fits. A null `unlike` switches the
// comparison off.
QString firstNonBlank(std::initializer_list<QString> candidates, const QString& unlike = {}) {
    for (const QString& candidate : candidates) {
        const QString trimmed = candidate.trimmed();
        if (!trimmed.isEmpty() && (unlike.isNull() || trimmed != unlike)) {
            return trimmed;
        }
    }
    return QString();
}

} // namespace

namespace contact_status {

ContactStatus fromWire(const QString& text) {
    for (const auto& [status, wire] : kStatuses) {
        // The match is exact, including case, so "Account_Chatted" would read as noAccount.
        if (text == QLatin1String(wire)) {
            return status;
        }
    }
    return ContactStatus::noAccount;
}

QString wireValue(ContactStatus status) {
    for (const auto& [known, wire] : kStatuses) {
        if (known == status) {
            return QString::fromLatin1(wire);
        }
    }
    return QString::fromLatin1(kStatuses.front().second);
}

QString logName(ContactStatus status) {
    switch (status) {
    case ContactStatus::noAccount:
        return QStringLiteral("noAccount");
    case ContactStatus::accountNoChat:
        return QStringLiteral("accountNoChat");
    case ContactStatus::accountChatted:
        return QStringLiteral("accountChatted");
    case ContactStatus::invitationPending:
        return QStringLiteral("invitationPending");
    }
    return QStringLiteral("noAccount");
}

} // namespace contact_status

// An absent argument leaves the field as it was.
Contact Contact::copyWith(std::optional<bool> external, std::optional<ContactStatus> next) const {
    Contact copy = *this;
    if (external) {
        copy.isExternal = *external;
    }
    if (next) {
        copy.status = *next;
    }
    return copy;
}

QString Contact::displayName() const {
    return firstNonBlank({name, account ? account->name : QString(), username, email});
}

QString Contact::initials() const {
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    // "aung ko lin" gives three words, of which two count: "AK". A null display name gives no
    // words and so no initials.
    const QStringList words = displayName().split(blanks, Qt::SkipEmptyParts);
    QString letters;
    for (qsizetype i = 0; i < words.size() && i < 2; ++i) {
        letters += words[i].left(1).toUpper();
    }
    return letters;
}

QString Contact::displaySubtitle() const {
    // A non-null text, so that an empty display name still rules nothing out but itself.
    const QString shown = displayName();
    // With name and role both "Manager" and phone "0912345", the role is passed over as a repeat
    // of the title and the phone is returned.
    return firstNonBlank({role, phone, email}, shown.isNull() ? QStringLiteral("") : shown);
}
