// What each composer accepts: extension lists, limits and the hosts' policies.
#include "features/ai_api/domain/entities/ai_provider.h"
#include "features/conversation/presentation/offered/input_attachment_policy.h"

#include <QSet>

#include <gtest/gtest.h>

namespace {

// Checks the attachment policy as a plain value, without a composer: which extensions it accepts,
// how its limits are read, and which policy each host builds. The tests are mostly tables of a
// policy and its expected answers, with the case name added to each failure. This list is both an
// expected result and the source for the lists without images, and its order matters, because
// lists are compared entry by entry.
const QStringList kPolicyTestImages{"jpg", "jpeg", "png", "gif", "webp", "bmp"};

// Sets all four fields that the cases vary, so the results do not hang on what the preset brings
// along. For the limits, nullopt means the provider states none, while 0 means it takes nothing.
AiProvider policyTestProvider(bool vision, std::optional<qint64> maxFiles,
                              std::optional<qint64> maxSize,
                              std::optional<QStringList> extensions) {
    AiProvider provider = AiProvider::fromKey("openai");
    provider.supportsVision = vision;
    provider.maxFiles = maxFiles;
    provider.maxFileSize = maxSize;
    provider.allowedExtensions = std::move(extensions);
    return provider;
}

} // namespace

TEST(InputAttachmentPolicyTest, DefaultListHasItsSeventyFiveEntriesInOrder) {
    const QStringList& list = InputAttachmentPolicy::defaultExtensions();
    EXPECT_EQ(list.size(), 75);
    EXPECT_EQ(list.first(), "pdf");
    EXPECT_EQ(list.last(), "wsf");
    // A set drops duplicates, so an equal size proves that no entry occurs twice.
    EXPECT_EQ(QSet<QString>(list.begin(), list.end()).size(), 75);
    // Pictures that are not image uploads stay ordinary files.
    for (const char* extension : {"svg", "heic", "tiff", "ico", "raw", "psd"}) {
        EXPECT_TRUE(list.contains(extension)) << extension;
        // An extension can be in the default list and still not count as an image, so these six go
        // the way of documents.
        EXPECT_FALSE(InputAttachmentPolicy::isImageExtension(extension)) << extension;
    }
    // This check ignores case, unlike a lookup in the extension lists.
    EXPECT_TRUE(InputAttachmentPolicy::isImageExtension("PNG"));
}

TEST(InputAttachmentPolicyTest, ExtensionsAndLimitsByPolicy) {
    // Derived from the default list, so the expected value follows when that list changes.
    const QStringList defaultsWithoutImages = [] {
        QStringList list = InputAttachmentPolicy::defaultExtensions();
        for (const QString& image : kPolicyTestImages) {
            list.removeAll(image);
        }
        return list;
    }();
    struct Case {
        const char* name;
        InputAttachmentPolicy policy;
        QStringList documents;
        // No value means that no filter applies; an empty list means that nothing is accepted. The
        // two must not be confused.
        std::optional<QStringList> combined;
        int maxFiles;
        QString sizeLabel;
        bool exceedsAtTenMegabytes;
    };
    // Fields left out keep their defaults, which allow images and files. An own list {png, pdf}
    // gains the image extensions it lacks at its end, and png is not repeated: png, pdf, jpg,
    // jpeg, gif, webp, bmp. Limits of zero or below count as unset, giving 10 files and an empty
    // size label. The set limit is 5 * 1024 * 1024 = 5242880 bytes, shown as 5.0 MB.
    const Case cases[] = {
        {"chat defaults", InputAttachmentPolicy::conversationChat(),
         InputAttachmentPolicy::defaultExtensions(), std::nullopt, 10, "", false},
        {"own list without images drops png",
         {.allowImages = false, .extensions = QStringList{"pdf", "png", "txt"}},
         {"pdf", "txt"},
         QStringList{"pdf", "txt"},
         10,
         "",
         false},
        {"own list with images appends the six once",
         {.extensions = QStringList{"png", "pdf"}},
         {"png", "pdf"},
         QStringList{"png", "pdf", "jpg", "jpeg", "gif", "webp", "bmp"},
         10,
         "",
         false},
        {"zero limits",
         {.maxFiles = 0, .maxFileSizeBytes = 0},
         InputAttachmentPolicy::defaultExtensions(),
         std::nullopt,
         10,
         "",
         false},
        {"negative limits",
         {.maxFiles = -4, .maxFileSizeBytes = -1},
         InputAttachmentPolicy::defaultExtensions(),
         std::nullopt,
         10,
         "",
         false},
        {"set limits",
         {.maxFiles = 3, .maxFileSizeBytes = 5 * 1024 * 1024},
         InputAttachmentPolicy::defaultExtensions(),
         std::nullopt,
         3,
         "5.0 MB",
         true},
        {"a limit equal to the size is not exceeded",
         {.maxFileSizeBytes = 10 * 1024 * 1024},
         InputAttachmentPolicy::defaultExtensions(),
         std::nullopt,
         10,
         "10.0 MB",
         false},
        {"images only",
         {.allowFiles = false},
         InputAttachmentPolicy::defaultExtensions(),
         kPolicyTestImages,
         10,
         "",
         false},
        {"files only",
         {.allowImages = false},
         defaultsWithoutImages,
         defaultsWithoutImages,
         10,
         "",
         false},
        {"nothing", InputAttachmentPolicy::nothingAllowed(), defaultsWithoutImages, QStringList{},
         10, "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Depends on the images flag and the own list, not on whether files are allowed: the
        // "images only" and "nothing" cases still give a full document list. Only the combined
        // list says what may be attached.
        EXPECT_EQ(c.policy.documentExtensions(), c.documents);
        EXPECT_EQ(c.policy.combinedExtensions(), c.combined);
        // value_or() replaces only a missing list. An empty one stays empty, so a policy that
        // allows nothing does not fall back to the defaults.
        EXPECT_EQ(c.policy.acceptedExtensions(),
                  c.combined.value_or(InputAttachmentPolicy::defaultExtensions()));
        EXPECT_EQ(c.policy.effectiveMaxFiles(), c.maxFiles);
        EXPECT_EQ(c.policy.maxFileSizeLabel(), c.sizeLabel);
        // The size tested is 10485760 bytes: over the 5 MB limit, but not over a limit of exactly
        // 10 MB.
        EXPECT_EQ(c.policy.exceedsMaxSize(10 * 1024 * 1024), c.exceedsAtTenMegabytes);
    }
    // Lookups are exact: callers lower-case first.
    EXPECT_FALSE(InputAttachmentPolicy{.allowImages = false}.documentExtensions().contains("PDF"));
    // With 4 allowed and 3 taken, one slot is left.
    EXPECT_EQ(InputAttachmentPolicy{.maxFiles = 4}.freeSlots(3), 1);
    // More files than allowed would give 4 − 6 = −2, which is held at 0.
    EXPECT_EQ(InputAttachmentPolicy{.maxFiles = 4}.freeSlots(6), 0);
}

TEST(InputAttachmentPolicyTest, HostPolicies) {
    // Used when there is no provider or the provider names no list of its own; far narrower than
    // the general default list.
    const QStringList aiDefaults{"pdf", "doc", "docx", "xls", "xlsx", "csv"};
    struct Case {
        const char* name;
        InputAttachmentPolicy policy;
        InputAttachmentPolicy expected;
    };
    // The assistant needs both a company and vision, and then takes images only. Personal AI needs
    // its session first; after that the provider's vision flag decides on images, and its list and
    // limits are passed on. A provider limit of 0 has to become the policy that allows nothing:
    // passed on as it is, it would count as unset and allow 10 files.
    const Case cases[] = {
        {"chat",
         InputAttachmentPolicy::conversationChat(),
         {.allowImages = true, .allowFiles = true, .allowCamera = true}},
        {"assistant with vision",
         InputAttachmentPolicy::companyAssistant(true, true),
         {.allowImages = true, .allowFiles = false, .allowCamera = false}},
        {"assistant without company", InputAttachmentPolicy::companyAssistant(false, true),
         InputAttachmentPolicy::nothingAllowed()},
        {"assistant without vision", InputAttachmentPolicy::companyAssistant(true, false),
         InputAttachmentPolicy::nothingAllowed()},
        {"personal AI before its session",
         InputAttachmentPolicy::personalAiChat(
             false, policyTestProvider(true, 5, 1000, QStringList{"pdf"})),
         InputAttachmentPolicy::nothingAllowed()},
        {"personal AI without a provider",
         InputAttachmentPolicy::personalAiChat(true, {}),
         {.allowImages = false,
          .allowFiles = true,
          .allowCamera = false,
          .extensions = aiDefaults}},
        {"personal AI with a vision provider",
         InputAttachmentPolicy::personalAiChat(
             true, policyTestProvider(true, 5, 2048, QStringList{"pdf", "md"})),
         {.allowImages = true,
          .allowFiles = true,
          .allowCamera = false,
          .extensions = QStringList{"pdf", "md"},
          .maxFiles = 5,
          .maxFileSizeBytes = 2048}},
        {"personal AI, provider without lists",
         InputAttachmentPolicy::personalAiChat(
             true, policyTestProvider(false, std::nullopt, std::nullopt, std::nullopt)),
         {.allowImages = false,
          .allowFiles = true,
          .allowCamera = false,
          .extensions = aiDefaults}},
        {"provider taking no files",
         InputAttachmentPolicy::personalAiChat(true,
                                               policyTestProvider(true, 0, 2048, std::nullopt)),
         InputAttachmentPolicy::nothingAllowed()},
        {"provider taking no bytes",
         InputAttachmentPolicy::personalAiChat(true, policyTestProvider(true, 3, 0, std::nullopt)),
         InputAttachmentPolicy::nothingAllowed()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Compares whole policies, so a camera flag or limit that differs fails the case as well.
        EXPECT_EQ(c.policy, c.expected);
    }
    // What a drop accepts under each.
    EXPECT_EQ(InputAttachmentPolicy::companyAssistant(true, true).combinedExtensions(),
              kPolicyTestImages);
    // The provider's own list comes first, then the image extensions not yet in it, so png keeps
    // its second place.
    EXPECT_EQ(InputAttachmentPolicy::personalAiChat(
                  true, policyTestProvider(true, 5, 2048, QStringList{"pdf", "png"}))
                  .combinedExtensions(),
              (QStringList{"pdf", "png", "jpg", "jpeg", "gif", "webp", "bmp"}));
    // Without vision the same list loses png, although the provider names it, and only pdf is
    // left.
    EXPECT_EQ(InputAttachmentPolicy::personalAiChat(
                  true, policyTestProvider(false, 5, 2048, QStringList{"pdf", "png"}))
                  .combinedExtensions(),
              QStringList{"pdf"});
}
