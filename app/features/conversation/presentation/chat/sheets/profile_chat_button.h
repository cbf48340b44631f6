#pragma once

#include <QString>
#include <QWidget>

#include <optional>

class AppLoadingIndicator;
class ProviderContainer;
class QToolButton;

// The personal-chat button of a profile quick view. Shown only where the direct-chat gate
// allows it; busy (a spinner, inert) while the conversation's member actions act on this
// person.
class ProfileChatButton : public QWidget {
    Q_OBJECT
public:
    ProfileChatButton(ProviderContainer& container, QString slug, bool isExternal, QString userId,
                      std::optional<QString> systemRole, bool filled, QWidget* parent = nullptr);

    bool isBusy() const { return busy_; }
    QToolButton* button() const { return button_; }
    // What a tap does; nothing while busy.
    void openPersonalChat();

private:
    void applyBusy(bool busy);

    ProviderContainer& container_;
    QString slug_;
    QString userId_;
    bool busy_ = false;
    QToolButton* button_ = nullptr;
    AppLoadingIndicator* spinner_ = nullptr;
};
