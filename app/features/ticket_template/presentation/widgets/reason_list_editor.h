#pragma once

#include "features/ticket_template/domain/entities/ticket_template_approval_step.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QWidget>

#include <functional>
#include <vector>

struct AppThemeData;
class CommonSwitch;
class CommonTextField;
class QLabel;
class QVBoxLayout;
class TextController;
class TicketTemplateDashedButton;
class TicketTemplateRemoveButton;

// Which list a reason editor holds: its colours, and whether rows carry the purchase-request
// switch (approve only).
enum class ReasonColumnTone { approve, reject };

namespace reason_column_tone_look {
QColor dot(ReasonColumnTone tone);
// The pale panel; the theme's high surface in the dark theme.
QColor panel(ReasonColumnTone tone, const AppThemeData& theme);
} // namespace reason_column_tone_look

// One reason in a bordered box: editable (its text field, "Delete", and on the approve tone
// the "Purchase Request" switch below) or read-only (the text on one cut line and, when
// flagged, the green note under the box).
class ReasonRow : public QWidget {
    Q_OBJECT
public:
    ReasonRow(TextController* text, bool purchaseRequest, ReasonColumnTone tone, bool readOnly,
              std::function<void()> onDelete, std::function<void(bool)> onPurchaseChanged,
              QWidget* parent = nullptr);

    CommonTextField* textField() const { return field_; }
    QLabel* textLabel() const { return label_; }
    TicketTemplateRemoveButton* deleteButton() const { return delete_; }
    CommonSwitch* purchaseSwitch() const { return switch_; }
    QLabel* purchaseNote() const { return note_; }

    static constexpr int kReadOnlyHeight = 40;

private:
    CommonTextField* field_ = nullptr;
    QLabel* label_ = nullptr;
    TicketTemplateRemoveButton* delete_ = nullptr;
    CommonSwitch* switch_ = nullptr;
    QLabel* note_ = nullptr;
};

// Edits the approve or reject reasons of one step and reports the whole list after every
// change. The rows are made once from the list it starts with; later lists passed in are not
// picked up. Read-only, it only shows the reasons.
class ReasonListEditor : public QWidget {
    Q_OBJECT
public:
    using OnChanged = std::function<void(const QList<TicketTemplateStepReason>&)>;

    ReasonListEditor(const QString& title, ReasonColumnTone tone,
                     const QList<TicketTemplateStepReason>& initial, OnChanged onChanged,
                     bool readOnly = false, QWidget* parent = nullptr);
    ~ReasonListEditor() override;

    int rowCount() const { return int(rows_.size()); }
    ReasonRow* row(int index) const { return rows_.at(std::size_t(index)); }
    // Null when read-only.
    CommonTextField* composeField() const { return compose_; }
    TicketTemplateDashedButton* addButton() const { return add_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void addRow(const QString& text, bool purchaseRequest);
    void addFromCompose();
    void deleteRow(TextController* controller);
    void setPurchase(TextController* controller, bool on);
    void report();
    int indexOf(const TextController* controller) const;

    ReasonColumnTone tone_;
    bool readOnly_;
    OnChanged onChanged_;
    std::vector<TextController*> controllers_;
    QList<bool> isPurchaseRequest_;
    std::vector<ReasonRow*> rows_;
    TextController* composeCtrl_ = nullptr;
    CommonTextField* compose_ = nullptr;
    TicketTemplateDashedButton* add_ = nullptr;
    QVBoxLayout* rowsLayout_;
};
