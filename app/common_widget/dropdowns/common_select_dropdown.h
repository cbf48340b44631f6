#pragma once

#include "common_widget/dropdowns/common_select_option.h"

#include <QColor>
#include <QList>
#include <QWidget>

#include <functional>
#include <optional>

class AnchoredDropdown;
class CommonSelectMenu;
class CommonSelectTrigger;

// The single-choice select field of forms: a 40-high trigger showing the
// chosen label (or the hint) and a menu of options below it, with an optional
// search box. It keeps no value of its own: the caller stores the choice from
// onChanged and passes its label back through setValue.
class CommonSelectDropdown : public QWidget {
    Q_OBJECT
public:
    explicit CommonSelectDropdown(QWidget* parent = nullptr);
    ~CommonSelectDropdown() override;

    void setHint(const QString& hint);
    QString hint() const { return hint_; }
    void setOptions(const QList<CommonSelectOption>& options);
    const QList<CommonSelectOption>& options() const { return options_; }
    void setOnChanged(std::function<void(const CommonSelectOption&)> onChanged);
    // The label of the chosen option; empty = nothing chosen.
    void setValue(const QString& value);
    QString value() const { return value_; }
    void setFieldWidth(std::optional<qreal> width);
    // The options are still being fetched.
    void setIsLoading(bool loading);
    bool isLoading() const { return loading_; }
    // When set, the menu has a search box with this hint.
    void setSearchHint(std::optional<QString> hint);
    void setBorderColor(const QColor& color);
    void setBorderWidth(qreal width);
    void setOpenBorderWidth(std::optional<qreal> width);

    AnchoredDropdown* dropdown() const { return dropdown_; }
    CommonSelectTrigger* trigger() const { return trigger_; }
    // The open menu, or null.
    CommonSelectMenu* menu() const;

    // What the trigger shows: the value when its trimmed form is not empty, else the hint.
    QString shownText() const;
    // The options matching `query` (trimmed, case-insensitive, in order).
    QList<CommonSelectOption> visibleOptions(const QString& query) const;
    // The leading picture of the first option labelled like the value.
    CommonSelectLeading selectedLeading() const;

protected:
    void changeEvent(QEvent* event) override;

private:
    friend class CommonSelectTrigger;
    friend class CommonSelectMenu;

    void choose(const CommonSelectOption& option);
    void refreshMenu();

    AnchoredDropdown* dropdown_;
    CommonSelectTrigger* trigger_;
    QString hint_;
    QList<CommonSelectOption> options_;
    std::function<void(const CommonSelectOption&)> onChanged_;
    QString value_;
    bool loading_ = false;
    std::optional<QString> searchHint_;
    QColor borderColor_;
    qreal borderWidth_ = 0.6;
    std::optional<qreal> openBorderWidth_;
};

// The trigger of a CommonSelectDropdown (painted).
class CommonSelectTrigger : public QWidget {
    Q_OBJECT
public:
    explicit CommonSelectTrigger(CommonSelectDropdown* owner);

    // The chevron's turn, 0 (closed) … 0.5 (open); animated over 150 ms.
    qreal chevronTurn() const { return turn_; }
    void setChevronTurn(qreal turn);
    void setOpen(bool open);
    QColor textColor() const;
    qreal effectiveBorderWidth() const;
    QColor effectiveBorderColor() const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    CommonSelectDropdown* owner_;
    class QVariantAnimation* turnAnimation_;
    qreal turn_ = 0;
    bool open_ = false;
    bool hovered_ = false;
};
