#pragma once

#include "features/auth/domain/user.h"

#include <QCoroTask>
#include <QPointer>
#include <QWidget>

#include <optional>

class AsyncValueWidget;
class CommonButton;
class ProviderContainer;
class QVariantAnimation;

// The profile tab: the user's photo, name and e-mail, personal details, account figures, three
// action rows, logout and the version line. The profile is shown as last read (its loading
// view each time it is read again); "Edit Profile" opens the edit sheet.
class MobileProfilePage : public QWidget {
    Q_OBJECT
public:
    static constexpr int kEntranceMs = 600;

    explicit MobileProfilePage(ProviderContainer& container, QWidget* parent = nullptr);

    AsyncValueWidget* body() const { return body_; }
    bool entrancePlayed() const { return entranceStarted_; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void render();
    QWidget* buildContent(const std::optional<User>& user);
    void startEntrance(QWidget* content);
    void openEditSheet();
    static QCoro::Task<void> handleLogout(QPointer<MobileProfilePage> page);

    ProviderContainer& container_;
    AsyncValueWidget* body_;
    QVariantAnimation* entrance_ = nullptr;
    bool entranceStarted_ = false;
};
