#pragma once

#include "framework/state/notifier.h"

#include <QString>

struct KnowledgeTagFilterState {
    // Trimmed; not empty is an active search.
    QString searchQuery;

    bool operator==(const KnowledgeTagFilterState&) const = default;
};

// The tags page's search text.
class KnowledgeTagFilterNotifier : public Notifier<KnowledgeTagFilterState> {
public:
    void setSearchQuery(const QString& text) { setState({text.trimmed()}); }

protected:
    KnowledgeTagFilterState build(Ref&) override { return {}; }
};
