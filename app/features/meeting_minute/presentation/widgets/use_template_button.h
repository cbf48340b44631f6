#pragma once

#include <QString>
#include <QWidget>

class ProviderContainer;
class QVBoxLayout;

// Desktop: "Use Template" makes the template current; for the current one a compact
// "Current Template" marker instead.
class UseTemplateButton : public QWidget {
    Q_OBJECT
public:
    UseTemplateButton(ProviderContainer& container, QString templateId, QWidget* parent = nullptr);

private:
    void rebuild();

    ProviderContainer& container_;
    QString templateId_;
    QVBoxLayout* layout_;
    QWidget* content_ = nullptr;
};
