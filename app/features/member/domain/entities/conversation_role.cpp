#include "features/member/domain/entities/conversation_role.h"

#include "l10n/app_localizations.h"

QString ConversationRole::labelFor(const AppLocalizations& texts, const QString& key) {
    const QString lower = key.toLower();
    if (lower == QLatin1String("owner")) {
        return texts.conversation_role_owner();
    }
    if (lower == QLatin1String("admin")) {
        return texts.conversation_role_admin();
    }
    if (lower == QLatin1String("observer")) {
        return texts.conversation_role_observer();
    }
    if (lower == QLatin1String("participant")) {
        return texts.conversation_role_participant();
    }
    if (key.isEmpty()) {
        return key;
    }
    return key.left(1).toUpper() + key.mid(1);
}
