#pragma once

#include "features/tag/domain/entities/tag.h"

#include <QCoroTask>
#include <QWidget>

#include <optional>

class CommonButton;
class CommonOutlinedButton;
class CommonTextField;
class InkIconButton;
class ProviderContainer;
class ProviderSubscription;
class QLabel;

// Creates a note tag, or renames `tag`. Save stays inactive until the trimmed name is not
// empty; a failed save keeps the sheet with its text and shows the message in red.
class CreateTagSideSheet : public QWidget {
    Q_OBJECT
public:
    static constexpr int kDesktopWidth = 400;
    static constexpr int kMobileFormHeight = 300;

    CreateTagSideSheet(ProviderContainer& container, std::optional<Tag> tag,
                       QWidget* parent = nullptr);
    ~CreateTagSideSheet() override;

    // The widget's own show() stays reachable beside the opener.
    using QWidget::show;
    // From the right edge; completes when it closes.
    static QCoro::Task<void> show(QWidget* context, ProviderContainer& container,
                                  std::optional<Tag> tag = std::nullopt);
    // As a bottom sheet; the tag it was closed with (a rename gives the tag with its new
    // name), or nothing.
    static QCoro::Task<std::optional<Tag>> showMobile(QWidget* context,
                                                      ProviderContainer& container,
                                                      std::optional<Tag> tag = std::nullopt);

    bool isEditMode() const { return tag_.has_value(); }
    CommonTextField* nameField() const { return name_; }
    CommonButton* saveButton() const { return save_; }
    CommonOutlinedButton* cancelButton() const { return cancel_; }
    InkIconButton* closeButton() const { return close_; }
    QLabel* errorLabel() const { return error_; }

    QCoro::Task<void> save();

protected:
    void changeEvent(QEvent* event) override;

private:
    void refresh();
    void retranslate();

    ProviderContainer& container_;
    std::optional<Tag> tag_;
    QLabel* title_ = nullptr;
    InkIconButton* close_ = nullptr;
    CommonTextField* name_ = nullptr;
    QLabel* error_ = nullptr;
    CommonOutlinedButton* cancel_ = nullptr;
    CommonButton* save_ = nullptr;
    bool hasName_ = false;
    std::shared_ptr<ProviderSubscription> form_;
};
