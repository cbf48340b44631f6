#pragma once

#include "features/contact_book/domain/entities/member_import.h"
#include "features/contact_book/presentation/providers/contact_excel_import_notifier.h"

#include "common_widget/dialogs/dialog_frame.h"

#include <QAbstractButton>
#include <QCoroTask>

class CommonButton;
class CommonOutlinedButton;
class ContactImportDialogTitle;
class ElidedLabel;
class ProviderContainer;
class QLabel;

// The drop zone of the import dialog: a tap picks a file, a dropped file is handed on.
class ExcelDropZone : public QAbstractButton {
    Q_OBJECT
public:
    static constexpr int kHeight = 185;

    ExcelDropZone(std::function<void()> onPick,
                  std::function<void(const QString& name, const QString& path)> onDrop,
                  QWidget* parent = nullptr);

    void setBusy(bool busy);
    bool isDragOver() const { return dragOver_; }
    void setText(const QString& text);

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    std::function<void()> onPick_;
    std::function<void(const QString&, const QString&)> onDrop_;
    QLabel* text_ = nullptr;
    bool busy_ = false;
    bool dragOver_ = false;
};

// The upload progress under the chosen file: 4 high, at most 242 wide.
class ImportProgressBar : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;
    void setProgress(double progress);
    double progress() const { return progress_; }
    QSize sizeHint() const override { return {242, 4}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double progress_ = 0;
};

// "Import Data from Excel": choose a sheet, import it, and see the verdict.
class ContactExcelImportDialog : public DialogFrame {
    Q_OBJECT
public:
    static constexpr int kMaxWidth = 549;

    explicit ContactExcelImportDialog(ProviderContainer& container, QWidget* parent = nullptr);

    ExcelDropZone* dropZone() const { return dropZone_; }
    QWidget* chosenFileRow() const { return chosenRow_; }
    ElidedLabel* chosenFileName() const { return chosenName_; }
    ImportProgressBar* progressBar() const { return progress_; }
    CommonOutlinedButton* cancelButton() const { return cancel_; }
    CommonButton* importButton() const { return import_; }
    ContactImportDialogTitle* title() const { return title_; }

    // The toast after an import: "3 added · 1 updated · 0 skipped".
    static QString summaryText(const QString& pattern, const MemberImportSummary& summary);

protected:
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void react(const ContactExcelImportState& state);
    void retranslate();
    QCoro::Task<void> showRejection(MemberImportCheck check);
    void requestClose();

    ProviderContainer& container_;
    ContactImportDialogTitle* title_ = nullptr;
    ExcelDropZone* dropZone_ = nullptr;
    QWidget* chosenRow_ = nullptr;
    ElidedLabel* chosenName_ = nullptr;
    ImportProgressBar* progress_ = nullptr;
    CommonOutlinedButton* cancel_ = nullptr;
    CommonButton* import_ = nullptr;
    std::optional<MemberImportCheck> shownRejection_;
    bool closing_ = false;
};

// Opens the import dialog; it cannot be closed while an import runs.
QCoro::Task<void> showContactExcelImportDialog(QWidget* context, ProviderContainer& container);
