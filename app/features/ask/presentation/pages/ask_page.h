#pragma once

#include "features/ai_api/domain/entities/ai_provider.h"
#include "framework/state/async_value.h"

#include <QCoroTask>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <optional>

class AsyncValueWidget;
class CommonAppBar;
class CommonButton;
class ProviderContainer;
class QLabel;
class QStackedLayout;
class RichTextController;

namespace ask {

class AskCleanupFlow;
class AskModelDropdown;
class AskPageResources;

// The "AI Assistant" tab: starts the company assistant conversation, then shows it or the
// personal chat of the provider chosen in the bar's model menu.
class AskPage : public QWidget {
    Q_OBJECT
public:
    enum class Shown { noCompany, starting, error, resolved };

    explicit AskPage(ProviderContainer& container, QWidget* parent = nullptr);
    ~AskPage() override;

    Shown shown() const;
    AskPageResources& resources() const { return *resources_; }
    RichTextController* richText() const { return richText_; }
    // The clean-up button, its menus and the narrow window's history and overflow.
    AskCleanupFlow& cleanupFlow() const { return *cleanup_; }

    // The resolved page's parts (null before it is shown).
    CommonAppBar* appBar() const;
    AskModelDropdown* modelDropdown() const;
    QWidget* behaviorButton() const;
    // The company assistant chat, the personal chat or the empty chat state.
    QWidget* content() const;
    // The start-up error's "Retry" (null unless the error content is shown).
    CommonButton* startupRetryButton() const;

    // Runs the start-up again.
    void retryPersonalChatInit();
    // A choice of the model menu among the providers it listed.
    void onModelSelected(const QString& key, const QList<AiProvider>& listed);
    void commitProviderSelection(const std::optional<QString>& key);
    QCoro::Task<void> openConnectSideSheet(AiProvider provider);

    // True when a start-up retried after an error failed again.
    static bool isFailedRetry(bool retrying, const AsyncValue<std::optional<QString>>& next);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    class Resolved;

    void onCompanyChanged();
    void onStartChanged(const AsyncValue<std::optional<QString>>& next);
    QWidget* buildStartupScaffold(bool error);

    ProviderContainer& container_;
    AskPageResources* resources_;
    AskCleanupFlow* cleanup_;
    RichTextController* richText_;
    QStackedLayout* stack_;
    QLabel* noCompany_;
    QPointer<AsyncValueWidget> start_;
    QPointer<Resolved> resolved_;
    std::optional<QString> resolvedFor_;
    bool lastSettledWasError_ = false;
    bool retrying_ = false;
    bool mobile_ = false;
    QString historyUserId_;
    QPointer<QObject> historyWatch_;
};

} // namespace ask
