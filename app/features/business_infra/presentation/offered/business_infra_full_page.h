#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>

class BusinessInfraActionButton;
class BusinessInfraCanvas;
class BusinessInfraPage;
class ProviderContainer;

// The canvas as a page of its own: the app bar "Business Infra" with its four actions, the
// product tour of "business_infra" around it, and a back that asks the leave guard first.
class BusinessInfraFullPage : public QWidget {
    Q_OBJECT
public:
    explicit BusinessInfraFullPage(ProviderContainer& container, QWidget* parent = nullptr);

    BusinessInfraCanvas* canvas() const;
    BusinessInfraActionButton* connectAction() const { return connect_; }
    const QList<BusinessInfraActionButton*>& actions() const { return actions_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void guardRoute();

    ProviderContainer& container_;
    BusinessInfraPage* page_ = nullptr;
    BusinessInfraActionButton* connect_ = nullptr;
    QList<BusinessInfraActionButton*> actions_;
    bool guarded_ = false;
    bool retried_ = false;
};
