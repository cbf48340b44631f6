#pragma once

#include <QFont>
#include <QString>
#include <QWidget>

class ElidedLabel;
class QLabel;

// A one-line field caption, cut with an ellipsis, with a red star when required.
class TicketTemplateFieldLabel : public QWidget {
    Q_OBJECT
public:
    TicketTemplateFieldLabel(const QString& text, bool required = false,
                             QFont::Weight weight = QFont::Normal, QWidget* parent = nullptr);

    QString text() const;
    // The star, or null when not required.
    QLabel* requiredMark() const { return mark_; }

private:
    ElidedLabel* text_;
    QLabel* mark_ = nullptr;
};
