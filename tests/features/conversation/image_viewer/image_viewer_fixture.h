#pragma once

#include "chat_state_fixture.h"

#include "features/conversation/presentation/widgets/image_viewer/full_screen_image_view.h"

#include <QJsonArray>
#include <QSize>
#include <QWidget>

#include <map>
#include <memory>

class Navigator;

// The image viewer in a real window under the offscreen platform, over the chat state's
// real repositories and database, the fake backend on loopback and virtual time. Pictures
// come decoded from a picture cache that answers at once: each address names its size
// ("https://cdn.test/a1_400x300.png").
class ImageViewerTest : public ChatStateTest {
protected:
    static const QString kSlug;

    void SetUp() override;
    void TearDown() override;

    // An image attachment "<id>" whose picture is `size`.
    static Attachment image(const QString& id, QSize size = QSize(400, 300));
    static QJsonObject imageJson(const QString& id, QSize size = QSize(400, 300));
    // A search page of one image message per image, newest first, "m_<id>".
    static QJsonObject searchPage(const QStringList& newestFirst, int page, int lastPage,
                                  int firstMinute);
    // Serves GET /message/search page `page` of kSlug.
    void serveSearchPage(int page, const QStringList& newestFirst, int lastPage,
                         int firstMinute = 0);
    int searches() const { return requests(QStringLiteral("/message/search")); }

    // Pushes the viewer over the window's navigator and lets its first frame pass.
    FullScreenImageView* open(FullScreenImageView::Inputs inputs);
    // Runs zero-delay timers and the answers already on their way.
    void settle();
    // Spins (real answers, zero-delay timers on virtual time) until `done` holds.
    bool settleUntil(const std::function<bool()>& done);
    void resizeWindow(int width, int height);
    // Pops the viewer and lets everything it watched go.
    void closeViewer();
    int routes() const;

    std::unique_ptr<QWidget> window;
    Navigator* navigator = nullptr;
    std::map<int, QJsonObject> pages_;
};
