#pragma once

#include "common_widget/positioned_list/positioned_list.h"
#include "features/conversation/domain/entities/core_memory.h"

#include <QCoroTask>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <optional>

class CommonSvg;
class InkIconButton;
class PermissionGate;
class ProviderContainer;
class QLabel;
class QStackedLayout;
struct CoreMemoryListState;

// "My Core Memory": the company's sent memories as a column of bubbles, newest at the
// bottom, each with its author under it; copy, detail, delete and edit from each bubble, the
// pending list and a new memory from the header. Drives the feed list while it is shown.
class CoreMemoryDetailPage : public QWidget {
    Q_OBJECT
public:
    static constexpr char logName[] = "CoreMemoryDetailPage";
    static constexpr double kEditorShare = 0.6;
    static constexpr double kDetailShare = 0.45;
    static constexpr double kPendingShare = 0.45;
    // Paging starts when an item this close to the oldest loaded one comes on screen.
    static constexpr int kLoadMoreDistance = 5;

    explicit CoreMemoryDetailPage(ProviderContainer& container, QWidget* parent = nullptr);
    ~CoreMemoryDetailPage() override;

    // What "Copy" puts on the clipboard: the text inserts of a delta list, else the content.
    static QString copyText(const QString& content);

    void copyMemory(const CoreMemory& memory);
    QCoro::Task<void> confirmDelete(CoreMemory memory);
    QCoro::Task<void> openEditor(std::optional<CoreMemory> existing);
    QCoro::Task<void> openDetail(CoreMemory memory);
    QCoro::Task<void> openPending();

    PositionedList* list() const { return list_; }
    QLabel* countLabel() const { return count_; }
    QWidget* backButton() const;
    QWidget* pendingButton() const;
    // Null without "create_core_memory".
    QWidget* createButton() const;
    QWidget* spinner() const { return spinner_; }
    QWidget* emptyView() const { return empty_; }
    // Which of spinner, empty view and list shows.
    QWidget* body() const;
    // The built row of an item (null when not on screen); the loading row has none.
    QWidget* rowFor(int index) const;
    bool showsLoadingRow() const { return showsLoadingRow_; }
    const QList<CoreMemory>& shownMemories() const { return memories_; }

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void onState(const CoreMemoryListState& state);
    void onItemPositionsChanged();
    QWidget* buildRow(int index, QWidget* recycled);
    void applyHeaderPadding();
    void refreshSizeClass();

    ProviderContainer& container_;
    ItemScrollController scroll_;
    ItemPositionsListener positions_;
    QWidget* header_ = nullptr;
    InkIconButton* back_ = nullptr;
    InkIconButton* pending_ = nullptr;
    PermissionGate* createGate_ = nullptr;
    QLabel* count_ = nullptr;
    QStackedLayout* stack_ = nullptr;
    QWidget* spinner_ = nullptr;
    QWidget* empty_ = nullptr;
    PositionedList* list_ = nullptr;
    QList<CoreMemory> memories_;
    QSet<QString> deleting_;
    bool showsLoadingRow_ = false;
    std::optional<bool> desktop_;
    std::optional<QString> lastError_;
    std::optional<QString> lastSuccess_;
};
