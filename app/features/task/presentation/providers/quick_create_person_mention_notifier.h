#pragma once

#include "common_widget/mention_picker_state/mention_picker_notifier.h"
#include "features/conversation/domain/entities/mentionable_user.h"
#include "features/member/domain/entities/company_member.h"
#include "features/task/domain/entities/task_enums.h"

#include <QObject>

#include <memory>

// Tells a waiting load that the roster it waits for has settled.
class QuickCreateRosterSignal : public QObject {
    Q_OBJECT
signals:
    void settled();
};

// The "@" picker of a scope's quick-create description, over the company's roster. While
// it lives it keeps the roster loaded.
class QuickCreatePersonMentionNotifier : public MentionPickerNotifier<MentionableUser> {
public:
    static constexpr char logName[] = "QuickCreatePersonMention";

    explicit QuickCreatePersonMentionNotifier(TaskScope scope);

    // The name or the e-mail address, lower-cased, holds the lower-cased query.
    static bool matches(const MentionableUser& user, const QString& lowerQuery);
    static MentionableUser toMentionableUser(const CompanyMember& member);

protected:
    State build(Ref& ref) override;

private:
    QCoro::Task<Result<QList<MentionableUser>>> loadCandidates();

    std::unique_ptr<QuickCreateRosterSignal> rosterSettled_ =
        std::make_unique<QuickCreateRosterSignal>();
};
