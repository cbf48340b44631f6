#pragma once

#include <QList>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QGraphicsOpacityEffect;
class QLabel;
class QVBoxLayout;
template <typename T> class CommonRadio;

// One labelled point of a policy card ("Logic:", "Access:" …).
struct PolicyBullet {
    QString label;
    QString text;
};

// A large selectable card for one policy value: radio button and title, an optional
// paragraph and labelled bullets; selected, it gets a gradient frame. An info-only card is
// a display card (no radio, larger title, always drawn selected, not tappable).
class PolicyOptionCard : public QWidget {
    Q_OBJECT
public:
    struct Options {
        // The card cannot be chosen; drawn at 60 % opacity.
        bool disabled = false;
        std::optional<QString> description;
        bool infoOnly = false;
    };

    PolicyOptionCard(QString value, std::optional<QString> groupValue,
                     std::function<void(const QString&)> onChanged, QString title,
                     QList<PolicyBullet> bullets, Options options, QWidget* parent = nullptr);
    // An info-only card: no value of its own, taps do nothing.
    static PolicyOptionCard* infoCard(QString title, QList<PolicyBullet> bullets,
                                      std::optional<QString> description = std::nullopt,
                                      QWidget* parent = nullptr);

    void setGroupValue(std::optional<QString> groupValue);
    void setChoiceDisabled(bool disabled);

    bool isSelected() const;
    bool isChoiceDisabled() const { return options_.disabled; }
    bool isInfoOnly() const { return options_.infoOnly; }
    const QString& value() const { return value_; }
    // The radio button (null on an info-only card).
    QWidget* radio() const;
    QLabel* titleLabel() const { return title_; }
    const QList<QLabel*>& bulletLabels() const { return bulletLabels_; }
    // The body colour in effect (description and bullet texts).
    QColor bodyColor() const;
    QColor titleColor() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void choose();
    void restyle();
    bool isDark() const;

    QString value_;
    std::optional<QString> groupValue_;
    std::function<void(const QString&)> onChanged_;
    QList<PolicyBullet> bullets_;
    Options options_;
    CommonRadio<QString>* radio_ = nullptr;
    QLabel* title_;
    QLabel* description_ = nullptr;
    QList<QLabel*> bulletLabels_;
    QGraphicsOpacityEffect* opacity_;
    bool pressed_ = false;
};
