#pragma once

#include <QWidget>

#include <functional>

class InkIconButton;
class AppLoadingIndicator;

// A small round action of the call screens: the glyph in the accent colour on the tinted
// surface when it has an action, dimmed without one; a busy disc shows only a spinner.
class CallActionDisc : public QWidget {
    Q_OBJECT
public:
    struct Settings {
        QString svgAsset;
        QString tooltip;
        qreal size = 36;
        qreal glyphSize = 18;
        bool busy = false;
    };

    CallActionDisc(Settings settings, std::function<void()> onTap = {}, QWidget* parent = nullptr);

    void setBusy(bool busy);
    void setOnTap(std::function<void()> onTap);
    // Another glyph and tooltip (a play disc that turns into pause).
    void setGlyph(const QString& svgAsset, const QString& tooltip);
    QString tooltip() const { return settings_.tooltip; }
    QString svgAsset() const { return settings_.svgAsset; }
    bool isBusy() const { return settings_.busy; }
    // The button, or null while busy.
    InkIconButton* button() const;
    AppLoadingIndicator* spinner() const;

    QSize sizeHint() const override;

protected:
    void changeEvent(QEvent* event) override;

private:
    void refresh();

    Settings settings_;
    std::function<void()> onTap_;
    InkIconButton* button_;
    AppLoadingIndicator* spinner_;
};
