#pragma once

#include "features/ai_api/domain/entities/ai_behavior.h"
#include "features/member/domain/entities/company_member.h"

#include <QCoroTask>
#include <QWidget>

#include <functional>
#include <optional>

class AiBehaviorTypeAhead;
class CommonButton;
class ProviderContainer;
class QLabel;
class TextController;

// Assigns an AI behaviour to one member, changes it to another or removes it. `onDone` runs
// after a change was saved (the member lists reload); a sheet closed while its call runs
// shows nothing and does not call back.
class AddAiBehaviorsSideSheet : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 420;

    AddAiBehaviorsSideSheet(ProviderContainer& container, std::optional<AiBehavior> current,
                            CompanyMember member, std::function<void()> onDone,
                            QWidget* parent = nullptr);

    using QWidget::show;
    static QCoro::Task<void> show(QWidget* context, ProviderContainer& container,
                                  std::optional<AiBehavior> current, CompanyMember member,
                                  std::function<void()> onDone);

    QLabel* titleLabel() const { return title_; }
    AiBehaviorTypeAhead* typeAhead() const { return typeAhead_; }
    TextController* fieldText() const { return text_; }
    CommonButton* saveButton() const { return save_; }
    const std::optional<QString>& selectedId() const { return selectedId_; }
    bool isCleared() const { return cleared_; }
    bool canSave() const;

protected:
    void changeEvent(QEvent* event) override;

private:
    void onAiBehaviorSelected(const QString& id);
    void onAiBehaviorCleared();
    void refreshSave();
    QCoro::Task<void> onSave();
    void retranslate();

    ProviderContainer& container_;
    std::optional<AiBehavior> current_;
    CompanyMember member_;
    std::function<void()> onDone_;
    std::optional<QString> selectedId_;
    bool cleared_ = false;
    bool loading_ = false;
    TextController* text_;
    QLabel* title_ = nullptr;
    AiBehaviorTypeAhead* typeAhead_ = nullptr;
    CommonButton* save_ = nullptr;
};
