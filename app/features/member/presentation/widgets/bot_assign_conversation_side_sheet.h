#pragma once

#include "features/member/domain/entities/bot_conversation.h"
#include "features/member/domain/entities/company_bot.h"
#include "framework/state/provider_subscription.h"

#include <QCoroTask>
#include <QPointer>
#include <QWidget>

#include <optional>

class AsyncValueWidget;
class BotSheetHeader;
class CommonTypeAheadBase;
class MemberSheetFooter;
class ProviderContainer;
class QLabel;
class QVBoxLayout;
class TextController;
struct BotAssignState;

// One bot's detail with the edit buttons of its form, and the whole list of conversations it
// stays attached to, saved with "Update".
class BotAssignConversationSideSheet : public QWidget {
    Q_OBJECT
public:
    static constexpr int kDesktopWidth = 540;

    BotAssignConversationSideSheet(ProviderContainer& container, QString botId,
                                   QWidget* parent = nullptr);
    ~BotAssignConversationSideSheet() override;

    // From the right edge: 540 wide on desktop sizes, the window's width otherwise.
    static QCoro::Task<void> show(QWidget* context, ProviderContainer& container, QString botId);

    BotSheetHeader* header() const { return header_; }
    AsyncValueWidget* detailView() const { return detail_; }
    // The loaded body's parts; null before the bot has loaded.
    QLabel* nameBox() const;
    QLabel* descriptionBox() const;
    CommonTypeAheadBase* picker() const;
    QWidget* addButton() const;
    QList<QWidget*> stagedTiles() const;
    MemberSheetFooter* footer() const;
    // What the footer's button runs.
    QCoro::Task<void> save();

private:
    QWidget* buildBody(const CompanyBot& bot);
    void applyAssign(const BotAssignState& state);
    void close();

    ProviderContainer& container_;
    QString botId_;
    BotSheetHeader* header_;
    AsyncValueWidget* detail_;
    // Holds the staged list while the body is rebuilt after an edit of the bot.
    ProviderSubscription assignKeep_;
    ProviderSubscription attachableKeep_;
    std::optional<QString> shownError_;
};
