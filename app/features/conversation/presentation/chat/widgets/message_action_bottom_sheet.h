#pragma once

#include <QList>
#include <QPoint>
#include <QString>
#include <QWidget>

#include <QCoroFwd>

#include <functional>

class QVBoxLayout;

// What a message's action sheet offers; an absent action hides its row.
struct MessageActionSheetActions {
    using Action = std::function<void()>;
    std::function<void(QString emoji)> onQuickReact;
    Action onRetry;
    std::function<void(QPoint anchor)> onEmojiPickerTap;
    Action onReply;
    Action onBuzz;
    Action onComment;
    Action onForward;
    Action onPin;
    Action onShareInfo;
    Action onTranslate;
    Action onViewDetail;
    Action onEdit;
    Action onSelect;
    Action onEditHistory;
    Action onCopy;
    Action onExportMarkdown;
};

// The sheet's rows in their fixed order.
enum class MessageSheetRow {
    retry,
    react,
    reply,
    buzz,
    comment,
    forward,
    pin,
    shareInfo,
    translate,
    viewDetail,
    edit,
    select,
    editHistory,
    copy,
    exportMarkdown,
    delete_,
};

// The body of the action sheet: the quick-reaction strip, then one row per given action.
// Each entry first closes the sheet (`close`), then runs its action.
class MessageActionSheetBody : public QWidget {
    Q_OBJECT
public:
    static const QList<QString>& quickReactions();

    MessageActionSheetBody(QPoint anchor, bool isPinned, std::function<void()> onDelete,
                           MessageActionSheetActions actions, std::function<void()> close,
                           QWidget* parent = nullptr);

    // The rows shown, top to bottom.
    QList<MessageSheetRow> rows() const;
    bool hasQuickReactions() const;
    // Labels as shown, top to bottom.
    QStringList rowLabels() const;
    // Runs the row as a tap does; false when the row is not shown.
    bool activate(MessageSheetRow row);
    bool activateQuickReaction(const QString& emoji);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    struct Entry {
        MessageSheetRow row;
        QString label;
        std::function<void()> action;
    };
    void addRow(MessageSheetRow row, const QString& icon, const QString& label,
                std::function<void()> action, QVBoxLayout* layout);
    void run(const std::function<void()>& action);

    QList<Entry> entries_;
    std::function<void()> close_;
    std::function<void(QString)> onQuickReact_;
};

// Opens the action sheet of a message (touch-sized windows); completes when it closed.
QCoro::Task<void> showMessageActionBottomSheet(QWidget* context, QPoint anchor, bool isPinned,
                                               std::function<void()> onDelete,
                                               MessageActionSheetActions actions);
