#pragma once

#include <QPixmap>
#include <QWidget>

// The decorative background of the phone panel, the call window and the
// contact detail panel: the panel colour with a doodle pinned to the bottom.
class DoodlePanelBackground : public QWidget {
    Q_OBJECT
public:
    explicit DoodlePanelBackground(QWidget* child = nullptr, QWidget* parent = nullptr);

    void setChild(QWidget* child);
    QWidget* child() const { return child_; }
    // The doodle asset for the theme in effect.
    QString doodleAsset() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QWidget* child_ = nullptr;
    // The doodle rendered at the current width and theme.
    QPixmap doodle_;
    QString doodleKey_;
};
