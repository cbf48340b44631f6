/*
 * Follows an attachment from its extension to what the viewer shows. An extension maps to a
 * DocumentKind, a parse failure maps to a line of text, and the widget tests build OoxmlBody or
 * DocumentViewerDialog on a ProviderContainer and cast what they show to DocumentPreviewErrorView.
 * That cast yields null for another widget, so it is asserted before the view is read.
 */
#include "features/cache/presentation/providers/file_cache_providers.h"
#include "features/document/data/parsers/ooxml_package.h"
#include "features/document/domain/document_kind.h"
#include "features/document/presentation/pages/document_viewer_dialog.h"
#include "features/document/presentation/widgets/document_preview_error_view.h"
#include "utils/common/full_file_url.h"

#include "framework/state/provider_container.h"

#include <QTest>

#include <gtest/gtest.h>

#include <stdexcept>

TEST(DocumentKindTest, FromExtensionComparesExactly) {
    // The lookup neither folds case nor drops a leading dot, so "PDF" and ".pdf" both come out
    // unsupported. A caller has to pass the bare lower-case extension.
    const std::pair<const char*, DocumentKind> cases[] = {
        {"pdf", DocumentKind::pdf},          {"docx", DocumentKind::wordDocument},
        {"xlsx", DocumentKind::spreadsheet}, {"3gp", DocumentKind::video},
        {"mkv", DocumentKind::video},        {"PDF", DocumentKind::unsupported},
        {".pdf", DocumentKind::unsupported}, {"doc", DocumentKind::unsupported},
        {"pptx", DocumentKind::unsupported}, {"", DocumentKind::unsupported},
    };
    for (const auto& [extension, kind] : cases) {
        SCOPED_TRACE(extension);
        EXPECT_EQ(document_kind::fromExtension(QString::fromLatin1(extension)), kind);
    }
}

TEST(DocumentViewerTest, ParseFailuresReadAsTheirDetail) {
    // Holding the errors as exception_ptr lets unrelated types share one table. Only encrypted and
    // tooLarge have wording of their own here; the other two parse failures and a plain
    // runtime_error share the general line.
    const std::pair<std::exception_ptr, const char*> cases[] = {
        {std::make_exception_ptr(OoxmlParseException(OoxmlFailure::encrypted)),
         "This document is password protected"},
        {std::make_exception_ptr(OoxmlParseException(OoxmlFailure::tooLarge)),
         "This file is too large to preview"},
        {std::make_exception_ptr(OoxmlParseException(OoxmlFailure::notAZip)),
         "This document could not be read"},
        {std::make_exception_ptr(OoxmlParseException(OoxmlFailure::missingPart)),
         "This document could not be read"},
        {std::make_exception_ptr(std::runtime_error("boom")), "This document could not be read"},
    };
    for (const auto& [error, detail] : cases) {
        SCOPED_TRACE(detail);
        EXPECT_EQ(document_viewer::parseFailureDetail(error, nullptr), QString::fromUtf8(detail));
    }
}

namespace {

// The size is in bytes and optional.
Attachment docx(std::optional<qint64> size) {
    Attachment attachment;
    attachment.fileUrl = QStringLiteral("https://files.example/big.docx");
    attachment.fileName = QStringLiteral("big.docx");
    attachment.size = size;
    return attachment;
}

} // namespace

TEST(DocumentViewerTest, TheSizeGateRefusesAboveTwentyMebibytesWithoutAFetch) {
    auto container = std::make_unique<ProviderContainer>();
    // 20 × 1024 × 1024 is 20971520, so this size is one byte over the limit. The content is read
    // right after construction with no event loop in between, so the refusal has to be settled in
    // the constructor.
    OoxmlBody refused(*container, docx(20971521), DocumentKind::wordDocument, std::nullopt);
    auto* error = qobject_cast<DocumentPreviewErrorView*>(refused.content());
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->detail(), QStringLiteral("This file is too large to preview"));
    // Another try would meet the same size, so no retry is offered.
    EXPECT_EQ(error->retryButton(), nullptr);
    // The provider is keyed by the resolved URL. The size given to docx plays no part in the key,
    // so 0 serves as well as any. If the provider does not exist in the container, nothing has
    // asked for the file.
    const QString url = resolveFullFileUrl(docx(0).fileUrl);
    EXPECT_FALSE(container->exists(cachedFileProvider(url)));
}

TEST(DocumentViewerTest, AnUnsupportedFileShowsTheErrorWithoutRetry) {
    // Declared before the dialogs that take a reference to it, so it is destroyed after them.
    auto container = std::make_unique<ProviderContainer>();
    Attachment attachment;
    attachment.fileUrl = QStringLiteral("https://files.example/slides.pptx");
    attachment.fileName = QStringLiteral("slides.pptx");
    DocumentViewerDialog dialog(*container, attachment, {});
    auto* error = qobject_cast<DocumentPreviewErrorView*>(dialog.body());
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->title(), QStringLiteral("Could not preview this file"));
    EXPECT_EQ(error->retryButton(), nullptr);
    EXPECT_EQ(dialog.header()->nameLabel()->toolTip(), QStringLiteral("slides.pptx"));

    // With no file name the header falls back to "File" and does not show the URL's last segment,
    // "x".
    Attachment nameless;
    nameless.fileUrl = QStringLiteral("https://files.example/x");
    DocumentViewerDialog untitled(*container, nameless, {});
    EXPECT_EQ(untitled.header()->nameLabel()->toolTip(), QStringLiteral("File"));
}

TEST(DocumentViewerTest, ACacheFailureShowsItsMessageAndRetries) {
    int retries = 0;
    // The error carries two texts, its own message "x" and the one inside the exception. The view
    // must show the exception's text.
    const AsyncError error{QStringLiteral("x"),
                           std::make_exception_ptr(FileCacheLookupException(
                               QStringLiteral("Please check your internet connection.")))};
    QWidget* view = document_viewer::fetchErrorView(error, [&] { ++retries; });
    auto* preview = qobject_cast<DocumentPreviewErrorView*>(view);
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->detail(), QStringLiteral("Please check your internet connection."));
    ASSERT_NE(preview->retryButton(), nullptr);
    // No parent was passed in, so the test deletes the view itself.
    delete view;
}
