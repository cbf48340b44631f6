#pragma once

#include <QWidget>

class AppLoadingIndicator;
class CommonButton;
class CommonOutlinedButton;
class ProviderContainer;
class QLabel;
class QListView;
class QStackedLayout;
class SignatureCard;
class SignatureConfigurationPanel;
class SignatureListModel;
struct SignatureListState;
template <class T> class AsyncValue;

// The personal settings' "Signature template" section: the user's templates as cards, more
// loaded near the end of the list; on desktop sizes the selected template's configuration
// panel beside the list, elsewhere a tap opens the edit sheet.
class SignatureTemplateSection : public QWidget {
    Q_OBJECT
public:
    static constexpr int listWidth = 330;
    // Within this distance of the end a scroll asks for the next page.
    static constexpr int loadMoreDistance = 200;

    SignatureTemplateSection(ProviderContainer& container, QWidget* parent = nullptr);
    ~SignatureTemplateSection() override;

    QListView* listView() const { return list_; }
    SignatureListModel* model() const { return model_; }
    CommonButton* createButton() const { return create_; }
    // Null on narrow screens and before the first template is listed.
    SignatureConfigurationPanel* configurationPanel() const { return panel_; }
    QWidget* emptyState() const { return empty_; }
    QWidget* pagingFooter() const { return footer_; }
    CommonOutlinedButton* retryButton() const { return retry_; }
    bool isShowingError() const;
    bool isShowingSpinner() const;

protected:
    void changeEvent(QEvent* event) override;

private:
    void react(const AsyncValue<SignatureListState>& value);
    void showList(const SignatureListState& state);
    void showSelection();
    void maybeLoadMore();
    void openRow(int row);
    void retranslate();

    ProviderContainer& container_;
    bool desktop_;
    QStackedLayout* stack_ = nullptr;
    QWidget* spinner_ = nullptr;
    QWidget* errorHolder_ = nullptr;
    QWidget* errorView_ = nullptr;
    QWidget* data_ = nullptr;
    QLabel* title_ = nullptr;
    CommonButton* create_ = nullptr;
    QWidget* empty_ = nullptr;
    QLabel* emptyTitle_ = nullptr;
    QLabel* emptyHint_ = nullptr;
    QWidget* listColumn_ = nullptr;
    QListView* list_ = nullptr;
    SignatureListModel* model_ = nullptr;
    SignatureCard* card_ = nullptr;
    QWidget* footer_ = nullptr;
    AppLoadingIndicator* footerSpinner_ = nullptr;
    QLabel* footerError_ = nullptr;
    CommonOutlinedButton* retry_ = nullptr;
    QWidget* divider_ = nullptr;
    QWidget* panelHolder_ = nullptr;
    SignatureConfigurationPanel* panel_ = nullptr;
};
