#pragma once

#include <QColor>
#include <QDate>
#include <QWidget>

#include <functional>

class CommonCachedAvatar;
class ElidedLabel;
class InkIconButton;
class ProviderContainer;
struct CompanyMember;

// A date of the event form: the day as "dd MMM yyyy" with a calendar icon, as high as the
// time pickers beside it; a tap (or Space, Return) runs the action.
class EventDateField : public QWidget {
    Q_OBJECT
public:
    explicit EventDateField(QWidget* parent = nullptr);

    void setDate(const QDate& date);
    QDate date() const { return date_; }
    // "dd MMM yyyy".
    QString shownText() const;
    void setOnTap(std::function<void()> onTap);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QDate date_;
    std::function<void()> onTap_;
};

// One guest under "GUESTS (n)": avatar, the name on one line cut at 160 px, a remove icon.
class EventGuestChip : public QWidget {
    Q_OBJECT
public:
    static constexpr int maxNameWidth = 160;

    EventGuestChip(ProviderContainer& container, const CompanyMember& member,
                   std::function<void()> onRemove, QWidget* parent = nullptr);

    ElidedLabel* nameLabel() const { return name_; }
    InkIconButton* removeButton() const { return remove_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    CommonCachedAvatar* avatar_;
    ElidedLabel* name_;
    InkIconButton* remove_;
};

// The round dot in the event's colour before "Choose Highlight Color".
class EventColorDot : public QWidget {
    Q_OBJECT
public:
    explicit EventColorDot(QWidget* parent = nullptr);

    void setColor(const QColor& color);
    QColor color() const { return color_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor color_;
};
