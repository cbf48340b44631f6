#pragma once

#include <QCoroTask>
#include <QWidget>

#include <optional>

class CommonButton;
class CommonTextField;

namespace ask {

// Edits the assistant's name: hands back the new name, trimmed, or nothing when the user
// backs out. It can only hand back a name that is not blank and differs from the current one.
class EditNameSideSheet : public QWidget {
    Q_OBJECT
public:
    explicit EditNameSideSheet(const QString& currentName, QWidget* parent = nullptr);

    using QWidget::show;
    // 30 % of the window wide on desktop sizes, the full width otherwise.
    static QCoro::Task<std::optional<QString>> show(QWidget* context, QString currentName);

    CommonTextField* field() const { return field_; }
    CommonButton* updateButton() const { return update_; }
    bool canSubmit() const;

private:
    void handleChange();
    void submit();

    QString currentName_;
    CommonTextField* field_ = nullptr;
    CommonButton* update_ = nullptr;
};

} // namespace ask
