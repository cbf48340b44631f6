#pragma once

#include "common_widget/buttons/copy_action_button.h"

#include <QString>
#include <QWidget>

class QLabel;

namespace detail_sections {

// Copies the code as plain text, then says "Copied" unless the button left the screen first.
class CopyCodeButton : public CopyActionButton {
    Q_OBJECT
public:
    explicit CopyCodeButton(QString code, QWidget* parent = nullptr);
    const QString& code() const { return code_; }
    void copy();

private:
    QString code_;
};

} // namespace detail_sections

// The tracking code in bold brand text with its copy button.
class RequestTicketTrackingCode : public QWidget {
    Q_OBJECT
public:
    explicit RequestTicketTrackingCode(const QString& code, QWidget* parent = nullptr);
    QLabel* codeLabel() const { return label_; }
    detail_sections::CopyCodeButton* copyButton() const { return copy_; }

private:
    QLabel* label_;
    detail_sections::CopyCodeButton* copy_;
};
