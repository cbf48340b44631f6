#pragma once

#include <QWidget>

class CommonPopupMenuItem;

// The desktop attachment menu: "Image" and "Files" entries (either may be left
// out), a divider between them, a rounded outlined card with a soft shadow.
// Sends `finished` once: the chosen entry's index in AttachmentMenuChoice, or
// -1 when dismissed.
class AttachmentMenuPanel : public QWidget {
    Q_OBJECT
public:
    // `context` gives the labels' language.
    AttachmentMenuPanel(const QWidget* context, bool allowImages, bool allowFiles,
                        QWidget* parent = nullptr);

    QList<CommonPopupMenuItem*> entries() const;
    // Ends the menu with `choice` (-1: dismissed); later calls do nothing.
    void finish(int choice);
    bool isFinished() const { return finished_; }

    static constexpr int kShadowMargin = 8;

signals:
    void finished(int choice);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    CommonPopupMenuItem* image_ = nullptr;
    CommonPopupMenuItem* files_ = nullptr;
    bool finished_ = false;
};
