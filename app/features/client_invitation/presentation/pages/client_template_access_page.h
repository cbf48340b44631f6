#pragma once

#include "features/client_invitation/domain/entities/client_invitation.h"
#include "features/client_invitation/presentation/client_template_access_state.h"

#include <QCoroTask>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class ClientPreviewPane;
class ClientTemplateAccessNotifier;
class ClientTemplateOptionCard;
class CommonButton;
class ProviderContainer;
class QLabel;
class QVBoxLayout;
class TicketTemplatePaneHeader;

// "Templates", the number of templates once loaded, and the line under it.
class ClientTemplatesHeading : public QWidget {
    Q_OBJECT
public:
    explicit ClientTemplatesHeading(QWidget* parent = nullptr);

    void refresh(const ClientTemplateAccessState& state);
    // Empty while loading or after a failed load.
    QString countText() const;

private:
    QLabel* count_;
};

// The template option cards, or the loading, error or empty view in their place.
class ClientTemplateCards : public QWidget {
    Q_OBJECT
public:
    ClientTemplateCards(ClientTemplateAccessNotifier& notifier, QWidget* parent = nullptr);

    void refresh(const ClientTemplateAccessState& state);
    QList<ClientTemplateOptionCard*> cards() const { return cards_; }
    QWidget* content() const { return content_; }

private:
    ClientTemplateAccessNotifier& notifier_;
    QVBoxLayout* layout_;
    QPointer<QWidget> content_;
    QList<ClientTemplateOptionCard*> cards_;
    std::optional<ClientTemplateAccessState> shown_;
};

// How many templates are ticked, and "Confirm".
class ClientConfirmRow : public QWidget {
    Q_OBJECT
public:
    ClientConfirmRow(ClientTemplateAccessNotifier& notifier, QWidget* parent = nullptr);

    void refresh(const ClientTemplateAccessState& state);
    CommonButton* confirmButton() const { return confirm_; }
    QString selectedText() const;

private:
    QCoro::Task<void> press();

    ClientTemplateAccessNotifier& notifier_;
    QLabel* selected_;
    CommonButton* confirm_;
};

// The template access of one accepted client, in place of the invitation list: the client,
// the company's external templates to tick, a preview and "Confirm". Wide windows show the
// three side by side; narrow ones show the preview in place of the list.
class ClientTemplateAccessPage : public QWidget {
    Q_OBJECT
public:
    ClientTemplateAccessPage(ProviderContainer& container, ClientInvitation client,
                             QWidget* parent = nullptr);

    const ClientInvitation& client() const { return client_; }
    bool isDesktopLayout() const { return desktop_.value_or(false); }
    TicketTemplatePaneHeader* header() const;
    ClientTemplatesHeading* heading() const { return heading_; }
    ClientTemplateCards* cards() const { return cards_; }
    ClientConfirmRow* confirmRow() const { return confirmRow_; }
    // Null while no template is previewed.
    ClientPreviewPane* previewPane() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    ClientTemplateAccessNotifier& notifier() const;
    void rebuild();
    // A body of one column under the pane header; `column` receives the column.
    QWidget* startBody(const QString& title, int headerHeight, int titleSize,
                       std::function<void()> onBack, QVBoxLayout*& column);
    QWidget* buildDesktop();
    QWidget* buildMobileList();
    QWidget* buildMobilePreview(const QString& templateId);
    void refresh(const ClientTemplateAccessState& state);
    void showDesktopPreview(const std::optional<QString>& templateId);

    ProviderContainer& container_;
    ClientInvitation client_;
    QVBoxLayout* layout_;
    std::optional<bool> desktop_;
    // The preview the shown body was made for.
    std::optional<QString> shownPreviewId_;
    QPointer<QWidget> body_;
    QPointer<TicketTemplatePaneHeader> header_;
    QPointer<ClientTemplatesHeading> heading_;
    QPointer<ClientTemplateCards> cards_;
    QPointer<ClientConfirmRow> confirmRow_;
    QPointer<ClientPreviewPane> preview_;
    QPointer<QVBoxLayout> previewHost_;
};
