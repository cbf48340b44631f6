#pragma once

#include "features/ticket_template/domain/entities/ticket_template_attribute.h"

#include <QCoroTask>
#include <QList>
#include <QMetaType>
#include <QWidget>

#include <optional>

class CommonButton;
class CommonTextField;
class QVBoxLayout;
class TextController;
class TicketTemplateRemoveButton;

// The sheet of a choice field: one row per option, "Add Option" for another, and "Add" once
// some row holds text. Returns the field with the non-blank rows, trimmed, in order.
class TicketTemplateOptionsSheet : public QWidget {
    Q_OBJECT
public:
    explicit TicketTemplateOptionsSheet(TicketTemplateAttribute attribute,
                                        QWidget* parent = nullptr);
    ~TicketTemplateOptionsSheet() override;

    int rowCount() const { return int(rows_.size()); }
    CommonTextField* rowField(int index) const { return rows_.at(index).field; }
    TicketTemplateRemoveButton* rowDelete(int index) const { return rows_.at(index).remove; }
    QWidget* addRowButton() const { return addRow_; }
    CommonButton* confirmButton() const { return confirm_; }
    QWidget* backButton() const;

    // The field as "Add" would return it.
    TicketTemplateAttribute result() const;

private:
    struct Row {
        TextController* text;
        QWidget* box;
        CommonTextField* field;
        TicketTemplateRemoveButton* remove;
    };
    void appendRow(const QString& text);
    void removeRow(TextController* text);
    void refresh();

    TicketTemplateAttribute attribute_;
    QList<Row> rows_;
    QVBoxLayout* rowsLayout_;
    QWidget* header_;
    QWidget* addRow_;
    CommonButton* confirm_;
};

// The sheet of a text field: its label and placeholder; "Create" once the label holds text.
class TicketTemplateInputTextFieldSheet : public QWidget {
    Q_OBJECT
public:
    explicit TicketTemplateInputTextFieldSheet(TicketTemplateAttribute attribute,
                                               QWidget* parent = nullptr);

    CommonTextField* labelField() const { return label_; }
    CommonTextField* placeholderField() const { return placeholder_; }
    CommonButton* confirmButton() const { return confirm_; }
    QWidget* backButton() const;

    TicketTemplateAttribute result() const;

private:
    void refresh();

    TicketTemplateAttribute attribute_;
    TextController* labelText_;
    TextController* placeholderText_;
    QWidget* header_;
    CommonTextField* label_;
    CommonTextField* placeholder_;
    CommonButton* confirm_;
};

// Opens the sheet of the field's kind as an adaptive side sheet and completes with the edited
// field, or nothing when it was closed through its back control.
QCoro::Task<std::optional<TicketTemplateAttribute>>
showAttributeConfigSideSheet(TicketTemplateAttribute attribute, QWidget* context);

Q_DECLARE_METATYPE(TicketTemplateAttribute)
