#pragma once

#include "features/client_invitation/domain/entities/client_invitation.h"

#include <QString>
#include <QWidget>

class ProviderContainer;

// A rounded panel on the surface colour around its content.
class ClientAccessPane : public QWidget {
    Q_OBJECT
public:
    explicit ClientAccessPane(QWidget* content, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

// An icon tinted with the text colour beside a wrapping text.
class ClientInfoRow : public QWidget {
    Q_OBJECT
public:
    ClientInfoRow(const QString& iconPath, const QString& text, QWidget* parent = nullptr);

    QString text() const;
};

// The accepted client: initial, name, the "Accepted Client" badge, and a box with the e-mail
// and, when known, the acceptance time.
class ClientAccessClientPane : public QWidget {
    Q_OBJECT
public:
    explicit ClientAccessClientPane(const ClientInvitation& client, QWidget* parent = nullptr);

    // The e-mail row, then the acceptance row when there is one.
    QList<ClientInfoRow*> infoRows() const { return rows_; }

private:
    QList<ClientInfoRow*> rows_;
};

// "Template Preview" over the read-only preview of one template; another template gets a
// new pane.
class ClientPreviewPane : public QWidget {
    Q_OBJECT
public:
    ClientPreviewPane(ProviderContainer& container, const QString& templateId,
                      QWidget* parent = nullptr);

    const QString& templateId() const { return templateId_; }

private:
    QString templateId_;
};
