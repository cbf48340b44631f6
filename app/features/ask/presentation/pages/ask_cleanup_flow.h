#pragma once

#include "core/types/result.h"
#include "features/ask/presentation/providers/personal_chat_providers.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>

class CommonPopupMenu;
class InkIconButton;
class ProviderContainer;
class Route;
class QWidget;

namespace ask {

// The assistant page's clean-up and its narrow-window menus. The page creates one with
// itself as parent and places the buttons it builds in its app bar: on desktop sizes the
// clean-up button, below that the history button (with a provider selected) and the
// overflow button. Every step that waits checks afterwards that the page is still there.
class AskCleanupFlow : public QObject {
    Q_OBJECT
public:
    static constexpr QRgb kDanger = 0xFFEF4444;
    static constexpr QRgb kBarrier = 0x8A000000;
    static constexpr char invalidOption[] = "Invalid cleanup option";
    static constexpr char noConversation[] = "No conversation selected";

    AskCleanupFlow(ProviderContainer& container, QWidget* page);
    ~AskCleanupFlow() override;

    // What the overflow sheet's behaviour entry does instead of opening the behaviour
    // selector sheet.
    void setOnOpenBehavior(std::function<void()> onOpenBehavior);

    // App bar controls; each is new, owned by whoever places it.
    InkIconButton* buildCleanupDropdown();
    InkIconButton* buildMobileOverflowButton();
    InkIconButton* buildMobileHistoryButton();
    // The clean-up button built last (the desktop menu's anchor).
    QWidget* cleanupButton() const { return cleanupButton_; }

    // The options the pickers offer now: the schedules only for the company assistant.
    QList<CleanupOption> offeredOptions() const;

    QCoro::Task<void> showCleanupMenu();
    QCoro::Task<std::optional<CleanupOption>> pickCleanupOptionDesktop();
    QCoro::Task<std::optional<CleanupOption>> pickCleanupOptionMobile();
    // The desktop pop-up while it is open.
    CommonPopupMenu* openMenu() const { return menu_; }

    QCoro::Task<void> continueCleanupFlow(CleanupOption option);
    QCoro::Task<bool> confirmCleanupAction(CleanupOption option);
    QCoro::Task<Result<bool>> runCleanupAction(CleanupOption option, QString slug);
    QCoro::Task<void> runLlmCleanup(QString providerKey);

    void showFullscreenLoading();
    void hideFullscreenLoading();
    bool showsFullscreenLoading() const;

    QCoro::Task<void> showMobileOverflowSheet();
    void openMobileCleanupPage();
    void openMobileHistoryPage();

private:
    bool pageShown() const { return !page_.isNull(); }

    ProviderContainer& container_;
    QPointer<QWidget> page_;
    QPointer<QWidget> cleanupButton_;
    QPointer<CommonPopupMenu> menu_;
    QPointer<Route> loading_;
    std::function<void()> onOpenBehavior_;
};

} // namespace ask
