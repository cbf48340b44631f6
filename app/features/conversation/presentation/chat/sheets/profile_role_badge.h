#pragma once

#include <QLabel>

// The conversation role pill of a profile quick view.
class ProfileRoleBadge : public QLabel {
    Q_OBJECT
public:
    explicit ProfileRoleBadge(const QString& label, QWidget* parent = nullptr);
};
