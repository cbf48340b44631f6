/*
 * Tests the image gallery of a conversation, which pages through the message search until it finds
 * the image the user tapped. A fake search route answers from a table of pages that each test
 * fills, and the tests compare the gallery's state, the pages asked for and the log lines. They
 * cover ordering, removal of duplicates, the fallback when the tapped image is not found, and
 * paging. The last tests hold answers back to see how overlapping calls, a closed gallery and a
 * rebuilt one behave.
 */
#include "chat_state_fixture.h"

#include "features/conversation/presentation/providers/conversation_media_gallery_notifier.h"

#include <QUrlQuery>

#include <map>

namespace {

// The gallery is looked up by this slug, and the search request is expected to carry the same
// text.
const QString kGallerySlug = QStringLiteral("gallery-chat");

// An empty id or address is still written to the JSON, which the tests of images without an id
// rely on. An empty name leaves its key out.
QJsonObject image(const QString& id, const QString& url, const QString& name = {},
                  const QJsonValue& size = {}) {
    QJsonObject json{{"id", id}, {"data_type", "image"}, {"file_url", url}};
    if (!name.isEmpty()) {
        json.insert("file_name", name);
    }
    if (!size.isUndefined()) {
        json.insert("size", size);
    }
    return json;
}

// A higher minute means a newer message, so this number, and not the place in the page, decides
// where the images are expected.
QJsonObject imageRow(const QString& id, int minute, const QJsonArray& attachments,
                     bool deleted = false) {
    QJsonObject row = chatRow(id, minute);
    row.insert("message_type", "image");
    row.insert("attachments", attachments);
    row.insert("is_deleted", deleted);
    return row;
}

// The gallery's hasMore follows from page and lastPage: page 2 of 3 has more, page 3 of 3 has not.
// The total counts just the rows of this page, so it says nothing about the whole history.
QJsonObject searchPage(const QJsonArray& rows, int page, int lastPage) {
    return QJsonObject{{"data", rows},
                       {"meta", QJsonObject{{"current_page", page},
                                            {"last_page", lastPage},
                                            {"per_page", 30},
                                            {"total", rows.size()}}}};
}

Attachment tappedImage(const QString& id, const QString& url) {
    Attachment a;
    a.id = id;
    a.type = AttachmentType::image;
    a.fileUrl = url;
    return a;
}

// Images without an id are listed by the last part of their address, so that one list of texts can
// describe both kinds. An image with neither shows up as an empty text.
QStringList imageIds(const QList<Attachment>& images) {
    QStringList ids;
    for (const Attachment& a : images) {
        ids.append(a.id.isEmpty() ? attachmentUrlBasename(a.fileUrl) : a.id);
    }
    return ids;
}

class MediaGalleryTest : public ChatStateTest {
protected:
    void SetUp() override {
        ChatStateTest::SetUp();
        // The table is read when a request arrives, so pages can be set or changed after this
        // point. A page that is in neither the table nor defaultPage_ comes back empty and as the
        // last one, which ends the paging.
        h.backend.on("GET", "/message/search", [this](const FakeHttpRequest& r) {
            const int page = r.query.queryItemValue(QStringLiteral("page")).toInt();
            const auto found = pages_.find(page);
            if (found == pages_.end()) {
                return defaultPage_ ? FakeHttpReply::json(200, defaultPage_(page))
                                    : FakeHttpReply::json(200, searchPage({}, page, page));
            }
            return FakeHttpReply::json(found->second.first, found->second.second);
        });
    }
    // The subscription was made on the base's container, so it is dropped before the base
    // teardown.
    void TearDown() override {
        watch_.reset();
        ChatStateTest::TearDown();
    }

    // A second call for the same page replaces the earlier answer, whether that was a page or a
    // failure.
    void servePage(int page, const QJsonArray& rows, int lastPage) {
        pages_[page] = {200, searchPage(rows, page, lastPage)};
    }
    void failPage(int page, const QString& message) {
        pages_[page] = {500, QJsonObject{{"message", message}}};
    }

    // The listener does nothing; it is there to keep the gallery alive between calls. Once watch_
    // is reset and the gallery is gone, the next call builds a new one.
    ConversationMediaGalleryNotifier& gallery() {
        if (!watch_) {
            watch_.emplace(
                container->listen(conversationMediaGalleryProvider(kGallerySlug), [] {}));
        }
        return container->read(conversationMediaGalleryProvider(kGallerySlug));
    }
    // Reading the state also subscribes and builds a gallery if there is none, so it cannot be
    // used to check that one has gone.
    const MediaGalleryState& state() { return gallery().state(); }

    QList<int> pagesAsked() const {
        QList<int> pages;
        for (const FakeHttpRequest& r : h.backend.requestsTo(QStringLiteral("/message/search"))) {
            pages.append(r.query.queryItemValue(QStringLiteral("page")).toInt());
        }
        return pages;
    }

    // Page number to HTTP status and body.
    std::map<int, std::pair<int, QJsonObject>> pages_;
    // Makes up pages that are missing from pages_, for histories too long to write out.
    std::function<QJsonObject(int)> defaultPage_;
    std::optional<ProviderSubscription> watch_;
};

TEST_F(MediaGalleryTest, ImagesComeNewestFirstAcrossPagesAndTheTappedOneIsAnchored) {
    // Page rows arrive out of order; a deleted message, a purged image and a file never show.
    QJsonObject purged = image("gone", "https://cdn.test/gone.png");
    purged.insert("is_purged", true);
    QJsonObject file = image("doc", "https://cdn.test/doc.pdf");
    file.insert("data_type", "file");
    servePage(1,
              {imageRow("m8", 8, {image("a8", "https://cdn.test/a8.png")}),
               imageRow("m9", 9, {image("a9", "https://cdn.test/a9.png"), purged, file}),
               imageRow("m7", 7, {image("a7", "https://cdn.test/a7.png")}, true)},
              3);
    // a5 and a5b sit in one message and have the same time, so they are expected in the order of
    // the attachment list.
    servePage(2,
              {imageRow("m5", 5,
                        {image("a5", "https://cdn.test/a5.png"),
                         image("a5b", "https://cdn.test/a5b.png")}),
               // The page repeats an image already loaded.
               imageRow("m8", 8, {image("a8", "https://cdn.test/a8.png")})},
              3);
    servePage(3, {imageRow("m1", 1, {image("a1", "https://cdn.test/a1.png")})}, 3);

    // The tapped image is on page 2, so the search stops there and page 3 stays unasked until
    // loadMore.
    finish(gallery().open(tappedImage("a5b", "https://cdn.test/a5b.png")));

    // Page 1 delivers m8 before m9 but the images are sorted by time: a9, a8, then a5 and a5b from
    // page 2. The repeated a8 is dropped, which puts the tapped a5b at index 3.
    EXPECT_EQ(imageIds(state().images), (QStringList{"a9", "a8", "a5", "a5b"}));
    EXPECT_EQ(state().anchorIndex, 3);
    EXPECT_TRUE(state().anchorResolved);
    EXPECT_FALSE(state().isLoadingInitial);
    EXPECT_TRUE(state().hasMore);
    EXPECT_EQ(state().error, std::nullopt);
    EXPECT_EQ(pagesAsked(), (QList<int>{1, 2}));
    // "+N" counts the page's images, the total the distinct ones.
    EXPECT_EQ(h.logLines("MediaGallery: Media gallery page 2:"),
              QStringList{"MediaGallery: Media gallery page 2: +3 images (total 4, hasMore=true)"});
    EXPECT_EQ(h.logLines("MediaGallery: Anchor resolve:"),
              QStringList{"MediaGallery: Anchor resolve: tapped(id=\"a5b\", "
                          "url=\"https://cdn.test/a5b.png\") -> index 3 of 4"});

    const QUrlQuery asked = h.backend.requestsTo(QStringLiteral("/message/search")).first().query;
    EXPECT_EQ(asked.queryItemValue("slug"), kGallerySlug);
    EXPECT_EQ(asked.queryItemValue("per_page"), "30");
    QStringList types;
    // The key's brackets may be percent-encoded in the address, so the items are decoded before
    // they are compared with "type[]".
    for (const auto& [key, value] : asked.queryItems(QUrl::FullyDecoded)) {
        if (key == QStringLiteral("type[]")) {
            types.append(value);
        }
    }
    EXPECT_EQ(types, QStringList{"image"}) << asked.toString().toStdString();

    // Older images go to the end of the list, so the anchor index stays valid without being worked
    // out again.
    finish(gallery().loadMore());
    EXPECT_EQ(imageIds(state().images), (QStringList{"a9", "a8", "a5", "a5b", "a1"}));
    EXPECT_FALSE(state().hasMore);
    EXPECT_EQ(state().anchorIndex, 3);
    // Nothing older: loadMore asks for nothing, and open runs once per notifier.
    finish(gallery().loadMore());
    finish(gallery().open(tappedImage("a1", "https://cdn.test/a1.png")));
    EXPECT_EQ(pagesAsked(), (QList<int>{1, 2, 3}));
    EXPECT_EQ(state().anchorIndex, 3);
}

// With no page loaded, the viewer can still show the image the user tapped. hasMore turns false,
// so the loadMore at the end sends no request, and the error stays for the screen to show.
TEST_F(MediaGalleryTest, AFailingFirstPageLeavesTheTappedImageAloneWithoutMore) {
    failPage(1, QStringLiteral("Server is down"));
    const Attachment tapped = tappedImage("t1", "https://cdn.test/t1.png");

    finish(gallery().open(tapped));

    EXPECT_EQ(state().images, QList<Attachment>{tapped});
    EXPECT_EQ(state().anchorIndex, 0);
    EXPECT_TRUE(state().anchorResolved);
    EXPECT_FALSE(state().hasMore);
    EXPECT_FALSE(state().isLoadingInitial);
    ASSERT_TRUE(state().error.has_value());
    EXPECT_FALSE(state().error->isEmpty());
    finish(gallery().loadMore());
    EXPECT_EQ(pagesAsked(), QList<int>{1});
}

// The search for the tapped image gives up after twenty pages, or earlier when a page fails. The
// images found so far are kept and the tapped one is put in front of them, whatever its real age.
TEST_F(MediaGalleryTest, ATappedImageMissingFromTheSearchIsPutFirst) {
    struct Case {
        const char* name;
        int failingPage; // 0: none
        QList<int> pagesAsked;
        // Images found before the search ended, at one for each page that was answered; the tapped
        // image is not counted.
        int loaded;
    };
    QList<int> twenty;
    for (int p = 1; p <= 20; ++p) {
        twenty.append(p);
    }
    const Case cases[] = {
        {"absent from twenty pages of a longer history", 0, twenty, 20},
        // A failure while searching ends the search; its error is not kept.
        {"a later page fails", 3, {1, 2, 3}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        h.backend.clearRequests();
        // open works once per gallery, so each case needs a new one. Dropping the listener, moving
        // the clock and running the events lets the old gallery go before gallery() is called
        // again.
        watch_.reset();
        h.advance(1);
        drainEvents();
        pages_.clear();
        // Each page holds one image, and later pages are older: page 1 is at minute 999, page 20
        // at minute 980. The last page is given as 100, so it is the limit on the search that
        // stops it at 20 and not the end of the history.
        defaultPage_ = [](int page) {
            return searchPage(
                {imageRow(QStringLiteral("m%1").arg(page), 1000 - page,
                          {image(QStringLiteral("a%1").arg(page),
                                 QStringLiteral("https://cdn.test/a%1.png").arg(page))})},
                page, 100);
        };
        if (c.failingPage) {
            failPage(c.failingPage, QStringLiteral("Timed out"));
        }
        // A percent sign in the address is logged as it is.
        const Attachment tapped = tappedImage("lost", "https://cdn.test/lost%3A1.png");

        finish(gallery().open(tapped));

        EXPECT_EQ(pagesAsked(), c.pagesAsked);
        // 20 + 1 = 21 images in the first case, 2 + 1 = 3 in the second.
        ASSERT_EQ(state().images.size(), c.loaded + 1);
        EXPECT_EQ(state().images.first(), tapped);
        EXPECT_EQ(state().images.at(1).id, "a1");
        EXPECT_EQ(state().anchorIndex, 0);
        EXPECT_TRUE(state().anchorResolved);
        // Unlike a failing first page, a failure on page 3 leaves no error, since there are
        // already images to show.
        EXPECT_EQ(state().error, std::nullopt);
        // The index is logged as the search left it, -1 of 20 or of 2, before the tapped image is
        // put in front. In the expected text, arg() fills the lowest marker, %1, and leaves the
        // "%3" of the address alone.
        EXPECT_EQ(h.logLines("MediaGallery: Anchor resolve:"),
                  QStringList{QStringLiteral("MediaGallery: Anchor resolve: tapped(id=\"lost\", "
                                             "url=\"https://cdn.test/lost%3A1.png\") -> index -1 "
                                             "of %1")
                                  .arg(c.loaded)});
        EXPECT_EQ(h.countLog("MediaGallery: Tapped image not found in media endpoint; anchoring "
                             "on it directly"),
                  1);
        h.log.lines.clear();
    }
}

TEST_F(MediaGalleryTest, AttachmentsWithoutIdAreOneImageByTheirAddressName) {
    struct Case {
        const char* name;
        QJsonArray attachments;
        QStringList expected; // ids, or address basenames where the id is empty
    };
    // Equal ids or equal address names make two images one, and the query is not part of the name:
    // "p.png?x=1" and "p.png" match. Without id and address, name and size must both agree. Of the
    // four images in the last case, a.png with size 10 comes twice, so three remain.
    const Case cases[] = {
        {"same file name at two hosts",
         {image("", "https://a.test/up/p.png?x=1"), image("", "https://b.test/other/p.png")},
         {"p.png"}},
        {"same id at two addresses",
         {image("i1", "https://a.test/x.png"), image("i1", "https://a.test/y.png")},
         {"i1"}},
        {"no address: told apart by name or size",
         {image("", "", "a.png", 10), image("", "", "a.png", 11), image("", "", "b.png", 10),
          image("", "", "a.png", 10)},
         {"", "", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        watch_.reset();
        h.advance(1);
        drainEvents();
        servePage(1, {imageRow("m1", 1, c.attachments)}, 1);
        // The tapped image matches none of the cases, so it is put first in the list; it has to
        // come off again before the comparison.
        finish(gallery().open(tappedImage("other", "https://a.test/other.png")));
        QStringList shown = imageIds(state().images);
        shown.removeFirst(); // the tapped image, not in the search
        EXPECT_EQ(shown, c.expected);
    }

    struct Identity {
        QString aId, aUrl, bId, bUrl;
        bool same;
    };
    // Either match is enough: different ids with the same address name are still the same image.
    // Two images with nothing to compare are not the same. An address that ends at the host is its
    // own name, so two bare hosts differ.
    const Identity identities[] = {
        {"1", "https://x.test/a.png", "1", "https://x.test/b.png", true},
        {"1", "https://x.test/a.png", "2", "https://y.test/a.png", true},
        {"1", "https://x.test/a.png", "2", "https://x.test/b.png", false},
        {"", "", "", "", false},
        {"", "not a url", "", "not a url", true},
        {"", "https://x.test/", "", "https://y.test/", false},
    };
    for (const Identity& i : identities) {
        EXPECT_EQ(isSameAttachment(tappedImage(i.aId, i.aUrl), tappedImage(i.bId, i.bUrl)), i.same)
            << i.aUrl.toStdString() << " / " << i.bUrl.toStdString();
    }
    // The name is the last path segment without the query, and relative paths work too. With no
    // path beyond the root, the whole address is returned.
    EXPECT_EQ(attachmentUrlBasename(""), "");
    EXPECT_EQ(attachmentUrlBasename("https://x.test/dir/pic.jpg?v=2"), "pic.jpg");
    EXPECT_EQ(attachmentUrlBasename("storage/chat/pic.jpg"), "pic.jpg");
    EXPECT_EQ(attachmentUrlBasename("https://x.test"), "https://x.test");
    EXPECT_EQ(attachmentUrlBasename("https://x.test/"), "https://x.test/");
    // A trailing slash leaves an empty last segment, which names nothing.
    EXPECT_EQ(attachmentUrlBasename("https://x.test/dir/"), "");
}

// loadMore can be called again before the previous page has arrived, for example while the user
// keeps swiping. The second call must end without a request, or the same page would be loaded
// twice.
TEST_F(MediaGalleryTest, LoadMoreWaitsForTheRunningLoad) {
    servePage(1, {imageRow("m9", 9, {image("a9", "https://cdn.test/a9.png")})}, 3);
    finish(gallery().open(tappedImage("a9", "https://cdn.test/a9.png")));
    // The hold starts after open has finished, so page 1 came from the table and the first held
    // request is the one for page 2.
    hold("GET", "/message/search");

    QCoro::Task<void> first = gallery().loadMore();
    ASSERT_TRUE(until([&] { return heldCount() == 1; }));
    EXPECT_TRUE(state().isLoadingMore);
    finish(gallery().loadMore());
    // Running the pending events gives a wrongly sent request the chance to show up before the
    // count is checked.
    drainEvents();
    EXPECT_EQ(heldCount(), 1);

    release(0, 200,
            searchPage({imageRow("m4", 4, {image("a4", "https://cdn.test/a4.png")})}, 2, 3));
    finish(std::move(first));
    EXPECT_FALSE(state().isLoadingMore);
    EXPECT_EQ(imageIds(state().images), (QStringList{"a9", "a4"}));
    EXPECT_EQ(pagesAsked(), (QList<int>{1, 2}));

    // A failing page keeps what was loaded and says why; the next call tries it again.
    QCoro::Task<void> failing = gallery().loadMore();
    // The request that was already answered still counts, so this one is number 2 and has index 1.
    ASSERT_TRUE(until([&] { return heldCount() == 2; }));
    release(1, 500, QJsonObject{{"message", "Server is down"}});
    finish(std::move(failing));
    EXPECT_TRUE(state().error.has_value());
    // hasMore stays true because page 3 was not loaded, and the two images from before remain.
    EXPECT_TRUE(state().hasMore);
    EXPECT_EQ(state().images.size(), 2);
    EXPECT_EQ(pagesAsked(), (QList<int>{1, 2, 3}));
}

// open and loadMore keep each other from running at the same time: while the first page is on its
// way, a loadMore ends without sending anything.
TEST_F(MediaGalleryTest, LoadMoreIsRefusedWhileOpenRuns) {
    hold("GET", "/message/search");
    QCoro::Task<void> opening = gallery().open(tappedImage("a9", "https://cdn.test/a9.png"));
    ASSERT_TRUE(until([&] { return heldCount() == 1; }));
    EXPECT_TRUE(state().isLoadingInitial);
    finish(gallery().loadMore());
    drainEvents();
    EXPECT_EQ(heldCount(), 1);
    // Page 1 of 1 holds the tapped image, so the held open ends after this one answer.
    release(0, 200,
            searchPage({imageRow("m9", 9, {image("a9", "https://cdn.test/a9.png")})}, 1, 1));
    finish(std::move(opening));
    EXPECT_EQ(state().anchorIndex, 0);
    EXPECT_FALSE(state().isLoadingMore);
}

TEST_F(MediaGalleryTest, AGalleryClosedMidLoadDropsTheAnswerAndANewOneStartsOver) {
    hold("GET", "/message/search");
    QCoro::Task<void> opening = gallery().open(tappedImage("a9", "https://cdn.test/a9.png"));
    ASSERT_TRUE(until([&] { return heldCount() == 1; }));

    // The last listener leaves while the request is open. The gallery goes after the clock has
    // moved and the events have run, and exists confirms it without building a new one, as state()
    // would.
    watch_.reset();
    h.advance(1);
    drainEvents();
    ASSERT_FALSE(container->exists(conversationMediaGalleryProvider(kGallerySlug)));
    release(0, 200,
            searchPage({imageRow("m9", 9, {image("a9", "https://cdn.test/a9.png")})}, 1, 2));
    // The old call must still run to its end after its gallery has gone. The missing log line
    // shows that it did not process the page.
    finish(std::move(opening));
    EXPECT_TRUE(h.logLines("MediaGallery: Media gallery page").isEmpty());

    // The next viewer gets a fresh gallery that searches from page 1 again.
    EXPECT_EQ(state(), MediaGalleryState{});
    QCoro::Task<void> reopening = gallery().open(tappedImage("a9", "https://cdn.test/a9.png"));
    ASSERT_TRUE(until([&] { return heldCount() == 2; }));
    release(1, 200,
            searchPage({imageRow("m9", 9, {image("a9", "https://cdn.test/a9.png")})}, 1, 1));
    finish(std::move(reopening));
    EXPECT_EQ(pagesAsked(), (QList<int>{1, 1}));
    EXPECT_EQ(state().anchorIndex, 0);
    EXPECT_EQ(state().images.size(), 1);
}

// Here the listener stays and the provider is rebuilt under it, so a live gallery exists when the
// old answer arrives. It must not pick up the images its predecessor asked for.
TEST_F(MediaGalleryTest, ARebuiltGalleryIgnoresThePageItsPredecessorAskedFor) {
    hold("GET", "/message/search");
    QCoro::Task<void> opening = gallery().open(tappedImage("a9", "https://cdn.test/a9.png"));
    ASSERT_TRUE(until([&] { return heldCount() == 1; }));

    container->invalidate(conversationMediaGalleryProvider(kGallerySlug));
    EXPECT_EQ(state(), MediaGalleryState{});
    release(0, 200,
            searchPage({imageRow("m9", 9, {image("a9", "https://cdn.test/a9.png")})}, 1, 2));
    finish(std::move(opening));
    // The old answer carried an image and announced a second page. The state is still the default
    // one, so neither reached the new gallery.
    EXPECT_EQ(state(), MediaGalleryState{});

    QCoro::Task<void> reopening = gallery().open(tappedImage("a9", "https://cdn.test/a9.png"));
    ASSERT_TRUE(until([&] { return heldCount() == 2; }));
    release(1, 200,
            searchPage({imageRow("m9", 9, {image("a9", "https://cdn.test/a9.png")})}, 1, 1));
    finish(std::move(reopening));
    EXPECT_EQ(pagesAsked(), (QList<int>{1, 1}));
    EXPECT_EQ(state().anchorIndex, 0);
    // The first answer said page 1 of 2 and the second page 1 of 1, so false shows that the state
    // came from the second.
    EXPECT_FALSE(state().hasMore);
}

} // namespace
