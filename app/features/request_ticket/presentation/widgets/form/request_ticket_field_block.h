#pragma once

#include "features/request_ticket/domain/entities/request_ticket_answer.h"
#include "features/request_ticket/domain/entities/request_ticket_field.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QTextLayout;
class RequestTicketFieldLabel;

// Reports a new text answer of the field with `key`.
using RequestTicketTextChange = std::function<void(const QString& key, const QString& text)>;
// Reports a tap on one option of the check-box field with `key`; the owner flips it.
using RequestTicketChoiceToggle = std::function<void(const QString& key, const QString& option)>;
using RequestTicketAnswerLookup = std::function<RequestTicketAnswer(const QString& key)>;

namespace field_block {

// The brand text on a brand-tint box (corners 5, at least 40 high), "—" when empty; the text
// wraps. Painted, its text laid out once per width.
class ReadOnlyValue : public QWidget {
    Q_OBJECT
public:
    // No width: as wide as it is given.
    ReadOnlyValue(const QString& text, std::optional<int> width, QWidget* parent = nullptr);
    ~ReadOnlyValue() override;
    const QString& text() const { return text_; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    static constexpr int kMinHeight = 40;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void layOut(int width) const;

    QString text_;
    mutable std::unique_ptr<QTextLayout> layout_;
    mutable int laidWidth_ = -1;
    mutable int laidHeight_ = 0;
};

// The text shown for a read-only answer, or none for the types that keep their controls.
std::optional<QString> readOnlyText(const RequestTicketField& field,
                                    const RequestTicketAnswer& answer);

// One radio button per option, wrapping 28 apart across and 8 down.
class Choices : public QWidget {
    Q_OBJECT
public:
    Choices(const RequestTicketField& field, const RequestTicketAnswer& answer,
            RequestTicketTextChange onTextChange, QWidget* parent = nullptr);
    // The option chosen now, none when the answer is empty.
    std::optional<QString> groupValue() const { return group_; }
    QList<QWidget*> buttons() const { return buttons_; }

private:
    std::optional<QString> group_;
    QList<QWidget*> buttons_;
};

// One check box per option, ticked when the answer holds it, wrapping 24 apart and 8 down.
class Ticks : public QWidget {
    Q_OBJECT
public:
    Ticks(const RequestTicketField& field, const RequestTicketAnswer& answer,
          RequestTicketChoiceToggle onChoiceToggle, QWidget* parent = nullptr);
    QList<QWidget*> boxes() const { return boxes_; }

private:
    QList<QWidget*> boxes_;
};

// A field's trimmed label (when not blank) above the control of its type.
class FieldCard : public QWidget {
    Q_OBJECT
public:
    FieldCard(const RequestTicketField& field, const RequestTicketAnswer& answer, bool readOnly,
              RequestTicketTextChange onTextChange, RequestTicketChoiceToggle onChoiceToggle,
              QWidget* parent = nullptr);

    const RequestTicketField& field() const { return field_; }
    // Null for a blank label.
    RequestTicketFieldLabel* label() const { return label_; }
    QWidget* control() const { return control_; }

    // The controls' width on desktop size; narrower windows give the full width.
    static constexpr int kDesktopWidth = 330;
    static constexpr int kTextareaWidth = 300;
    static constexpr int kFieldHeight = 48;

private:
    QWidget* makeControl(const RequestTicketAnswer& answer, bool readOnly);

    RequestTicketField field_;
    RequestTicketTextChange onTextChange_;
    RequestTicketChoiceToggle onChoiceToggle_;
    RequestTicketFieldLabel* label_ = nullptr;
    QWidget* control_ = nullptr;
};

} // namespace field_block

// A template's custom fields with their answers: an editable form in a brand-tint frame, or,
// given neither callback, read-only values that ignore every input. It never keeps answers:
// it shows what the lookup gives and reports changes.
class RequestTicketFieldBlock : public QWidget {
    Q_OBJECT
public:
    RequestTicketFieldBlock(QList<RequestTicketField> fields, RequestTicketAnswerLookup answerFor,
                            RequestTicketTextChange onTextChange = {},
                            RequestTicketChoiceToggle onChoiceToggle = {},
                            QWidget* parent = nullptr);

    bool isReadOnly() const { return readOnly_; }
    const QList<field_block::FieldCard*>& cards() const { return cards_; }

    static constexpr int kCardGap = 20;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool readOnly_;
    QList<field_block::FieldCard*> cards_;
};
