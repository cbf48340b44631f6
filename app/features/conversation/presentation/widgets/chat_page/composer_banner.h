#pragma once

#include <QColor>
#include <QWidget>

#include <functional>

class InkIconButton;
class QHBoxLayout;

// The strip both composer banners (reply, edit) stand on: the surface colour under a thin
// top border, one row of content ending in a close cross that runs the close action.
class ComposerBanner : public QWidget {
    Q_OBJECT
public:
    static constexpr int kAccentBarWidth = 3;
    static constexpr int kAccentBarHeight = 40;
    static constexpr int kCloseIconSize = 18;
    static constexpr int kCloseBoxSize = 28;

    InkIconButton* closeButton() const { return close_; }

protected:
    ComposerBanner(std::function<void()> onClose, QWidget* parent);

    // Content goes in front of the close cross.
    QHBoxLayout* row() const { return row_; }
    // A vertical bar, 3 by 40, painted in the colour given by the last setAccentBarColour.
    QWidget* addAccentBar();
    void setAccentBarColour(const QColor& colour);
    // Called once built and on every theme change.
    virtual void applyTheme();
    // Called on a change of language or of the localisation above the banner.
    virtual void retranslate();

    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QHBoxLayout* row_ = nullptr;
    QWidget* accentBar_ = nullptr;
    InkIconButton* close_ = nullptr;
};
