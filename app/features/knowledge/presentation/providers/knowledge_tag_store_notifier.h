#pragma once

#include "features/knowledge/domain/entities/knowledge_tag.h"

#include "framework/state/notifier.h"

#include <QCoroTask>
#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class KnowledgeTagRepository;

struct KnowledgeTagStoreState {
    // All of the member's tags; a created one goes first.
    QList<KnowledgeTag> tags;
    bool isSaving = false;
    std::optional<QString> error;

    bool operator==(const KnowledgeTagStoreState&) const = default;
};

// Every tag of the member, fetched once for the editor's picker; it makes every create
// and rename and then runs its change action (the tags page's lists load again).
class KnowledgeTagStoreNotifier : public Notifier<KnowledgeTagStoreState> {
public:
    static constexpr char logName[] = "KnowledgeTagStoreNotifier";

    QCoro::Task<void> fetchTags();
    // The created tag, or none (the message is then the state's error).
    QCoro::Task<std::optional<KnowledgeTag>> createTag(QString name);
    QCoro::Task<bool> updateTag(QString id, QString name);
    void clearError();

protected:
    KnowledgeTagStoreState build(Ref& ref) override;

private:
    std::shared_ptr<KnowledgeTagRepository> repository_;
    std::function<void()> onChanged_;
};
