#pragma once

#include <QMargins>
#include <QObject>

// Where the insets come from: the platform by default; a test or a platform
// layer installs its own.
class ViewInsetsSource {
public:
    virtual ~ViewInsetsSource() = default;
    // Logical pixels the on-screen keyboard covers; NaN when the platform
    // reports nonsense.
    virtual double keyboardHeight() const = 0;
    virtual QMargins safeArea() const = 0;
};

// What covers the edges of the window: the on-screen keyboard at the bottom
// and the platform's safe area. On a desktop both are usually empty.
// Process-wide; lives on the UI thread.
class ViewInsets : public QObject {
    Q_OBJECT
public:
    static ViewInsets& instance();

    double keyboardHeight() const;
    QMargins safeArea() const;

    // `source` (not owned) replaces the platform's; null restores it.
    void setSource(ViewInsetsSource* source);
    // A source tells its listeners that a value changed.
    void notifyChanged() { emit changed(); }

signals:
    void changed();

private:
    ViewInsets();

    ViewInsetsSource* source_ = nullptr;
};
