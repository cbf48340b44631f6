#pragma once

#include <QWidget>

class EmptyStateView;

// "No knowledge yet!", with the hint to write the first entry only for members who may.
class KnowledgeEmptyState : public QWidget {
    Q_OBJECT
public:
    explicit KnowledgeEmptyState(bool canCreate, QWidget* parent = nullptr);

    void setCanCreate(bool canCreate);
    EmptyStateView* view() const { return view_; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslate();

    bool canCreate_;
    EmptyStateView* view_;
};
