#pragma once

#include "common_widget/buttons/ink_icon_button.h"

#include <QList>
#include <QWidget>

#include <functional>

class DocumentZoomControls;
class ProviderContainer;
class QHBoxLayout;

// A row of a reader's controls on the surface colour, with a bottom border.
class ReaderToolbar : public QWidget {
    Q_OBJECT
public:
    // A null entry is a flexible space.
    explicit ReaderToolbar(const QList<QWidget*>& controls = {}, QWidget* parent = nullptr);

    void addControl(QWidget* control);
    void addFlexibleSpace();

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QHBoxLayout* row_;
};

// A compact icon button of a reader toolbar: the icon at 20 px in the muted colour, the
// tooltip as its name for screen readers; disabled while it has no action.
class ReaderToolbarButton : public InkIconButton {
    Q_OBJECT
public:
    ReaderToolbarButton(const QString& iconPath, const QString& tooltip,
                        std::function<void()> action = {}, QWidget* parent = nullptr);

    // None disables the button.
    void setAction(std::function<void()> action);
    bool hasAction() const { return bool(action_); }

    QColor iconTint() const override;

private:
    std::function<void()> action_;
};

// The zoom controls at the right end of a toolbar, resetting to 100 % ("Reset zoom"): the
// bar of the DOCX and spreadsheet views.
class DocumentZoomBar : public ReaderToolbar {
    Q_OBJECT
public:
    explicit DocumentZoomBar(ProviderContainer& container, QWidget* parent = nullptr);

    DocumentZoomControls* zoomControls() const { return controls_; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslate();

    DocumentZoomControls* controls_;
};
