#pragma once

#include <QList>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class AnchoredDropdown;
class QLabel;
class QVariantAnimation;

// The sound picker of the call routing: a 36 px trigger with a speaker, an optional small
// label, the chosen option and a chevron, opening a 208 px menu 6 px below it. The first
// option's value is none; a value no option holds shows the first option's label.
class PbxRouteDropdown : public QWidget {
    Q_OBJECT
public:
    struct Option {
        std::optional<QString> value;
        QString label;
        bool operator==(const Option&) const = default;
    };
    static constexpr int kTriggerHeight = 36;
    static constexpr int kMenuWidth = 208;
    static constexpr int kMenuOffset = 6;
    static constexpr int kRowHeight = 32;
    static constexpr int kChevronMs = 180;

    // `trailing` (taken over) sits at the trigger's end; none leaves 6 px there.
    PbxRouteDropdown(QWidget* trailing = nullptr, QWidget* parent = nullptr);

    void setSmallLabel(const QString& label);
    void setOptions(QList<Option> options);
    const QList<Option>& options() const { return options_; }
    void setValue(const std::optional<QString>& value);
    std::optional<QString> value() const { return value_; }
    void setOnChanged(std::function<void(const std::optional<QString>&)> onChanged) {
        onChanged_ = std::move(onChanged);
    }
    // The label of the option shown on the trigger.
    QString shownLabel() const;
    // The option at `index` was chosen in the menu.
    void choose(int index);

    AnchoredDropdown* dropdown() const { return dropdown_; }
    QWidget* triggerBox() const { return trigger_; }
    // The chevron's turn, 0 closed to 1 open.
    qreal chevronTurn() const { return turn_; }

private:
    void refresh();
    QWidget* buildMenu(std::function<void()> close);

    AnchoredDropdown* dropdown_;
    QWidget* trigger_;
    QLabel* small_;
    QLabel* selected_;
    QWidget* chevron_;
    QVariantAnimation* turning_;
    qreal turn_ = 0;
    QList<Option> options_;
    std::optional<QString> value_;
    std::function<void(const std::optional<QString>&)> onChanged_;
};
