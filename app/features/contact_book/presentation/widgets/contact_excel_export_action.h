#pragma once

#include <QWidget>

class AppLoadingIndicator;
class InkIconButton;
class ProviderContainer;
struct MemberImportTemplateState;

// The member template's download in the page's bar: an icon button, a spinner while the
// template is fetched, and a toast once it was saved or failed.
class ContactExcelExportAction : public QWidget {
    Q_OBJECT
public:
    explicit ContactExcelExportAction(ProviderContainer& container, QWidget* parent = nullptr);

    InkIconButton* button() const { return button_; }
    AppLoadingIndicator* spinner() const { return spinner_; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void react(const MemberImportTemplateState& state);
    void retranslate();

    ProviderContainer& container_;
    InkIconButton* button_ = nullptr;
    AppLoadingIndicator* spinner_ = nullptr;
};
