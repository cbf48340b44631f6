#pragma once

#include "features/announcement/domain/entities/announcement_tag.h"

#include <QCoroTask>
#include <QWidget>

#include <optional>

class CommonButton;
class ProviderContainer;
class QLabel;
class QLineEdit;

// Creates a tag, or renames the one it is given.
class CreateTagSheet : public QWidget {
    Q_OBJECT
public:
    CreateTagSheet(ProviderContainer& container, std::optional<AnnouncementTag> tag,
                   QWidget* parent = nullptr);

    QLineEdit* nameField() const { return name_; }
    CommonButton* submitButton() const { return submit_; }
    QLabel* title() const { return title_; }
    // A name that is not blank and, for a rename, not the current one.
    bool canSubmit() const;
    QCoro::Task<void> submit();

private:
    void refresh();
    void closeSheet();

    ProviderContainer& container_;
    std::optional<AnnouncementTag> tag_;
    QLabel* title_;
    QLineEdit* name_;
    CommonButton* submit_;
};
