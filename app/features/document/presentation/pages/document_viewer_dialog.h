#pragma once

#include "features/attachment/domain/entities/attachment.h"
#include "features/document/domain/document_kind.h"
#include "features/document/presentation/offered/document_viewer.h"
#include "framework/navigation/modal_route.h"

#include <QCoroTask>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <exception>
#include <memory>
#include <optional>

class AppFloatingCloseButton;
class AsyncValueWidget;
class CommonButton;
class ModalRoute;
class ProviderContainer;
class QLabel;
struct AsyncError;

namespace document_viewer {

// A declared size above this is refused before anything is downloaded.
inline constexpr qint64 kOoxmlPreviewLimit = 20971520;

// The detail under "Could not preview this file" for a parse failure.
QString parseFailureDetail(const std::exception_ptr& error, const QWidget* context);

// What a failed download shows: the no-connection view, or the error view with the file
// cache's message; both retry.
QWidget* fetchErrorView(const AsyncError& error, std::function<void()> onRetry);

} // namespace document_viewer

// The name of the file (or "File") and the close button.
class ViewerHeader : public QWidget {
    Q_OBJECT
public:
    ViewerHeader(std::optional<QString> fileName, std::function<void()> onClose,
                 QWidget* parent = nullptr);

    QLabel* nameLabel() const { return name_; }
    AppFloatingCloseButton* closeButton() const { return close_; }

protected:
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void retranslate();
    void elide();

    std::optional<QString> fileName_;
    QString shown_;
    QLabel* name_;
    AppFloatingCloseButton* close_;
};

// A downloaded file, then the view the caller builds from its local path.
class CachedFileBody : public QWidget {
    Q_OBJECT
public:
    using Builder = std::function<QWidget*(const QString& localPath)>;
    CachedFileBody(ProviderContainer& container, QString fileUrl, Builder build,
                   QWidget* parent = nullptr);

    AsyncValueWidget* valueWidget() const { return value_; }
    void retry();

private:
    ProviderContainer& container_;
    QString url_;
    Builder build_;
    AsyncValueWidget* value_;
};

// A DOCX or XLSX: the declared-size gate, the download, the parse step, the view.
class OoxmlBody : public QWidget {
    Q_OBJECT
public:
    OoxmlBody(ProviderContainer& container, Attachment attachment, DocumentKind kind,
              std::optional<QString> watermarkText, QWidget* parent = nullptr);

    QWidget* content() const;

private:
    QWidget* parsed(const QString& path);

    ProviderContainer& container_;
    Attachment attachment_;
    DocumentKind kind_;
    std::optional<QString> watermarkText_;
    QWidget* content_ = nullptr;
};

// The viewer over the whole window: the header, then the body of the document's kind.
class DocumentViewerDialog : public QWidget {
    Q_OBJECT
public:
    DocumentViewerDialog(ProviderContainer& container, Attachment attachment,
                         DocumentViewerOptions options, QWidget* parent = nullptr);

    DocumentKind kind() const { return kind_; }
    const DocumentViewerOptions& options() const { return options_; }
    ViewerHeader* header() const { return header_; }
    QWidget* body() const { return body_; }
    // The route it is shown in; close() runs the close flow, which asks first while a
    // placed signature has not been saved out. A dismissal by Escape or the barrier is
    // refused then and runs the close flow instead.
    void setRoute(ModalRoute* route);
    void close();

    // The signing controls: the Save/Send button (for a PDF with a callback, a placed
    // signature and the downloaded file), shown over the body's bottom-right corner.
    CommonButton* signedCopyButton() const { return signButton_; }
    bool isReplaceMode() const { return bool(options_.onReplaceDocument); }
    QCoro::Task<void> confirmThenSave();
    QCoro::Task<void> confirmThenClose();

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* buildBody();
    void showSigningControls();
    void placeSignButton();
    void reportSaveFailure();
    bool hasUnexportedSignature() const;
    DocumentViewerOptions::SignedCopy signedCopyCallback() const;

    ProviderContainer& container_;
    Attachment attachment_;
    DocumentViewerOptions options_;
    DocumentKind kind_;
    ViewerHeader* header_;
    QWidget* body_;
    QPointer<ModalRoute> route_;
    CommonButton* signButton_ = nullptr;
    // The downloaded PDF, once the file cache has it.
    std::optional<QString> localPath_;
    bool closing_ = false;
};

// Pushes the dialog over the window of `context` on a barrier of black at 25 %.
ModalRoute* openDocumentViewerDialog(QWidget* context, ProviderContainer& container,
                                     const Attachment& attachment,
                                     const DocumentViewerOptions& options);
