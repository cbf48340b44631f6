#pragma once

#include "features/company/domain/company.h"

#include <QWidget>

#include <functional>
#include <optional>

class MenuElidedText;
class PillCrossFade;
class ProviderContainer;

// The 30-high pill of the company area. Expanded: the logo, the name and a down chevron;
// collapsed: the logo alone, centred. Without a company it shows the apartment icon and no
// name; `label` replaces the name (the card of users without a company).
class CompanyPill : public QWidget {
    Q_OBJECT
public:
    CompanyPill(ProviderContainer& container, const std::optional<Company>& company, bool expanded,
                std::function<void()> onTap, QWidget* parent = nullptr);
    // The pill of the card for users without a company: the apartment icon and `label`.
    CompanyPill(const QString& label, bool expanded, std::function<void()> onTap,
                QWidget* parent = nullptr);

    void setExpanded(bool expanded, bool animate);
    bool isExpanded() const { return expanded_; }
    void setLabel(const QString& label);
    // The text shown beside the logo (the company's name, empty when none).
    QString label() const { return label_; }
    // True when the apartment icon stands in for a logo.
    bool showsApartmentIcon() const { return showsApartmentIcon_; }

    static constexpr int kHeight = 30;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void build(QWidget* logoExpanded, QWidget* logoCollapsed, bool expanded);

    std::function<void()> onTap_;
    PillCrossFade* fade_ = nullptr;
    MenuElidedText* name_ = nullptr;
    QString label_;
    bool expanded_ = false;
    bool showsApartmentIcon_ = false;
    bool hovered_ = false;
};
