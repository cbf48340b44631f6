#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

class CommonPopupMenu;
class ProviderContainer;

namespace ask {

// The composer's model chip of a personal chat: shows the model in use for the provider and
// lists the models offered for it; a choice is kept for that provider.
class LlmModelPicker : public QWidget {
    Q_OBJECT
public:
    LlmModelPicker(ProviderContainer& container, QString providerKey, QWidget* parent = nullptr);

    // What the chip says: the model, "No models available", or nothing while loading.
    QString label() const { return label_; }
    // Opens the list (nothing when no models are offered).
    CommonPopupMenu* open();
    CommonPopupMenu* openMenu() const { return menu_; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void refresh();

    ProviderContainer& container_;
    QString providerKey_;
    QString label_;
    QStringList models_;
    QPointer<CommonPopupMenu> menu_;
};

} // namespace ask
