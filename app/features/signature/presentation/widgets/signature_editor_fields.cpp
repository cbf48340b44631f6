/*
 * Builds the name field and rich-text editor of a template and translates between the stored
 * strings and the editor's document. load() pushes a name and body in, while deltaJson() and
 * hasContent() read the current document back out. User changes leave as nameEdited and
 * documentEdited, which a shared loading flag silences while load() fills the widgets. The signals
 * carry no document, so a listener asks for the delta when it needs it.
 */
#include "features/signature/presentation/widgets/signature_editor_fields.h"

#include "common_widget/fields/common_text_field.h"
#include "common_widget/rich_text/quill_editor_with_toolbar.h"
#include "common_widget/rich_text/rich_text_controller.h"
#include "common_widget/rich_text/rich_text_editor.h"
#include "features/signature/presentation/utils/signature_image_insert.h"
#include "features/signature/presentation/widgets/signature_image_embed.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/document_texts.h"
#include "shared/delta/quill_delta_parser.h"
#include "shared/delta/rich_text_document.h"
#include "shared/theme/text_look.h"
#include "utils/common/json_text.h"

#include "framework/state/provider_container.h"

#include <QEvent>
#include <QJsonDocument>
#include <QLabel>
#include <QVBoxLayout>

#include <stdexcept>

namespace {

// The editors' rule: a delta list opens as such, anything else as plain text.
RichTextDocument signatureEditorDocument(const QString& content) {
    if (content.isEmpty()) {
        return RichTextDocument();
    }
    // Text that is not JSON decodes to a null document, so a body such as "Best regards" fails the
    // array test and opens as plain text. A JSON object does the same.
    const QJsonDocument decoded = QJsonDocument::fromJson(content.toUtf8());
    if (decoded.isArray()) {
        try {
            // An array can still be an invalid delta. The exception is swallowed so that control
            // reaches the plain-text fallback, and the stored text stays visible instead of the
            // load failing.
            return RichTextDocument::fromDelta(decoded.array());
        } catch (const std::invalid_argument&) {
        }
    }
    return QuillDeltaParser::plainTextDocument(content);
}

} // namespace

SignatureEditorFields::SignatureEditorFields(ProviderContainer& container,
                                             std::optional<int> editorHeight, QWidget* parent)
    : QWidget(parent), container_(container), controller_(new RichTextController(this)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    nameLabel_ = new QLabel(this);
    applyTextStyle(nameLabel_, appTextTheme(nameLabel_).bodyMediumBold);
    column->addWidget(nameLabel_);
    name_ = new CommonTextField(this);
    name_->setObjectName(QStringLiteral("signatureNameField"));
    column->addWidget(name_);
    column->addSpacing(8);

    QuillEditorWithToolbar::Params params;
    params.controller = controller_;
    params.timeSource = &container_.timeSource();
    params.editorHeight = editorHeight;
    // The true flag asks for the editable form of the embeds, which reserves room for a remove
    // badge and draws it. The badges react to the mouse through attachRemoveBadges() below.
    params.embedBuilders = {SignatureImageEmbedBuilder::builder(container_, true)};
    editor_ = new QuillEditorWithToolbar(params, this);
    editor_->setObjectName(QStringLiteral("signatureEditor"));
    signatureUploadImageButton(editor_, controller_, container_);
    SignatureImageEmbedBuilder::attachRemoveBadges(editor_->editor());
    // Tests whether a height was given, not its value: with one the editor gets no stretch,
    // without one it takes the column's spare height.
    column->addWidget(editor_, editorHeight ? 0 : 1);

    connect(name_, &CommonTextField::changed, this, [this](const QString& text) {
        if (!loading_) {
            emit nameEdited(text);
        }
    });
    connect(controller_, &RichTextController::documentChanged, this, [this] {
        if (!loading_) {
            emit documentEdited();
        }
    });
    // Runs last because it writes to the label, the field and the editor, which must all exist by
    // then.
    retranslate();
}

SignatureEditorFields::~SignatureEditorFields() = default;

void SignatureEditorFields::load(const QString& name, const QString& content) {
    // Held for the whole replacement, since setting the text and the document can fire the same
    // change signals as typing. Without it, showing a template would be reported as a user edit.
    loading_ = true;
    name_->setText(name);
    controller_->setDocument(signatureEditorDocument(content));
    controller_->setCaret(0);
    markSignatureDocumentReplaced(controller_);
    loading_ = false;
}

QString SignatureEditorFields::deltaJson() const {
    return compactJsonText(controller_->toDelta());
}

bool SignatureEditorFields::hasContent() const {
    // Trimming keeps a body of blanks and line breaks, such as "  \n", from counting as content.
    return !controller_->plainText().trimmed().isEmpty();
}

void SignatureEditorFields::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
    }
}

void SignatureEditorFields::retranslate() {
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    nameLabel_->setText(texts.documentTexts().signature_name_label());
    name_->setHintText(texts.name());
    editor_->setPlaceholder(texts.write_something());
    // A screen reader names the body by what it asks for.
    editor_->editor()->setAccessibleName(texts.write_something());
}
