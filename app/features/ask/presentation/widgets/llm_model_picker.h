#pragma once

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

class AnchoredDropdown;
class ProviderContainer;
class QHBoxLayout;

namespace ask {

class LlmModelChip;

// The composer's model chip of a personal chat: the model in use for the provider (the one
// picked, else the first offered) and a menu above it listing the offered models. The choice
// lives while the picker for that provider is shown.
class LlmModelPicker : public QWidget {
    Q_OBJECT
public:
    LlmModelPicker(ProviderContainer& container, QString providerKey, QWidget* parent = nullptr);

    enum class Shown { loading, error, disabled, chip };
    Shown shown() const { return shown_; }
    // What the chip says: the model, "No models available", or nothing while loading.
    QString label() const;
    // Taps the chip: opens or closes the menu (nothing unless models are offered).
    void tapChip();
    bool isMenuOpen() const;
    // The model rows of the open menu in order, dividers left out.
    QList<QWidget*> menuRows() const;
    // The dividers of the open menu.
    int menuDividerCount() const;
    // The chip (trigger, disabled or error) shown now.
    QWidget* chipWidget() const { return content_; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void refresh();
    void setContent(QWidget* content, Shown shown);
    QWidget* buildMenu(const std::function<void()>& close);

    ProviderContainer& container_;
    QString providerKey_;
    QHBoxLayout* row_;
    QPointer<QWidget> content_;
    Shown shown_ = Shown::loading;
    QStringList models_;
    QString shownModel_;
    QPointer<LlmModelChip> chip_;
    QPointer<AnchoredDropdown> dropdown_;
    QPointer<QWidget> menu_;
};

// One model of the menu: its name (weight 600 and a check at the end for the shown one).
class LlmModelRow : public QWidget {
    Q_OBJECT
public:
    LlmModelRow(const QString& model, bool shown, std::function<void()> onTap,
                QWidget* parent = nullptr);

    const QString& model() const { return model_; }
    bool isShownModel() const { return shown_; }
    int labelWeight() const { return shown_ ? 600 : 400; }
    void tap();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QString model_;
    bool shown_;
    std::function<void()> onTap_;
    bool hovered_ = false;
};

} // namespace ask
