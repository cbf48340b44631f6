#pragma once

#include <QString>
#include <QWidget>

class ElidedLabel;
class QLabel;

// A form field's label on one line in bold on-surface text, cut with an ellipsis, with a red
// "*" after it when required; takes only the width it needs.
class RequestTicketFieldLabel : public QWidget {
    Q_OBJECT
public:
    RequestTicketFieldLabel(const QString& label, bool required, QWidget* parent = nullptr);

    QString text() const;
    ElidedLabel* textLabel() const { return text_; }
    // Null unless required.
    QLabel* requiredMark() const { return mark_; }

private:
    ElidedLabel* text_;
    QLabel* mark_ = nullptr;
};
