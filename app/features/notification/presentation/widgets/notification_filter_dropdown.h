#pragma once

#include <QAbstractButton>

class ProviderContainer;

// The filter's trigger in the tab row: "Applied Selected Options" and the filter icon on
// desktop sizes, the icon alone when compact; opens the filter sheet.
class NotificationFilterDropdown : public QAbstractButton {
    Q_OBJECT
public:
    static constexpr char iconPath[] = "assets/svgs/filter_sliders_icon.svg";

    explicit NotificationFilterDropdown(ProviderContainer& container, QWidget* parent = nullptr);

    void setCompact(bool compact);
    bool isCompact() const { return compact_; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void retranslate();

    ProviderContainer& container_;
    bool compact_ = false;
};
