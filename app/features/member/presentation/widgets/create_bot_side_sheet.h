#pragma once

#include "features/member/domain/entities/company_bot.h"

#include <QCoroTask>
#include <QWidget>

#include <optional>

class BotSheetHeader;
class CommonTextField;
class MemberSheetFooter;
class ProviderContainer;
struct BotFormState;

// The form that creates a bot, or edits one, over the shared bot form state. The fields report
// every change and are never written back from the state; after a create that returned a key,
// the key dialog shows once before the sheet closes.
class CreateBotSideSheet : public QWidget {
    Q_OBJECT
public:
    static constexpr int kDesktopWidth = 540;

    CreateBotSideSheet(ProviderContainer& container, std::optional<CompanyBot> bot,
                       QWidget* parent = nullptr);
    ~CreateBotSideSheet() override;

    // From the right edge: 540 wide on desktop sizes, the window's width otherwise.
    static QCoro::Task<void> show(QWidget* context, ProviderContainer& container,
                                  std::optional<CompanyBot> bot = std::nullopt);

    BotSheetHeader* header() const { return header_; }
    QWidget* avatarPicker() const { return picker_; }
    CommonTextField* nameField() const { return name_; }
    CommonTextField* descriptionField() const { return description_; }
    CommonTextField* urlField() const { return url_; }
    CommonTextField* secretField() const { return secret_; }
    MemberSheetFooter* footer() const { return footer_; }

    // What the footer's button runs.
    QCoro::Task<void> submit();

private:
    void applyState(const BotFormState& state);
    void close();

    ProviderContainer& container_;
    std::optional<CompanyBot> bot_;
    BotSheetHeader* header_ = nullptr;
    QWidget* picker_ = nullptr;
    CommonTextField* name_ = nullptr;
    CommonTextField* description_ = nullptr;
    CommonTextField* url_ = nullptr;
    CommonTextField* secret_ = nullptr;
    MemberSheetFooter* footer_ = nullptr;
    std::optional<QString> shownError_;
    bool shownHasSecret_ = false;
};
