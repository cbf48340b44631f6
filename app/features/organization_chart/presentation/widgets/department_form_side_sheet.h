/*
 * Declares the form widget, which leaves the form's data to a notifier and keeps only a container
 * reference, the key that selects that notifier, pointers to child widgets and a record of what
 * was last shown. The accessors expose those children, and some of them return null depending on
 * mode and state.
 */
#pragma once

#include "features/organization_chart/presentation/department_form_notifier.h"

#include <QCoroTask>
#include <QPointer>
#include <QWidget>

#include <optional>

class AppLocalizations;
class CommonButton;
class CommonColorPicker;
class CommonSwitch;
class CommonTextField;
class CompanyMemberTypeAhead;
class ProviderContainer;
class QLabel;
class QVBoxLayout;

// The one form that creates and edits departments, bound to DepartmentFormNotifier; it closes
// itself after a successful save.
class DepartmentFormSideSheet : public QWidget {
    Q_OBJECT
public:
    static constexpr int kSheetWidth = 440;

    // Plain header texts, kept apart from the widgets so that headerFor can be called without
    // building a sheet.
    struct Header {
        QString badge;
        QString title;
        std::optional<QString> subtitle;
        bool isEdit = false;
    };

    // The container is stored by reference and must outlive the sheet.
    DepartmentFormSideSheet(ProviderContainer& container, DepartmentFormKey key,
                            QWidget* parent = nullptr);
    ~DepartmentFormSideSheet() override;

    // From the right edge, 440 wide, on desktop-sized windows; a bottom sheet otherwise.
    static QCoro::Task<void> open(QWidget* context, ProviderContainer& container,
                                  DepartmentFormKey key);
    // `anchorName` is upper-cased into the badge; empty when there is no anchor.
    static Header headerFor(const AppLocalizations& texts, DepartmentFormMode mode,
                            const QString& anchorName);

    QLabel* badge() const { return badge_; }
    QLabel* title() const { return title_; }
    // Null when the mode has no subtitle, as with addSameLevel.
    QLabel* subtitle() const { return subtitle_; }
    // Null unless a sub-department is being added under an anchor that was found.
    QWidget* breadcrumb() const { return breadcrumb_; }
    QLabel* breadcrumbPath() const { return breadcrumbPath_; }
    CommonTextField* nameField() const { return name_; }
    CommonSwitch* shareSwitch() const { return share_; }
    QWidget* seedingPlaceholder() const { return seeding_; }
    // Null until the first state that is no longer seeding.
    CompanyMemberTypeAhead* staffPicker() const { return picker_; }
    QWidget* staffChips() const { return chips_; }
    CommonColorPicker* colorPicker() const { return colors_; }
    QWidget* resetLink() const { return reset_; }
    CommonButton* submitButton() const { return submit_; }
    QWidget* closeCross() const { return close_; }

private:
    DepartmentFormNotifier& form() const;
    void buildHeader(QVBoxLayout* layout);
    QWidget* buildBody();
    void applyState(const DepartmentFormState& state);
    void ensurePicker(const DepartmentFormState& state);
    void rebuildChips(const DepartmentFormState& state);
    // Hides QWidget::close(), so a call inside this class pops the navigator.
    void close();
    QCoro::Task<void> submit();

    ProviderContainer& container_;
    DepartmentFormKey key_;
    QLabel* badge_ = nullptr;
    QWidget* close_ = nullptr;
    QLabel* title_ = nullptr;
    QLabel* subtitle_ = nullptr;
    QWidget* breadcrumb_ = nullptr;
    QLabel* breadcrumbPath_ = nullptr;
    CommonTextField* name_ = nullptr;
    CommonSwitch* share_ = nullptr;
    // Kept with its layout because the picker is inserted after construction.
    QWidget* staffArea_ = nullptr;
    QVBoxLayout* staffLayout_ = nullptr;
    QWidget* seeding_ = nullptr;
    CompanyMemberTypeAhead* picker_ = nullptr;
    // Really a DepartmentChipWrap, a type local to the source file; rebuildChips casts it back, so
    // nothing else may be stored here.
    QWidget* chips_ = nullptr;
    CommonColorPicker* colors_ = nullptr;
    QWidget* reset_ = nullptr;
    CommonButton* submit_ = nullptr;
    // The last error passed through applyState, compared to avoid repeated toasts.
    std::optional<QString> shownError_;
    // The ids and, below, the names from which the present chips were made.
    QStringList chipIds_;
    DepartmentStaffNames chipNames_;
    bool chipsBuilt_ = false;
};
