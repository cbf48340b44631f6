#pragma once

#include <QWidget>

#include <optional>

class AiMentionListView;
class CommonButton;
class CommonSearchField;
class PermissionGate;
class ProviderContainer;
class QHBoxLayout;
class QLabel;
class QStackedWidget;
class QVBoxLayout;
struct AiMention;

// The settings page "AI Mention": the company's keywords with a search, page by page, and
// "Create" for holders of create_ai_mention. The first page loads after the first frame;
// a failed fetch is shown once as a toast.
class AiMentionSettingsView : public QWidget {
    Q_OBJECT
public:
    static constexpr int kLoadMoreDistance = 200;
    static constexpr int kCreateWidth = 120;

    explicit AiMentionSettingsView(ProviderContainer& container, QWidget* parent = nullptr);
    ~AiMentionSettingsView() override;

    CommonSearchField* searchField() const { return search_; }
    PermissionGate* createGate() const { return createGate_; }
    AiMentionListView* list() const { return list_; }
    // The body shown now: loading, no data or the list.
    QWidget* shownBody() const;
    QWidget* noDataView() const { return noData_; }

protected:
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void retranslate();
    void render();
    void placeSearch();
    void openForm(const std::optional<AiMention>& initial);
    void openDetail(const AiMention& keyword);
    void maybeLoadMore();

    ProviderContainer& container_;
    QLabel* title_;
    CommonSearchField* search_;
    PermissionGate* createGate_;
    QHBoxLayout* headerRow_;
    QVBoxLayout* column_;
    QStackedWidget* body_;
    QWidget* loading_;
    QWidget* noData_;
    AiMentionListView* list_;
    std::optional<QString> lastError_;
    bool searchInHeader_ = false;
};
