#pragma once

#include "features/conversation/presentation/chat/sheets/group_info_side_sheet_parts.h"
#include "framework/state/provider_subscription.h"

#include <QCoroTask>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <optional>

class CommonCachedImage;
class CommonSearchField;
class CommonTabBar;
class ProviderContainer;
class QHBoxLayout;
class QLabel;
class QStackedWidget;
class TabController;
struct GroupInfoState;

// The 260-high picture of a group: the picture through the picture cache (a stored path is
// read below the content server, never as a file of this machine), else a light gradient
// with the group's letter.
class GroupInfoBanner : public QWidget {
    Q_OBJECT
public:
    static constexpr int bannerHeight = 260;

    GroupInfoBanner(ProviderContainer& container, QString letter, QWidget* parent = nullptr);
    void setPicture(const std::optional<QString>& picture);
    // The address the picture is fetched from; empty while the letter shows.
    QString pictureUrl() const { return url_; }
    bool showsLetter() const { return image_ == nullptr; }
    CommonCachedImage* image() const { return image_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    ProviderContainer& container_;
    QString letter_;
    QString url_;
    CommonCachedImage* image_ = nullptr;
};

// One group conversation: its picture and name with the controls to change them, its
// confidentiality, a member search and the member tabs (four in the base conversation,
// which has no "Add Members").
class GroupInfoSideSheet : public QWidget {
    Q_OBJECT
public:
    static constexpr int desktopWidth = 420;

    struct Args {
        QString avatarLetter;
        QString conversationId;
        QString name;
        std::optional<QString> photo;
        QString slug;
        bool isBaseConversation = false;
        bool isExternalEnabled = false;
    };

    GroupInfoSideSheet(ProviderContainer& container, Args args, QWidget* parent = nullptr);
    ~GroupInfoSideSheet() override;

    static QCoro::Task<void> show(QWidget* context, ProviderContainer& container, Args args);

    const Args& args() const { return args_; }
    QString shownName() const;
    GroupInfoBanner* banner() const { return banner_; }
    // Null when not offered.
    SecretPill* secretPill() const { return pill_; }
    QWidget* padlockButton() const { return padlock_; }
    CircleActionButton* editButton() const { return edit_; }
    CircleActionButton* cameraButton() const { return camera_; }
    CommonSearchField* searchField() const { return search_; }
    CommonTabBar* tabBar() const { return tabBar_; }
    TabController* tabController() const { return controller_; }
    QWidget* page(int index);
    // What the camera button does; the task ends once the picked picture's upload started.
    QCoro::Task<void> changePicture();

private:
    void refreshHeaderControl();
    void refreshEditing();
    void applyState(const GroupInfoState& state);
    QWidget* buildPage(int index);
    void openActivation();

    ProviderContainer& container_;
    Args args_;
    ProviderSubscription searchHold_;
    ProviderSubscription stateHold_;
    QHBoxLayout* headerRow_ = nullptr;
    QHBoxLayout* actions_ = nullptr;
    QPointer<SecretPill> pill_;
    QPointer<QWidget> padlock_;
    GroupInfoBanner* banner_ = nullptr;
    class ElidedLabel* name_ = nullptr;
    QPointer<CircleActionButton> edit_;
    QPointer<CircleActionButton> camera_;
    CommonSearchField* search_ = nullptr;
    TabController* controller_ = nullptr;
    CommonTabBar* tabBar_ = nullptr;
    QStackedWidget* pages_ = nullptr;
    QList<QWidget*> built_;
    QList<int> kinds_;
    bool lastPhotoSuccess_ = false;
    std::optional<QString> lastPhotoError_;
};
