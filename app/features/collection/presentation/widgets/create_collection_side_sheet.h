#pragma once

#include "features/collection/domain/entities/collection.h"

#include <QCoroTask>
#include <QWidget>

#include <memory>
#include <optional>

class CommonButton;
class CommonColorPicker;
class CommonTextField;
class ProviderContainer;
class QLabel;
class QToolButton;

// Creates a collection (with the conversation that goes into it, when given) or edits one
// (`initial`): a name, one of ten icons and one of ten colours. Closes itself with the saved
// collection; a failure keeps it open with the server's message as an error toast.
class CreateCollectionSideSheet : public QWidget {
    Q_OBJECT
public:
    static constexpr int kDesktopWidth = 420;

    CreateCollectionSideSheet(ProviderContainer& container, std::optional<QString> conversationId,
                              std::optional<Collection> initial, QWidget* parent = nullptr);

    // A right side sheet 420 wide on desktop sizes, a bottom sheet 70 % high otherwise. The
    // saved collection, or none when closed without saving.
    static QCoro::Task<std::optional<Collection>> show(QWidget* context,
                                                       ProviderContainer& container,
                                                       std::optional<QString> conversationId,
                                                       std::optional<Collection> initial);

    CommonTextField* nameField() const { return name_; }
    CommonButton* submitButton() const { return submit_; }
    CommonColorPicker* colorPicker() const { return colors_; }
    QList<QToolButton*> iconCells() const { return iconCells_; }
    QToolButton* closeButton() const { return close_; }
    bool canSubmit() const;
    const std::optional<Collection>& saved() const { return *saved_; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void refresh();
    void handleSubmit();
    void retranslate();

    ProviderContainer& container_;
    std::optional<QString> conversationId_;
    std::optional<Collection> initial_;
    std::shared_ptr<std::optional<Collection>> saved_;
    QLabel* title_ = nullptr;
    QLabel* subtitle_ = nullptr;
    QToolButton* close_ = nullptr;
    CommonTextField* name_ = nullptr;
    QLabel* iconLabel_ = nullptr;
    QLabel* colorLabel_ = nullptr;
    QList<QToolButton*> iconCells_;
    CommonColorPicker* colors_ = nullptr;
    CommonButton* submit_ = nullptr;
};
