#pragma once

#include "features/ai_mention/domain/entities/mentionable_keyword.h"
#include "features/conversation/domain/entities/mentionable_user.h"
#include "features/task/domain/entities/task_enums.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class KeywordMentionSuggestionOverlay;
class MemberMentionSuggestionOverlay;
class MentionTextEditingController;
class MentionTextField;
class PermissionWidgetRef;
class ProviderContainer;
class QKeyEvent;
class QLineEdit;
class QVBoxLayout;

// The suggestion list under the description: people while "@" is being typed, else AI
// keywords while "#" is.
class QuickCreateDescriptionMentionOverlay : public QWidget {
    Q_OBJECT
public:
    static constexpr int kMaxHeight = 220;

    QuickCreateDescriptionMentionOverlay(ProviderContainer& container, TaskScope scope,
                                         std::function<void(const MentionableUser&)> onPerson,
                                         std::function<void(const MentionableKeyword&)> onKeyword,
                                         int leftInset, QWidget* parent = nullptr);

    MemberMentionSuggestionOverlay* people() const { return people_; }
    KeywordMentionSuggestionOverlay* keywords() const { return keywords_; }

private:
    void refresh();

    ProviderContainer& container_;
    TaskScope scope_;
    MemberMentionSuggestionOverlay* people_;
    KeywordMentionSuggestionOverlay* keywords_;
};

// The quick-create form of one scope, inline under the task list's top or in the sheet.
// There is no submit button: Enter in the description submits.
class QuickCreateTaskForm : public QWidget {
    Q_OBJECT
public:
    QuickCreateTaskForm(ProviderContainer& container, TaskScope scope, bool sheetLayout,
                        QWidget* parent = nullptr);
    ~QuickCreateTaskForm() override;

    QLineEdit* titleField() const { return title_; }
    MentionTextField* descriptionField() const { return description_; }
    MentionTextEditingController* descriptionController() const { return controller_; }
    QuickCreateDescriptionMentionOverlay* mentionOverlay() const { return overlay_; }
    // The chips (inline) or the pills (sheet).
    QWidget* choices() const { return choices_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void buildChoices();
    void retranslate();
    void onDescriptionChanged();
    bool onDescriptionKeyEvent(QKeyEvent* event);
    // True when the key went to an open picker with suggestions.
    std::optional<bool> handlePickerKey(QKeyEvent* event, bool isEnter);
    void insertDescriptionNewLine();
    void onPersonSelected(const MentionableUser& person);
    void onKeywordSelected(const MentionableKeyword& keyword);
    void submit();

    ProviderContainer& container_;
    TaskScope scope_;
    bool sheetLayout_;
    QLineEdit* title_;
    MentionTextEditingController* controller_;
    MentionTextField* description_;
    QuickCreateDescriptionMentionOverlay* overlay_ = nullptr;
    QVBoxLayout* choicesSlot_;
    QPointer<QWidget> choices_;
    std::unique_ptr<PermissionWidgetRef> permissions_;
    bool canAssign_ = false;
    // An input method is composing (its preedit text is not empty).
    bool composing_ = false;
    bool seeding_ = false;
};
