#pragma once

#include <QWidget>

// Around the application root's content: the place for developers' keyboard shortcuts. It
// binds none and shows its child unchanged.
class DevShortcutScope : public QWidget {
    Q_OBJECT
public:
    // Takes ownership of `child`.
    explicit DevShortcutScope(QWidget* child, QWidget* parent = nullptr);

    QWidget* child() const { return child_; }

private:
    QWidget* child_;
};
