#pragma once

#include <QLabel>

// The muted label above a field of the bot and member forms.
class MemberFieldLabel : public QLabel {
    Q_OBJECT
public:
    explicit MemberFieldLabel(const QString& text, QWidget* parent = nullptr);
};
