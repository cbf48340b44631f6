#pragma once

#include "features/ai_api/domain/entities/ai_behavior.h"
#include "features/ai_api/domain/entities/ai_provider.h"
#include "features/ai_api/domain/entities/bot_behavior.h"
#include "features/ai_api/domain/entities/quota_option.h"
#include "features/ai_api/presentation/ai_behavior_form_notifier.h"
#include "framework/state/async_value.h"
#include "framework/state/provider_subscription.h"

#include <QCoroTask>
#include <QPointer>
#include <QWidget>

#include <memory>
#include <optional>

class CommonButton;
class CommonOutlinedButton;
class CommonSelectDropdown;
class CommonSwitch;
class CommonTextField;
class PermissionWidgetRef;
class ProviderContainer;
class QLabel;
class QStackedWidget;
class QVBoxLayout;

// The one screen that creates or edits an AI behaviour. Creating is two steps, "Identity &
// Personality" then "AI Brain", with a guidance panel on desktop; editing loads the
// behaviour and shows both steps' fields at once with "Update" and "Deactivate". The quota
// options stay loaded while the sheet is open, so the second step still sends the limit
// chosen on the first.
class CreateAiBehaviorSideSheet : public QWidget {
    Q_OBJECT
public:
    static constexpr int kDesktopWidth = 800;
    // The same English text in every language.
    static constexpr char kAiBrain[] = "AI Brain";

    CreateAiBehaviorSideSheet(ProviderContainer& container, std::optional<AiBehavior> initial,
                              bool desktop, QWidget* parent = nullptr);
    ~CreateAiBehaviorSideSheet() override;

    using QWidget::show;
    // 800 px from the right on desktop sizes, the full width otherwise.
    static QCoro::Task<void> show(QWidget* context, ProviderContainer& container,
                                  std::optional<AiBehavior> initial);

    bool isEditMode() const { return initial_.has_value(); }
    quintptr formKey() const { return aiBehaviorFormKey(initialObject_.get()); }
    const AiBehaviorFormUiState& formState() const;
    CommonTextField* nameField() const { return nameField_; }
    CommonTextField* instructionsField() const { return instructionsField_; }
    CommonSelectDropdown* usageLimitField() const { return usageLimit_; }
    CommonSwitch* activeSwitch() const { return activeSwitch_; }
    // The footer's buttons shown now (null when absent).
    CommonButton* nextButton() const { return next_; }
    CommonButton* confirmButton() const { return confirm_; }
    CommonOutlinedButton* backButton() const { return back_; }
    CommonButton* updateButton() const { return update_; }
    QWidget* deactivateButton() const;
    QWidget* closeButton() const { return close_; }
    // The texts of the stepper's badges.
    QStringList stepperTexts() const;

protected:
    void changeEvent(QEvent* event) override;

private:
    AiBehaviorFormUiNotifier& form() const;
    void close();
    QWidget* buildHeader();
    QWidget* buildCreateBody();
    QWidget* buildEditBody();
    QWidget* buildIdentityFields(QWidget* parent);
    QWidget* buildAiBrainFields(QWidget* parent);
    QWidget* buildInfoSidebar(bool stepTwo);
    QWidget* buildStepHeading(bool stepTwo);
    QWidget* buildCreateFooter();
    QWidget* buildEditFooter();
    void listenForSubmitErrors();
    void onFormState(const AiBehaviorFormUiState& state);
    void refreshStepper();
    void refreshFooter();
    void refreshOptionChips();
    void refreshUsageLimit();
    void refreshProviders();
    void refreshModels();
    void followModels(const std::optional<QString>& provider);
    void seedWhenReady();
    QCoro::Task<void> submit();
    QCoro::Task<void> deactivate();
    void showInfoSheet(bool stepTwo);
    void retranslate();

    ProviderContainer& container_;
    std::optional<AiBehavior> initial_;
    // Its address keys the form state: each open sheet owns its own.
    std::shared_ptr<AiBehavior> initialObject_;
    bool desktop_;
    ProviderSubscription formSubscription_;
    ProviderSubscription modelsSubscription_;
    std::optional<QString> modelsProvider_;
    AsyncValue<QStringList> models_;
    AsyncValue<BotBehaviorOptionsResponse> options_;
    AsyncValue<QList<QuotaOption>> quotaOptions_;
    AsyncValue<AiBehavior> detail_;
    QList<AiProvider> providers_;
    bool seedQueued_ = false;
    bool usageDefaultQueued_ = false;
    std::unique_ptr<PermissionWidgetRef> permissions_;

    QLabel* title_ = nullptr;
    QWidget* close_ = nullptr;
    QList<QLabel*> stepperLabels_;
    QList<QWidget*> stepperMarks_;
    QWidget* stepperLine_ = nullptr;
    QStackedWidget* steps_ = nullptr;
    QWidget* editContent_ = nullptr;
    QStackedWidget* editStack_ = nullptr;
    QWidget* editLoading_ = nullptr;
    QWidget* editError_ = nullptr;
    QLabel* sidebarTitleTwo_ = nullptr;
    CommonTextField* nameField_ = nullptr;
    CommonTextField* instructionsField_ = nullptr;
    QWidget* toneWrap_ = nullptr;
    QWidget* workingStyleWrap_ = nullptr;
    CommonSelectDropdown* usageLimit_ = nullptr;
    QWidget* providerGrid_ = nullptr;
    QWidget* modelsHeaderRow_ = nullptr;
    QLabel* modelsHeading_ = nullptr;
    CommonSwitch* activeSwitch_ = nullptr;
    QWidget* modelList_ = nullptr;
    QVBoxLayout* footerHost_ = nullptr;
    QWidget* footer_ = nullptr;
    CommonButton* next_ = nullptr;
    CommonButton* confirm_ = nullptr;
    CommonOutlinedButton* back_ = nullptr;
    CommonButton* update_ = nullptr;
    QWidget* deactivate_ = nullptr;
    QList<QLabel*> fieldLabels_;
};
