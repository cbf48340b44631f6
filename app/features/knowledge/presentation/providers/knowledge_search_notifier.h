#pragma once

#include "features/knowledge/domain/entities/knowledge.h"

#include "framework/async/time_source.h"
#include "framework/state/notifier.h"

#include <QCoroTask>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

class KnowledgeRepository;

struct KnowledgeSearchState {
    // As typed.
    QString query;
    QList<Knowledge> results;
    bool isLoading = false;
    std::optional<QString> error;
    // A non-blank text was searched since the text was last blank.
    bool hasSearched = false;

    bool operator==(const KnowledgeSearchState&) const = default;
};

// The search sheet's server search: a text that rests 350 ms is searched (page 1, any
// status); an answer overtaken by a newer search, or arriving after the sheet closed, is
// dropped.
class KnowledgeSearchNotifier : public Notifier<KnowledgeSearchState> {
public:
    static constexpr char logName[] = "KnowledgeSearchNotifier";
    static constexpr std::int64_t kDebounceMs = 350;

    void setQuery(const QString& text);

protected:
    KnowledgeSearchState build(Ref& ref) override;

private:
    QCoro::Task<void> run();

    std::shared_ptr<KnowledgeRepository> repository_;
    TimeSource* time_ = nullptr;
    TimeSource::TimerId timer_ = 0;
    int requests_ = 0;
};
