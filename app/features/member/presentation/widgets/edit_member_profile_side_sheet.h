#pragma once

#include "features/member/domain/entities/company_member.h"

#include <QCoroTask>
#include <QWidget>

#include <functional>
#include <optional>

class MemberNameField;
class MemberSheetFooter;
class PositionTypeahead;
class ProviderContainer;
struct EditMemberProfileState;

// An administrator's edit of a member's name, photo and position. The photo uploads as soon
// as it is picked; "Update" saves the staged changes and runs `onSaved`.
class EditMemberProfileSideSheet : public QWidget {
    Q_OBJECT
public:
    EditMemberProfileSideSheet(ProviderContainer& container, CompanyMember member,
                               std::function<void()> onSaved, QWidget* parent = nullptr);
    ~EditMemberProfileSideSheet() override;

    // 420 wide on desktop sizes, the window's width otherwise; completes when it closes.
    static QCoro::Task<void> show(QWidget* context, ProviderContainer& container,
                                  CompanyMember member, std::function<void()> onSaved);
    static double resolveWidth(const QWidget* context);

    QWidget* avatar() const { return avatar_; }
    QWidget* cameraButton() const { return camera_; }
    MemberNameField* nameField() const { return name_; }
    PositionTypeahead* positionField() const { return position_; }
    MemberSheetFooter* footer() const { return footer_; }
    // What a click on the name field and "Update" run.
    QCoro::Task<void> editName();
    QCoro::Task<void> submit();

private:
    void applyState(const EditMemberProfileState& state);
    void close();

    ProviderContainer& container_;
    CompanyMember member_;
    std::function<void()> onSaved_;
    QWidget* avatar_ = nullptr;
    QWidget* camera_ = nullptr;
    MemberNameField* name_ = nullptr;
    PositionTypeahead* position_ = nullptr;
    MemberSheetFooter* footer_ = nullptr;
    std::optional<QString> previousError_;
};
