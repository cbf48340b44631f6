#pragma once

#include <QString>
#include <QWidget>

#include <QCoroFwd>

#include <optional>

class ProviderContainer;

// A conversation's group information: its photo (or letter), name and member count.
// The member feature adds the member list and the settings.
class GroupInfoSideSheet : public QWidget {
    Q_OBJECT
public:
    struct Args {
        QString avatarLetter;
        QString conversationId;
        QString name;
        std::optional<QString> photo;
        QString slug;
        bool isBaseChat = false;
        bool isExternalEnabled = false;
    };

    GroupInfoSideSheet(ProviderContainer& container, Args args, QWidget* parent = nullptr);

    // 420 wide on desktop sizes, the full width otherwise.
    static QCoro::Task<void> show(QWidget* context, ProviderContainer& container, Args args);

    QString memberCountText() const;

private:
    Args args_;
    class QLabel* count_;
};
