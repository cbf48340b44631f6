#pragma once

#include "common_widget/mention_picker_state/mention_picker_notifier.h"
#include "features/conversation/domain/entities/mentionable_user.h"
#include "framework/state/notifier_provider.h"

#include <QCoroTask>
#include <QList>
#include <QString>

// The "@" picker of one open core memory editor: the company's active members, loaded once
// the first time it opens (again after a failed load), matched by name, else by e-mail.
class CoreMemoryMentionNotifier : public MentionPickerNotifier<MentionableUser> {
public:
    static constexpr char logName[] = "CoreMemoryMentionNotifier";

    // `sheetKey` names the editor that owns the picker; nothing else is read from it.
    explicit CoreMemoryMentionNotifier(const QString& sheetKey);

    // The lower-cased query in the name, or else in the e-mail ("" when none).
    static bool matches(const MentionableUser& user, const QString& lowerQuery);

protected:
    State build(Ref& ref) override;

private:
    QCoro::Task<Result<QList<MentionableUser>>> fetchCompanyMentionables();
};

// One picker per open editor, keyed by the editor's own key; dropped when the editor goes.
extern const NotifierProviderFamily<CoreMemoryMentionNotifier, QString> coreMemoryMentionProvider;
