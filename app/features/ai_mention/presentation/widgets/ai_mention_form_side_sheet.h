#pragma once

#include "features/ai_mention/domain/entities/ai_mention.h"

#include <QCoroTask>
#include <QStringList>
#include <QWidget>

#include <optional>

class AiMentionChipFlow;
class CommonButton;
class CommonTextField;
class ProviderContainer;
class QLabel;

// Creates a keyword, or edits `initial`: a name and its relative words, each added once
// (case counts) and removed by a tap on its chip. The sheet closes when the save succeeds;
// a failure is a toast and the input stays.
class AiMentionFormSideSheet : public QWidget {
    Q_OBJECT
public:
    AiMentionFormSideSheet(ProviderContainer& container, std::optional<AiMention> initial,
                           QWidget* parent = nullptr);
    ~AiMentionFormSideSheet() override;

    static QCoro::Task<void> show(QWidget* context, ProviderContainer& container,
                                  std::optional<AiMention> initial = std::nullopt);

    // The trimmed name is set, at least one word, and (creating, or something changed).
    static bool canSubmit(const QString& name, const QStringList& keys,
                          const std::optional<AiMention>& initial);
    static bool hasChanges(const QString& name, const QStringList& keys,
                           const std::optional<AiMention>& initial);
    // `keys` with the trimmed word appended unless empty or already there (case counts).
    static QStringList addedKey(const QStringList& keys, const QString& word);

    CommonTextField* nameField() const { return nameField_; }
    CommonTextField* keyField() const { return keyField_; }
    CommonButton* addButton() const { return addButton_; }
    CommonButton* submitButton() const { return submit_; }
    AiMentionChipFlow* chips() const { return chips_; }
    const QStringList& keys() const { return keys_; }

    void onAddKey();
    void onRemoveKey(int index);

private:
    void refresh();
    QCoro::Task<void> onSubmit();

    ProviderContainer& container_;
    std::optional<AiMention> initial_;
    QStringList keys_;
    CommonTextField* nameField_;
    CommonTextField* keyField_;
    CommonButton* addButton_;
    AiMentionChipFlow* chips_;
    CommonButton* submit_;
    std::optional<QString> lastError_;
    std::shared_ptr<class ProviderSubscription> form_;
};
