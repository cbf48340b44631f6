#pragma once

#include <QString>
#include <QWidget>

// A form field's label on one line in bold on-surface text, cut with an ellipsis, with a red
// "*" after it when required; takes only the width it needs. Painted: a form of many fields
// holds one of these per field.
class RequestTicketFieldLabel : public QWidget {
    Q_OBJECT
public:
    RequestTicketFieldLabel(const QString& label, bool required, QWidget* parent = nullptr);

    const QString& text() const { return text_; }
    bool isRequired() const { return required_; }
    // The label as drawn at the current width (cut with an ellipsis when it does not fit).
    QString shownText() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QFont labelFont() const;

    QString text_;
    bool required_;
};
