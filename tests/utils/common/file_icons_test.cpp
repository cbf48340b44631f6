/*
 * Checks how file names turn into icon paths and extensions. The first test pins the mapping, the
 * second follows icon paths through the asset resolver and loads the files as SVG, and the last
 * covers the order in which an attachment's extension is looked up.
 */
#include "../text/qstring_print.h"
#include "shared/assets/asset_resolver.h"
#include "utils/common/file_extension_icon_util.h"
#include "utils/common/util_attachment_extension.h"

#include <QSvgRenderer>

#include <gtest/gtest.h>

TEST(FileExtensionIconUtil, MapsExtensionsToTypeIcons) {
    struct Case {
        QString file;
        QString icon;
    };
    // What counts is the text after the last dot of the last path segment, in any letter case:
    // archive.tar.zip is a zip, while folder.v2/README has no extension. A name with only a
    // leading or a trailing dot gets the default icon, as do empty and null names.
    const Case cases[] = {
        {"Report.DOCX", "assets/svgs/doc_extension_icon.svg"},
        {"notes.doc", "assets/svgs/doc_extension_icon.svg"},
        {"/tmp/a.b/photo.JPEG", "assets/svgs/jpg_extension_icon.svg"},
        {"index.htm", "assets/svgs/html_extension_icon.svg"},
        {"deck.pptx", "assets/svgs/ppt_extension_icon.svg"},
        {"sheet.xlsx", "assets/svgs/xls_extension_icon.svg"},
        {"clip.mp4", "assets/svgs/mp4_extension_icon.svg"},
        {"archive.tar.zip", "assets/svgs/zip_extension_icon.svg"},
        {"archive.rar", "assets/svgs/default_extension_icon.svg"},
        {".bashrc", "assets/svgs/default_extension_icon.svg"},
        {"folder.v2/README", "assets/svgs/default_extension_icon.svg"},
        {"trailing.", "assets/svgs/default_extension_icon.svg"},
        {"", "assets/svgs/default_extension_icon.svg"},
        {QString(), "assets/svgs/default_extension_icon.svg"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FileExtensionIconUtil::iconFor(c.file), c.icon) << c.file.toStdString();
    }
}

TEST(FileExtensionIconUtil, EveryIconIsAShippedDrawableAsset) {
    // A type newly added to the mapping needs an entry here as well, or its icon file goes
    // unchecked.
    const char* extensions[] = {
        "aac",  "ai",  "avi",  "bmp", "cdr",  "css",  "csv",  "dll",    "dwg", "eps",  "exe",
        "flv",  "gif", "iso",  "jar", "js",   "json", "mov",  "mp4",    "mps", "pdf",  "php",
        "psd",  "sql", "svg",  "ttf", "txt",  "wmv",  "xml",  "zip",    "doc", "docx", "htm",
        "html", "jpg", "jpeg", "ppt", "pptx", "xls",  "xlsx", "unknown"};
    for (const char* extension : extensions) {
        const QString icon = FileExtensionIconUtil::iconFor(QStringLiteral("f.") + extension);
        const QString file = AssetResolver::resolve(icon);
        // Without a resolved file there is nothing to render, so the test ends here and names the
        // icon.
        ASSERT_FALSE(file.isEmpty()) << icon.toStdString();
        QSvgRenderer renderer(file);
        EXPECT_TRUE(renderer.isValid()) << icon.toStdString();
    }
}

TEST(UtilAttachmentExtension, NameThenAddressThenFallback) {
    EXPECT_EQ(UtilAttachmentExtension::resolve("Scan.PDF", "https://x/a.png"), "pdf");
    // Query and fragment are cut off before the extension is read, and the result is in lower
    // case.
    EXPECT_EQ(UtilAttachmentExtension::resolve(QString(), "https://x/files/photo.JPG?sig=1#p"),
              "jpg");
    EXPECT_EQ(UtilAttachmentExtension::resolve("", "https://x/files/photo", "jpg"), "jpg");
    // The dot in the host name must not make "example" an extension.
    EXPECT_EQ(UtilAttachmentExtension::resolve("", "https://x.example/", ""), "");
    // The address does not parse, so its .png ending is ignored and the fallback is used.
    EXPECT_EQ(UtilAttachmentExtension::resolve("noext", "http://[bad/a.png", "bin"), "bin");
}
