#pragma once

#include "update_state.h"

#include <QWidget>

#include <optional>

class ProviderContainer;
class QLabel;

// "V <version>" at the foot of the sign-in screens and the sidebar. Watching it starts the
// update check; when a newer version exists the text takes the brand colour, a red dot
// follows it and a click opens the update dialog.
class CheckUpdateVersionWidget : public QWidget {
    Q_OBJECT
public:
    explicit CheckUpdateVersionWidget(ProviderContainer& container, QWidget* parent = nullptr);

    // True while the label offers the update dialog.
    bool isClickable() const { return available_.has_value(); }
    QLabel* versionLabel() const { return text_; }
    QWidget* dot() const { return dot_; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void refresh();
    void applyColors();

    ProviderContainer& container_;
    std::optional<UpdateAvailable> available_;
    QLabel* text_;
    QWidget* dot_;
};
