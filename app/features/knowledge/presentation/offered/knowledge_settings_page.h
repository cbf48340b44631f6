#pragma once

#include "features/knowledge/domain/entities/knowledge.h"

#include <QAbstractListModel>
#include <QCoroTask>
#include <QHash>
#include <QWidget>

class DeltaContent;
class ProviderContainer;
class QLabel;
class QListView;
class QStackedWidget;
class InkIconButton;
struct KnowledgeListState;

// The published entries as list rows: the title, then the outline preview (computed once
// per entry and content). Rows reach screen readers named by their titles.
class KnowledgeListModel : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;
    void setEntries(const QList<Knowledge>& entries);
    const QList<Knowledge>& entries() const { return entries_; }
    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    // The untitled entry's row text; empty until retranslated.
    QString untitled;

private:
    QString previewOf(const Knowledge& entry) const;
    QList<Knowledge> entries_;
    mutable QHash<QString, QString> previews_;
};

// The company's knowledge base: "Knowledges" with the write icon for members who may
// create, the list of published entries and, beside it, the picked entry (else the first).
class KnowledgeSettingsPage : public QWidget {
    Q_OBJECT
public:
    explicit KnowledgeSettingsPage(ProviderContainer& container, QWidget* parent = nullptr);

    QListView* list() const { return list_; }
    InkIconButton* writeButton() const { return write_; }
    InkIconButton* draftsButton() const { return drafts_; }
    // The red count on the drafts icon; hidden at 0.
    QLabel* draftBadge() const { return badge_; }
    QLabel* detailTitle() const { return detailTitle_; }
    QLabel* emptyLabel() const { return empty_; }
    KnowledgeListModel* model() const { return model_; }
    // The spinner or error line, the empty state, or the list with the entry beside it.
    QWidget* shownBody() const;

protected:
    void changeEvent(QEvent* event) override;

private:
    void apply(const KnowledgeListState& state);
    void showEntry(const Knowledge& entry);
    void openEditor();
    void openDrafts();
    // The editor over the server's copy of the draft.
    QCoro::Task<void> openDraftComposer(QString id);
    void retranslate();

    ProviderContainer& container_;
    QLabel* title_;
    InkIconButton* drafts_;
    QLabel* badge_;
    InkIconButton* write_;
    QStackedWidget* body_;
    QLabel* status_;
    QLabel* empty_;
    QWidget* listArea_;
    QListView* list_;
    KnowledgeListModel* model_;
    QLabel* detailTitle_;
    QLabel* detailMeta_;
    DeltaContent* detailBody_;
};

// The page for the settings section's "Knowledges" entry.
QWidget* makeKnowledgeSettingsPage(ProviderContainer& container, QWidget* parent = nullptr);
