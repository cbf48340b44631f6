#pragma once

#include <QString>
#include <QWidget>

#include <functional>

class ElidedLabel;
class InkIconButton;

// The bar over a template pane: an optional back chevron and a one-line title.
class TicketTemplatePaneHeader : public QWidget {
    Q_OBJECT
public:
    TicketTemplatePaneHeader(const QString& title, int height = 56, int titleSize = 16,
                             std::function<void()> onBack = {}, QWidget* parent = nullptr);

    QString title() const;
    // Null without a back action.
    InkIconButton* backButton() const { return back_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ElidedLabel* title_;
    InkIconButton* back_ = nullptr;
};
