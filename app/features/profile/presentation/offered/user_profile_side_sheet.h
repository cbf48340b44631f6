#pragma once

#include <QCoroTask>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>

class AppLoadingIndicator;
class CommonCachedAvatar;
class CommonInkWell;
class CommonSvg;
class ProviderContainer;
class QGridLayout;
class QLabel;
class QVBoxLayout;
struct GoogleCalendarState;

// One action tile of the profile side sheet: icon (or a spinner while busy) with an optional
// value, and its title under them. Without an action it is drawn at 40 % and ignores taps.
class ProfileActionTile : public QWidget {
    Q_OBJECT
public:
    struct Look {
        QColor top;
        QColor bottom;
        QColor iconColor; // invalid: the icon's own colours
        QColor titleColor;
    };

    ProfileActionTile(QString key, QWidget* parent = nullptr);

    QString key() const { return key_; }
    void setContent(const QString& icon, const QString& title, const QString& value,
                    const Look& look);
    void setAction(std::function<void()> action);
    void setBusy(bool busy);
    bool hasAction() const { return bool(action_); }
    bool isBusy() const { return busy_; }
    QString title() const;
    QString value() const;
    QString icon() const;
    CommonInkWell* inkWell() const { return well_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void refresh();
    void elide();

    QString key_;
    QString fullTitle_;
    QString fullValue_;
    Look look_;
    std::function<void()> action_;
    bool busy_ = false;
    CommonInkWell* well_;
    CommonSvg* icon_;
    AppLoadingIndicator* spinner_;
    QLabel* value_;
    QLabel* title_;
};

// The signed-in user's own hub: who and where (with the way to edit the profile), tiles that
// open the personal settings and account tools, the Google Calendar link, and a footer. It
// keeps no state: everything follows the providers it watches.
class UserProfileSideSheet : public QWidget {
    Q_OBJECT
public:
    explicit UserProfileSideSheet(ProviderContainer& container, QWidget* parent = nullptr);

    // The tiles by key: "interface", "language", "display", "chat", "sound", "autoDownload",
    // "clearCache", "accessLogs".
    ProfileActionTile* tile(const QString& key) const;
    // The group rows, in order: each holds its tiles in three equal columns.
    QList<QGridLayout*> tileRows() const { return rows_; }
    QLabel* nameLabel() const { return name_; }
    // Null while the user has no role.
    QWidget* roleRow() const { return roleRow_; }
    QLabel* companyLabel() const { return company_; }
    CommonCachedAvatar* avatar() const { return avatar_; }
    CommonInkWell* editButton() const { return edit_; }
    CommonInkWell* qrButton() const { return qr_; }
    CommonInkWell* googleCalendarCard() const { return google_; }
    QLabel* googleCalendarLabel() const { return googleLabel_; }
    AppLoadingIndicator* googleCalendarSpinner() const { return googleSpinner_; }
    QWidget* closeButton() const { return close_; }

protected:
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildTiles(QVBoxLayout* column);
    void refreshHeader();
    void refreshTiles();
    void refreshGoogle(const GoogleCalendarState& state);
    void retranslate();
    void openEditSheet();
    static QCoro::Task<void> clearCache(QPointer<UserProfileSideSheet> sheet);
    static QCoro::Task<void> tapGoogleCalendar(QPointer<UserProfileSideSheet> sheet);

    ProviderContainer& container_;
    QList<ProfileActionTile*> tiles_;
    QList<QGridLayout*> rows_;
    QList<QLabel*> groupTitles_;
    QWidget* header_ = nullptr;
    CommonCachedAvatar* avatar_ = nullptr;
    QLabel* name_ = nullptr;
    QWidget* roleRow_ = nullptr;
    QLabel* role_ = nullptr;
    QLabel* company_ = nullptr;
    CommonInkWell* edit_ = nullptr;
    CommonInkWell* qr_ = nullptr;
    QLabel* linkTitle_ = nullptr;
    CommonInkWell* google_ = nullptr;
    CommonSvg* googleLogo_ = nullptr;
    CommonSvg* googleBadge_ = nullptr;
    AppLoadingIndicator* googleSpinner_ = nullptr;
    QLabel* googleLabel_ = nullptr;
    QLabel* footerLead_ = nullptr;
    QLabel* footerBy_ = nullptr;
    CommonSvg* footerLogo_ = nullptr;
    QWidget* close_ = nullptr;
    bool googleConnected_ = false;
    bool googleBusy_ = false;
};

// From the right: 30 % of the screen on desktop sizes, else the full width. Does not wait.
void showUserProfileSideSheet(QWidget* context, ProviderContainer& container);
