#pragma once

#include <QObject>
#include <QPointer>
#include <QRect>

#include <functional>

class QWidget;

// Shows one menu in the window's top layer next to a trigger: the navigator's
// overlay when there is one, else the trigger's window. A press outside both
// trigger and menu, Escape inside them, or the trigger being hidden (with its
// page) asks for closing; a resize of the layer asks for placing again. Closing
// gives the focus back to where it was when the menu opened.
class AnchoredMenuHost : public QObject {
    Q_OBJECT
public:
    explicit AnchoredMenuHost(QWidget* trigger);
    ~AnchoredMenuHost() override;

    // Takes ownership of `menu` and shows it (placed by the caller).
    void show(QWidget* menu);
    // Hides and deletes the menu.
    void hide();
    bool isShown() const { return !menu_.isNull(); }
    QWidget* menu() const { return menu_; }
    // The widget the menu is a child of, and the trigger's rectangle in it.
    QWidget* layer() const { return layer_; }
    QRect triggerRectInLayer() const;

    std::function<void()> onDismiss;
    std::function<void()> onLayerResized;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QWidget> trigger_;
    QPointer<QWidget> layer_;
    QPointer<QWidget> menu_;
    QPointer<QWidget> focusBefore_;
    bool inOverlay_ = false;
};
