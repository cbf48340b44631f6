#pragma once

#include "features/knowledge/domain/entities/knowledge_tag.h"

#include <QCoroTask>
#include <QWidget>

#include <optional>

class CommonButton;
class ProviderContainer;
class QAbstractButton;
class QLabel;
class QLineEdit;

// "Create Tag": a new tag, or a new name for `existing`. Saved through the tag store; the
// sheet closes on success and keeps the typed name on failure.
class CreateKnowledgeTagSheet : public QWidget {
    Q_OBJECT
public:
    CreateKnowledgeTagSheet(ProviderContainer& container, std::optional<KnowledgeTag> existing,
                            QWidget* parent = nullptr);
    ~CreateKnowledgeTagSheet() override;

    // Opens the sheet (428 wide at desktop size); the caller does not wait for it.
    static QCoro::Task<void> open(QWidget* context, ProviderContainer& container,
                                  std::optional<KnowledgeTag> existing);
    static constexpr int kDesktopWidth = 428;

    // A trimmed name that is not empty and, for a rename, not the stored name.
    static bool canSubmit(const QString& name, const std::optional<KnowledgeTag>& existing);

    QLabel* title() const { return title_; }
    QLineEdit* nameField() const { return name_; }
    CommonButton* submitButton() const { return submit_; }
    QAbstractButton* cancelButton() const { return cancel_; }
    // Whether the submit button takes a tap now.
    bool submitEnabled() const;
    QCoro::Task<void> submit();

private:
    void refresh();
    void closeSheet();

    ProviderContainer& container_;
    std::optional<KnowledgeTag> existing_;
    QLabel* title_;
    QLineEdit* name_;
    QAbstractButton* cancel_;
    CommonButton* submit_;
    bool saving_ = false;
};
