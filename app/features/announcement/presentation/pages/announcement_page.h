#pragma once

#include "common_widget/permission/permission_widget_ref.h"
#include "features/announcement/presentation/providers/announcement_list_notifier.h"

#include <QCoroTask>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <optional>

class AnnouncementCardList;
class CommonAppBar;
class CommonFloatingActionButton;
class CommonPaginationBar;
class ProviderContainer;
class EmptyStateView;
class QLabel;
class QStackedWidget;
class QVBoxLayout;

// The announcements section: on desktop sizes a 340-px column (header, chip tabs, the cards of
// one page, the page bar) beside the pane of the shown announcement; on smaller sizes an app
// bar, a tab bar and an endless feed of compact cards. Create and tags need
// "create_announcement".
class AnnouncementPage : public QWidget {
    Q_OBJECT
public:
    static constexpr char logName[] = "AnnouncementPage";
    static constexpr int kColumnWidth = 340;
    static constexpr int kLoadMoreDistance = 200;

    explicit AnnouncementPage(ProviderContainer& container, QWidget* parent = nullptr);
    ~AnnouncementPage() override;

    bool isDesktopLayout() const { return desktop_; }
    // The listed item shown in the pane: the selected one, else the first, else none.
    std::optional<CoreMemory> shownItem() const;
    // The painted cards of the column or the feed; null on the empty page.
    AnnouncementCardList* cardList() const { return cardList_; }
    QWidget* tabRow() const { return tabs_; }
    CommonPaginationBar* pageBar() const { return pageBar_; }
    QWidget* pane() const { return pane_; }
    EmptyStateView* emptyState() const { return empty_; }
    QWidget* createButton() const { return create_; }
    QWidget* tagsButton() const { return tagsButton_; }

    // A tap on a tab once it has settled: the selection goes, then the tab loads.
    void chooseTab(AnnouncementTab tab);
    QCoro::Task<void> openEditor(std::optional<CoreMemory> existing);
    QCoro::Task<void> openSearch();
    void openTagsPage();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    enum class Mode { none, desktopEmpty, desktop, mobile };

    void onState();
    void build(Mode mode);
    QWidget* buildHeader(bool emptyPage);
    QWidget* buildTabs();
    void showCards();
    void showPane();
    void showFooter();
    void placeFab();
    void reportError();
    void openCard(const CoreMemory& item);
    Mode modeFor(const AnnouncementListState& state) const;

    ProviderContainer& container_;
    PermissionWidgetRef permissions_;
    bool desktop_ = true;
    Mode mode_ = Mode::none;
    std::optional<QString> lastError_;
    std::optional<QString> shownPaneKey_;
    bool rebuildQueued_ = false;

    QVBoxLayout* column_ = nullptr;
    CommonAppBar* bar_ = nullptr;
    QWidget* tabs_ = nullptr;
    QList<QWidget*> tabChips_;
    QStackedWidget* listStack_ = nullptr;
    QWidget* loading_ = nullptr;
    EmptyStateView* empty_ = nullptr;

    QWidget* listPage_ = nullptr;
    AnnouncementCardList* cardList_ = nullptr;
    QWidget* footer_ = nullptr;
    CommonPaginationBar* pageBar_ = nullptr;
    QVBoxLayout* paneHost_ = nullptr;
    QWidget* pane_ = nullptr;
    QWidget* create_ = nullptr;
    QWidget* tagsButton_ = nullptr;
    CommonFloatingActionButton* fab_ = nullptr;
};
