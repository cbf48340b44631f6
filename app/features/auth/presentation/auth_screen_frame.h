#pragma once

#include <QWidget>

class AuthBgAnimatedIcons;
class QLabel;
class QScrollArea;
class QVBoxLayout;
class TimeSource;

// The common frame of the sign-in screens: the plain background, the animated icons with
// their light-theme veils, the logo, the app name, the form card, and the footer with the
// credit and the version badge. Pointer hover feeds the background's parallax.
class AuthScreenFrame : public QWidget {
    Q_OBJECT
public:
    // `card` and `version` are taken over; `bottomSpace` is extra room below the card.
    // Without a version control the frame shows a plain version label.
    AuthScreenFrame(QWidget* card, int bottomSpace, TimeSource* timeSource,
                    QWidget* parent = nullptr, QWidget* version = nullptr);

    AuthBgAnimatedIcons* background() const { return background_; }
    QWidget* footer() const { return footer_; }
    // The text of the version control.
    QLabel* versionLabel() const;
    QLabel* appName() const { return appName_; }

    // Stores the hover position unless it lies within 1 px of the stored one.
    static void reportHover(const QPointF& position);

protected:
    bool event(QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void retranslate();
    void placeLayers();
    void placeFooter();

    AuthBgAnimatedIcons* background_;
    QWidget* veils_;
    QScrollArea* scroll_;
    QWidget* footer_;
    QWidget* credit_;
    QLabel* createWith_;
    QLabel* by_;
    QWidget* version_;
    QLabel* appName_;
    QLabel* logo_;
};
