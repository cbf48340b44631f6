#pragma once

#include <QWidget>

class LinkCopyMenuItemBody;

// The one-entry pop-up of a copy action (a link's address, an image), opened
// at the pointer and closed by Escape or a click elsewhere.
class CopyMenuPopup final : public QWidget {
public:
    CopyMenuPopup(const QString& label, int minimumWidth, QWidget* parent);

    LinkCopyMenuItemBody* entry() const { return entry_; }
    // Sized to its entry, left and top at the pointer, kept inside the screen.
    void placeAt(const QPoint& globalPos);

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    LinkCopyMenuItemBody* entry_;
};
