#pragma once

#include "framework/state/provider.h"

#include <QCoroTask>
#include <QList>
#include <QMap>
#include <QSet>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class AnchoredDropdown;
class ProviderContainer;

// One tag a picker offers.
struct TagOption {
    QString id;
    QString name;

    bool operator==(const TagOption&) const = default;
};

// What a vocabulary's create answered: the new option, or else maybe an error (a server
// error key or a message).
struct TagCreateOutcome {
    std::optional<QString> error;
    std::optional<TagOption> tag;
};

// The tag source a feature hands the picker: its options in display order, watched so the
// picker redraws, and a way to create one.
struct TagVocabulary {
    const Provider<QList<TagOption>>* options = nullptr;
    std::function<QCoro::Task<TagCreateOutcome>(ProviderContainer&, QString)> create;
};

namespace tag_picker {
// The options whose lower-cased name contains the lower-cased query; all for an empty one.
QList<TagOption> visibleTags(const QList<TagOption>& options, const QString& query);
// A query no option's name equals, ignoring case.
bool canCreate(const QList<TagOption>& options, const QString& query);
QSet<QString> toggled(const QSet<QString>& selection, const QString& id);
// id → name of the options in `selection`; ids without an option are left out.
QMap<QString, QString> namesOf(const QList<TagOption>& options, const QSet<QString>& selection);
} // namespace tag_picker

// Opens the tag picker from the caller's trigger: anchored below it (280 wide, 4 below) on
// desktop sizes, where a second tap on the trigger closes it, else a full-height bottom
// sheet. Every toggle is reported at once with the whole selection and the names of its
// options; closing reports nothing more.
class TagPickerAnchor : public QWidget {
    Q_OBJECT
public:
    using OnChanged = std::function<void(const QSet<QString>&, const QMap<QString, QString>&)>;
    // Builds the trigger; it must call `open` to open the picker.
    using TriggerBuilder = std::function<QWidget*(QWidget* context, std::function<void()> open)>;

    static constexpr int kPanelWidth = 280;
    static constexpr int kPanelGap = 4;

    TagPickerAnchor(ProviderContainer& container, TagVocabulary vocabulary,
                    QSet<QString> selectedIds, OnChanged onChanged, TriggerBuilder triggerBuilder,
                    QWidget* parent = nullptr);
    ~TagPickerAnchor() override;

    QWidget* trigger() const { return trigger_; }
    // The panel below the trigger, used at desktop size.
    AnchoredDropdown* dropdown() const { return dropdown_; }
    // The caller's selection for the next opening.
    void setSelectedIds(QSet<QString> ids) { selectedIds_ = std::move(ids); }

    QCoro::Task<void> showSheet();

private:
    ProviderContainer& container_;
    TagVocabulary vocabulary_;
    QSet<QString> selectedIds_;
    OnChanged onChanged_;
    QWidget* trigger_ = nullptr;
    AnchoredDropdown* dropdown_ = nullptr;
};

// The rounded outlined "Add tag..." pill with a plus.
class AddTagPill : public QWidget {
    Q_OBJECT
public:
    explicit AddTagPill(std::function<void()> onTap, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    std::function<void()> onTap_;
    class QLabel* label_;
};

// The small round plus in the accent colour, for when tags are shown already.
class AddMoreTagButton : public QWidget {
    Q_OBJECT
public:
    explicit AddMoreTagButton(std::function<void()> onTap, QWidget* parent = nullptr);
    QSize sizeHint() const override { return {26, 26}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    std::function<void()> onTap_;
};
