/*
 * Turns conversation member and invitation JSON into value structs and derives the letters shown
 * in place of a photo. Parsing goes key by key through the strict readers, so one value of the
 * wrong type throws out of fromJson and no half-filled struct is returned. The two initials
 * methods work only on fields already filled and split names by different rules.
 */
#include "features/member/domain/entities/conversation_member.h"

#include "core/types/json_fields.h"

#include <QStringList>

using json_fields::strictBool;
using json_fields::strictObject;
using json_fields::strictText;

ConversationMember ConversationMember::fromJson(const QJsonObject& json) {
    ConversationMember member;
    member.id = strictText(json, QStringLiteral("id"), QString());
    member.participantId = strictText(json, QStringLiteral("participant_id"), QString());
    member.conversationRole = strictText(json, QStringLiteral("conversation_role"), QString());
    member.systemRole = strictText(json, QStringLiteral("system_role"), QString());
    member.name = strictText(json, QStringLiteral("name"), QString());
    member.email = strictText(json, QStringLiteral("email"), QString());
    member.isExternal = strictBool(json, QStringLiteral("is_external")).value_or(false);
    // Read without a default, so a missing photo stays none instead of becoming an empty address.
    member.profile = strictText(json, QStringLiteral("profile"));
    // Not kept, but they must have their types.
    strictText(json, QStringLiteral("conversation"));
    strictText(json, QStringLiteral("user_status"));
    strictText(json, QStringLiteral("status"));
    return member;
}

// Skips leading blanks, takes a letter, runs past the rest of that word and the blanks after it,
// then takes a second letter if one is left. "  ada  lovelace king" gives "AL".
QString ConversationMember::initials() const {
    // A scan rather than a split: the member sheets build thousands of rows per keystroke.
    const qsizetype size = name.size();
    qsizetype i = 0;
    while (i < size && name.at(i).isSpace()) {
        ++i;
    }
    if (i == size) {
        return QStringLiteral("?");
    }
    QString letters(name.at(i));
    while (i < size && !name.at(i).isSpace()) {
        ++i;
    }
    while (i < size && name.at(i).isSpace()) {
        ++i;
    }
    // Trailing blanks also run to the end, so "Ada " gives just "A" and name.at is not called past
    // the last character.
    if (i < size) {
        letters += name.at(i);
    }
    return letters.toUpper();
}

ExternalInvitation ExternalInvitation::fromJson(const QJsonObject& json) {
    ExternalInvitation invitation;
    invitation.id = strictText(json, QStringLiteral("id"), QString());
    invitation.email = strictText(json, QStringLiteral("email"), QString());
    strictText(json, QStringLiteral("status"));
    strictText(json, QStringLiteral("chat_role"));
    // Without a "user" object the name stays empty, and initials() then works from the e-mail
    // address.
    if (const auto user = strictObject(json, QStringLiteral("user"))) {
        invitation.name = strictText(*user, QStringLiteral("name"), QString());
        invitation.profile = strictText(*user, QStringLiteral("profile"));
    }
    if (const auto invitedBy = strictObject(json, QStringLiteral("invited_by"))) {
        invitation.invitedById = strictText(*invitedBy, QStringLiteral("id"), QString());
        strictText(*invitedBy, QStringLiteral("name"));
    }
    return invitation;
}

QString ExternalInvitation::initials() const {
    const QString trimmedName = name.trimmed();
    const QString source = trimmedName.isEmpty() ? email.trimmed() : trimmedName;
    if (source.isEmpty()) {
        return QStringLiteral("?");
    }
    // Single blanks on purpose: two blanks in a row leave an empty part, which falls back to
    // the first character.
    const QStringList parts = source.split(QLatin1Char(' '));
    // "Ada Lovelace" gives "AL", but "Ada  Lovelace" splits into "Ada", "" and "Lovelace" and
    // gives "A".
    if (parts.size() >= 2 && !parts[0].isEmpty() && !parts[1].isEmpty()) {
        return (parts[0].left(1) + parts[1].left(1)).toUpper();
    }
    return source.left(1).toUpper();
}
