#pragma once

#include <QWidget>

class ElidedLabel;
struct Contact;

// A contact's display name on one line and, when it has one, its subtitle below it.
class ContactLabels : public QWidget {
    Q_OBJECT
public:
    ContactLabels(const Contact& contact, int nameWeight, QWidget* parent = nullptr);

    ElidedLabel* nameLabel() const { return name_; }
    // Null when the contact has no subtitle.
    ElidedLabel* subtitleLabel() const { return subtitle_; }

private:
    ElidedLabel* name_;
    ElidedLabel* subtitle_ = nullptr;
};
