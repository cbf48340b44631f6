#pragma once

#include <QCoroTask>
#include <QPointer>
#include <QString>

class ProviderContainer;
class QuillEditorWithToolbar;
class QWidget;
class RichTextController;

class SignatureImageInsert {
public:
    static constexpr char logName[] = "SignatureImageInsert";
};

// Adds the "Upload Image" button to a template editor's toolbar: it picks a picture, takes
// its paper out, uploads it as a user signature and inserts its upload id at the caret. While
// an upload of any template editor runs it shows a spinner and does nothing.
QWidget* signatureUploadImageButton(QuillEditorWithToolbar* editor, RichTextController* controller,
                                    ProviderContainer& container);

// The insertion steps behind the button. `screen` is the editor's host.
QCoro::Task<void> pickUploadAndInsert(QPointer<QWidget> screen,
                                      QPointer<RichTextController> controller,
                                      ProviderContainer& container);

// The upload's name of a background-removed copy: the last extension replaced by ".png"
// ("scan.jpeg" → "scan.png"), ".png" added when there is none or the name starts with its
// only dot (".hidden" → ".hidden.png").
QString signaturePngName(const QString& pickedName);

// Hosts call this whenever they load another template into the controller, so an upload
// that finishes afterwards knows its editor moved on.
void markSignatureDocumentReplaced(RichTextController* controller);
int signatureDocumentGeneration(const RichTextController* controller);

// Puts an image embed of `uploadId` over the selection, or at the end before the final line
// break when there is none; the caret goes after it.
void insertSignatureImageAtCaret(RichTextController& controller, const QString& uploadId);
