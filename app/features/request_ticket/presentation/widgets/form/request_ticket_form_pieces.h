#pragma once

#include <QString>
#include <QWidget>

#include <functional>

class CommonInkWell;
class QLabel;
class RequestTicketFieldLabel;

// The pieces of the ticket form body for templates with the default layout.
namespace request_ticket_form {

// The title and a rounded "Change Template" chip on one wrapping line, the subtitle below.
class Header : public QWidget {
    Q_OBJECT
public:
    Header(const QString& title, std::function<void()> onChangeTemplate, QWidget* parent = nullptr);
    QLabel* titleLabel() const { return title_; }
    QLabel* subtitleLabel() const { return subtitle_; }
    CommonInkWell* changeTemplateChip() const { return chip_; }

private:
    QLabel* title_;
    QLabel* subtitle_;
    CommonInkWell* chip_;
};

// A field slot at the full width: the label with its required mark and "(optional)", the help
// text when given, then the control.
class Labelled : public QWidget {
    Q_OBJECT
public:
    // Takes the control over.
    Labelled(const QString& label, QWidget* control, bool required, bool optional,
             const QString& helpText = QString(), QWidget* parent = nullptr);
    RequestTicketFieldLabel* label() const { return label_; }
    // Null unless optional.
    QLabel* optionalLabel() const { return optional_; }
    // Null without help text.
    QLabel* helpLabel() const { return help_; }
    QWidget* control() const { return control_; }

private:
    RequestTicketFieldLabel* label_;
    QLabel* optional_ = nullptr;
    QLabel* help_ = nullptr;
    QWidget* control_;
};

// An affected-app choice, corners 6: brand tint and a 1.5 brand border when selected, else the
// surface with a 1-px 0xFF979DD6 border.
class AppChip : public QWidget {
    Q_OBJECT
public:
    AppChip(const QString& label, bool selected, std::function<void()> onTap,
            QWidget* parent = nullptr);
    bool isSelected() const { return selected_; }
    QColor borderColor() const;
    qreal borderWidth() const { return selected_ ? 1.5 : 1.0; }
    QColor fillColor() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool selected_;
    std::function<void()> onTap_;
};

} // namespace request_ticket_form
