/*
 * Builds one gallery page that shows message content in many forms, from plain text with mentions
 * to formatted deltas and one-line previews. Each sample starts from a common set of options, is
 * adjusted where needed and is added to a column under its caption. All samples share one provider
 * container, which is created and signed in when the first of them is added.
 */
#include "gallery_section.h"

#include "common_widget/delta_content/delta_content.h"
#include "core/secure_store/in_memory_secure_store.h"
#include "core/secure_store/secure_store.h"
#include "features/auth/presentation/session_providers.h"
#include "framework/state/provider_container.h"

#include <QLabel>
#include <QVBoxLayout>

namespace {

// The gallery's signed-in user is Ann (id u-ann-1), so mentions of her are
// highlighted. Lives for the run.
ProviderContainer& deltaGalleryContainer() {
    // The lambda runs on the first call only. The static is a pointer that is never deleted, so
    // the container is not destroyed at exit and content widgets that were given its address
    // cannot outlive it.
    static ProviderContainer* container = [] {
        // The override has to be given at construction, before the session is first read below.
        // Whatever is then stored through this provider stays in memory and is gone after the run.
        auto* made = new ProviderContainer(
            {secureStoreProvider.overrideWithValue(std::make_shared<InMemorySecureStore>())});
        User ann;
        ann.id = QStringLiteral("u-ann-1");
        ann.name = QStringLiteral("Ann Lee");
        made->read(sessionProvider).updateUser(ann);
        return made;
    }();
    return *container;
}

// Takes the options by value and moves them on: a temporary from sample is not copied, while the
// named previews are copied once.
void addSample(QVBoxLayout* column, const QString& caption, DeltaContentOptions options) {
    auto* label = new QLabel(caption);
    label->setStyleSheet(QStringLiteral("font-weight: 600; color: gray;"));
    column->addWidget(label);
    auto* content = new DeltaContent(&deltaGalleryContainer(), std::move(options));
    // All samples get the same width, so long texts wrap or are cut at the same place whatever the
    // window size.
    content->setFixedWidth(560);
    column->addWidget(content);
    column->addSpacing(6);
}

DeltaContentOptions sample(const QString& content) {
    DeltaContentOptions options;
    options.content = content;
    // Both ids are present but have no profile value. The Myanmar sample mentions u-mm-3, which is
    // not in this map, so it also covers an id without an entry.
    options.mentionProfiles = MentionProfiles{{"u-ann-1", std::nullopt}, {"u-bo-2", std::nullopt}};
    options.chipVerticalPadding = 2.0;
    return options;
}

QWidget* deltaContentPage() {
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    column->setSpacing(4);
    addSample(column, QStringLiteral("Mentions (you are Ann) and a keyword"),
              sample(QStringLiteral("Thanks @[Ann Lee](u-ann-1) and @[Bo Tun](u-bo-2)! See "
                                    "#[Leave policy](k1) before Friday.")));
    addSample(column, QStringLiteral("Myanmar text with a mention"),
              sample(QStringLiteral("မင်္ဂလာပါ @[မောင်မောင်](u-mm-3)၊ အစည်းအဝေး "
                                    "မနက်ဖြန် ၁၀ နာရီ ဖြစ်ပါတယ်။")));
    addSample(column, QStringLiteral("Detected links: web, e-mail, phone"),
              sample(QStringLiteral("Notes at https://docs.example/q3 — mail ann@corp.example "
                                    "or call +95 9 123 456 789.")));
    // The pieces join into a single JSON array. In a raw string, \n stays a backslash and an n,
    // which JSON reads as a line break; a real line break inside a JSON string would be invalid.
    addSample(
        column, QStringLiteral("Inline delta: bold, italic, code, colour, highlight, link"),
        sample(QStringLiteral(
            R"j([{"insert":"Budget "},{"insert":"approved","attributes":{"bold":true}},)j"
            R"j({"insert":", "},{"insert":"pending","attributes":{"italic":true,"underline":true}},)j"
            R"j({"insert":" for "},{"insert":"v2.1","attributes":{"code":true}},{"insert":"; "},)j"
            R"j({"insert":"urgent","attributes":{"color":"#FFB00020","bold":true}},{"insert":" "},)j"
            R"j({"insert":"marked","attributes":{"background":"#FFFFF59D"}},{"insert":" — "},)j"
            R"j({"insert":"the sheet","attributes":{"link":"https://sheets.example/b"}},)j"
            R"j({"insert":" @[Bo Tun](u-bo-2)\n"}])j")));
    // In a delta, the attributes on a line break format the whole line before it. Here "Release
    // steps" becomes a heading of level 3, the next two lines an ordered list, and the last two a
    // code block.
    addSample(
        column, QStringLiteral("Delta with a heading, a list and a code block"),
        sample(QStringLiteral(
            R"j([{"insert":"Release steps"},{"insert":"\n","attributes":{"header":3}},)j"
            R"j({"insert":"Tag the build"},{"insert":"\n","attributes":{"list":"ordered"}},)j"
            R"j({"insert":"Tell @[Ann Lee](u-ann-1)"},{"insert":"\n","attributes":{"list":"ordered"}},)j"
            R"j({"insert":"git tag v2.1"},{"insert":"\n","attributes":{"code-block":true}},)j"
            R"j({"insert":"git push --tags"},{"insert":"\n","attributes":{"code-block":true}}])j")));
    DeltaContentOptions preview = sample(
        QStringLiteral("The quarterly numbers are in: revenue is up, costs are flat and the "
                       "team would like to meet on Friday to go through the details together."));
    // The text is far longer than one line at this width, so together with the prefix it shows how
    // the preview is shortened.
    preview.prefix = QStringLiteral("Ann: ");
    preview.maxLines = 1;
    addSample(column, QStringLiteral("Preview line (one line, prefix, ellipsis)"), preview);
    DeltaContentOptions mentionPreview =
        sample(QStringLiteral("Ask @[Bo Tun](u-bo-2) about #[Leave policy](k1) today"));
    // This text is short, so the line shows how the mention and the keyword look in a preview
    // without a cut.
    mentionPreview.maxLines = 1;
    addSample(column, QStringLiteral("Preview with mentions as names"), mentionPreview);
    column->addStretch();
    return page;
}

} // namespace

QList<GallerySection> deltaContentGallerySections() {
    return {
        {QStringLiteral("delta_content"), QStringLiteral("Message content"), deltaContentPage},
    };
}
