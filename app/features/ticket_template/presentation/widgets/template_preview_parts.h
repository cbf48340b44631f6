#pragma once

#include "features/ticket_template/domain/entities/ticket_template_actor_spec.h"
#include "features/ticket_template/domain/entities/ticket_template_attribute.h"
#include "features/ticket_template/domain/entities/ticket_template_step_candidates.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QWidget>

#include <optional>

class ProviderContainer;
class QLabel;
struct AppThemeData;

// The preview's panel colour: 0xFFF4F6FF, the high surface in the dark theme.
QColor templatePreviewPanelBg(const AppThemeData& theme);

namespace template_preview_amount {
// The trimmed amount written as "1,500,000 Ks" (an unreadable one as 0 Ks); none when empty.
std::optional<QString> limitText(const QString& amount);
} // namespace template_preview_amount

// A template's fields as a requester meets them, drawn as inactive controls on the panel
// colour: radios, a text box, check boxes, or an opened dropdown. It takes no input.
class TemplatePreviewFieldPanel : public QWidget {
    Q_OBJECT
public:
    explicit TemplatePreviewFieldPanel(const QList<TicketTemplateAttribute>& attributes,
                                       QWidget* parent = nullptr);

    int cardCount() const { return cardCount_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int cardCount_ = 0;
};

// Up to eight overlapping discs of the candidates and "+K" for the rest, in a panel box,
// with optional content at the row's right end.
class TemplatePreviewAvatarStrip : public QWidget {
    Q_OBJECT
public:
    TemplatePreviewAvatarStrip(ProviderContainer& container,
                               const QList<TicketTemplateCandidate>& candidates,
                               QWidget* trailing = nullptr, QWidget* parent = nullptr);

    int discCount() const { return discs_; }
    // "+K", or empty.
    QString overflowText() const;

    static constexpr int kMaxDiscs = 8;
    static constexpr int kDiscStep = 24;
    static constexpr int kDiscSize = 28;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int discs_ = 0;
    QLabel* overflow_ = nullptr;
};

// A label with the number of candidates as "n Persons", and their strip below; with an
// amount, "Maximum Amount" and the amount at the strip's end.
class TemplatePreviewPersons : public QWidget {
    Q_OBJECT
public:
    TemplatePreviewPersons(ProviderContainer& container, const QString& label,
                           const QList<TicketTemplateCandidate>& candidates,
                           const std::optional<QString>& amountText = std::nullopt,
                           QWidget* parent = nullptr);

    QString countText() const;
    TemplatePreviewAvatarStrip* strip() const { return strip_; }

private:
    QLabel* count_;
    TemplatePreviewAvatarStrip* strip_;
};

// A purchase-request step's ladder: the label and limit, then one persons block per tier, or
// "No expense approver configured".
class TemplatePreviewExpenseTiers : public QWidget {
    Q_OBJECT
public:
    TemplatePreviewExpenseTiers(ProviderContainer& container, const QString& label,
                                const std::optional<QString>& limitText,
                                const QList<TicketTemplateExpenseTier>& tiers,
                                QWidget* parent = nullptr);

    // Null without a limit.
    QLabel* limitLabel() const { return limit_; }
    QList<TemplatePreviewPersons*> tierBlocks() const { return tiers_; }

private:
    QLabel* limit_ = nullptr;
    QList<TemplatePreviewPersons*> tiers_;
};
