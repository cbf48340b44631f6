#pragma once

#include <QCoroTask>
#include <QPointer>
#include <QWidget>

#include <optional>

class CommonButton;
class CommonInkWell;
class CommonTextField;
class ProviderContainer;
class QLabel;

// Renames the signed-in user. Blank is refused, the unchanged name closes without a request,
// another name is saved through the profile's update state; the sheet closes with the saved
// name, or stays with the error toast.
class EditNameSidesheet : public QWidget {
    Q_OBJECT
public:
    EditNameSidesheet(ProviderContainer& container, QString currentName, QWidget* parent = nullptr);

    CommonTextField* nameField() const { return field_; }
    CommonButton* updateButton() const { return update_; }
    CommonInkWell* closeCross() const { return cross_; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslate();
    void showLoading(bool loading);
    static QCoro::Task<void> handleUpdate(QPointer<EditNameSidesheet> sheet);

    ProviderContainer& container_;
    QString currentName_;
    QLabel* label_;
    CommonTextField* field_;
    CommonButton* update_;
    CommonInkWell* cross_;
    bool saving_ = false;
};

// Opens the sheet (30 % of the screen on desktop sizes, else the full width); the saved or
// unchanged name, or nothing when closed by its cross.
QCoro::Task<std::optional<QString>>
showEditNameSideSheet(QWidget* context, ProviderContainer& container, QString currentName);
