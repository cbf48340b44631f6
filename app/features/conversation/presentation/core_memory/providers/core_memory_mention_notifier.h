#pragma once

#include "common_widget/mention_picker_state/mention_picker_notifier.h"
#include "features/conversation/domain/entities/mentionable_user.h"
#include "framework/state/notifier_provider.h"

#include <QCoroTask>
#include <QFuture>
#include <QList>
#include <QString>

#include <optional>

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
    // Joins a fetch already running: text changes while the list loads ask for it again.
    QCoro::Task<Result<QList<MentionableUser>>> fetchCompanyMentionables();
    QCoro::Task<Result<QList<MentionableUser>>> fetchOnce();

    std::optional<QFuture<Result<QList<MentionableUser>>>> inFlight_;
};

// One picker per open editor, keyed by the editor's own key; dropped when the editor goes.
extern const NotifierProviderFamily<CoreMemoryMentionNotifier, QString> coreMemoryMentionProvider;
