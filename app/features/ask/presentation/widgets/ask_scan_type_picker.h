#pragma once

#include "features/ask/domain/entities/ask_scan_type.h"

#include <QCoroTask>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

class AnchoredDropdown;
class CommonCheckBox;
class ProviderContainer;
class QHBoxLayout;

namespace ask {

class ScanTypeChip;
class ScanTypeRows;

// What the scan-area chip says: the "all" area's label (or "All") for an empty choice, the
// area's label for one listed value, else how many values are chosen.
QString scanTypeTriggerLabel(const QWidget* context, const QList<AskScanType>& types,
                             const QStringList& selection);

// The company assistant composer's choice of scan areas for one conversation. A chip while
// the areas load, nothing when none are offered; on desktop sizes the chip opens a menu above
// it that stays open while areas are ticked, below that a "Scan Area" bottom sheet.
class AskScanTypePicker : public QWidget {
    Q_OBJECT
public:
    AskScanTypePicker(ProviderContainer& container, QString slug, QWidget* parent = nullptr);

    enum class Shown { loading, nothing, chip };
    Shown shown() const { return shown_; }
    // The chip's text (empty unless the chip is shown).
    QString label() const;
    ScanTypeChip* chip() const { return chip_; }
    // Taps the chip: toggles the menu (desktop sizes) or opens the sheet.
    void tapChip();
    bool isMenuOpen() const;
    // The rows of the open menu or sheet; null when neither is open.
    ScanTypeRows* openRows() const;
    // The sheet while it is open.
    QWidget* sheet() const { return sheet_; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void refresh();
    void refreshLabel();
    void setContent(QWidget* content, Shown shown);
    QWidget* buildPicker(const QList<AskScanType>& types);
    QCoro::Task<void> openSheet();

    ProviderContainer& container_;
    QString slug_;
    QHBoxLayout* row_;
    QPointer<QWidget> content_;
    Shown shown_ = Shown::nothing;
    QList<AskScanType> types_;
    QPointer<ScanTypeChip> chip_;
    QPointer<AnchoredDropdown> dropdown_;
    QPointer<ScanTypeRows> menuRows_;
    QPointer<QWidget> sheet_;
    QPointer<ScanTypeRows> sheetRows_;
};

// The trigger: the label (at most 160 wide) and a chevron in a 32-high rounded box whose
// border turns to the brand colour while the menu is open.
class ScanTypeChip : public QWidget {
    Q_OBJECT
public:
    explicit ScanTypeChip(QWidget* parent = nullptr);

    void setLabel(const QString& label);
    QString label() const { return label_; }
    void setOpen(bool open);
    bool isOpen() const { return open_; }
    void setOnTap(std::function<void()> onTap) { onTap_ = std::move(onTap); }
    QColor borderColor() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QString label_;
    bool open_ = false;
    std::function<void()> onTap_;
};

// One checkbox row per area, dividers between them; each row follows the conversation's
// selection itself, so ticks show at once. Label size and spacing depend on the host.
class ScanTypeRows : public QWidget {
    Q_OBJECT
public:
    struct Metrics {
        qreal labelSize;
        int verticalPadding;
        int horizontalPadding;
    };
    static Metrics menuMetrics() { return {13, 6, 10}; }
    static Metrics sheetMetrics() { return {15, 10, 16}; }

    ScanTypeRows(ProviderContainer& container, QString slug, QList<AskScanType> types,
                 Metrics metrics, QWidget* parent = nullptr);

    int count() const { return int(types_.size()); }
    // Taps the row of `value` (its box and label alike).
    void tap(const QString& value);
    bool isChecked(const QString& value) const;
    // The row's label shows in weight 600 when checked.
    int labelWeight(const QString& value) const;
    bool hasIcon(const QString& value) const;
    int dividerCount() const;
    // The row's checkbox (its box and label tap alike); null for an unknown value.
    CommonCheckBox* checkBox(const QString& value) const;

private:
    void refresh();

    ProviderContainer& container_;
    QString slug_;
    QList<AskScanType> types_;
    QList<QWidget*> rows_;
};

} // namespace ask
