#pragma once

#include "features/knowledge/domain/entities/knowledge.h"

#include <QCoroTask>
#include <QList>
#include <QWidget>

#include <functional>

class CommonSearchField;
class KnowledgeCard;
class ProviderContainer;
class QLabel;
class QVBoxLayout;
struct KnowledgeSearchState;

// The knowledge base searched on the server while the member types; a tapped result closes
// the sheet and then goes to `onSelect`.
class KnowledgeSearchSheet : public QWidget {
    Q_OBJECT
public:
    using OnSelect = std::function<void(const Knowledge&)>;

    KnowledgeSearchSheet(ProviderContainer& container, OnSelect onSelect,
                         QWidget* parent = nullptr);
    ~KnowledgeSearchSheet() override;

    // Opens the sheet (428 wide at desktop size) and completes when it closes.
    static QCoro::Task<void> open(QWidget* context, ProviderContainer& container,
                                  OnSelect onSelect);
    static constexpr int kDesktopWidth = 428;

    CommonSearchField* searchField() const { return search_; }
    QList<KnowledgeCard*> resultCards() const { return cards_; }
    // The centred message's title and subtitle (empty when not shown).
    QString messageTitle() const;
    QString messageSubtitle() const;
    bool showsSpinner() const { return spinner_ != nullptr; }

private:
    void show(const KnowledgeSearchState& state);
    void clearResults();

    ProviderContainer& container_;
    OnSelect onSelect_;
    CommonSearchField* search_ = nullptr;
    QVBoxLayout* results_ = nullptr;
    QList<KnowledgeCard*> cards_;
    QLabel* title_ = nullptr;
    QLabel* subtitle_ = nullptr;
    QWidget* spinner_ = nullptr;
};
