#pragma once

#include "features/request_ticket/domain/entities/request_ticket_template_option.h"
#include <QWidget>

class ProviderContainer;
class QLabel;

// One template of the picker: its name and chips (kind, host company, creation time) in a box
// that is highlighted while the picker has it selected. A tap toggles the selection. The card
// follows the picker's selection itself, so a selection change repaints two cards only.
class RequestTicketTemplateCard : public QWidget {
    Q_OBJECT
public:
    RequestTicketTemplateCard(ProviderContainer& container, RequestTicketTemplateOption option,
                              QWidget* parent = nullptr);

    bool isSelected() const { return selected_; }
    const RequestTicketTemplateOption& option() const { return option_; }
    QLabel* nameLabel() const { return name_; }
    // The chip texts in order (kind, company, date), for tests.
    QStringList chipTexts() const { return chipTexts_; }

    static constexpr QRgb kSelectedBorder = 0xFF1D2AA6;
    static constexpr QRgb kSelectedFillLight = 0xFFEBEDFF;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void setSelected(bool selected);
    void restyle();

    ProviderContainer& container_;
    RequestTicketTemplateOption option_;
    QLabel* name_;
    QStringList chipTexts_;
    bool selected_ = false;
};
