/*
 * Lists what can be shared from an X11 desktop: first the screens Qt knows, then the named windows
 * the window manager publishes. It borrows Qt's own xcb connection, reads window properties with
 * blocking round trips and lets Qt grab the thumbnails. The connection belongs to Qt and must not
 * be closed here, whereas each xcb reply belongs to this code and is freed after use.
 */
#include "features/call/data/sip/screen_sources.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <cstdlib>

namespace {

// The box a thumbnail must fit in, not its exact size.
constexpr QSize kThumbnail(320, 180);

QByteArray thumbnailOf(const QPixmap& grab) {
    if (grab.isNull())
        return {};
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    // The aspect ratio is kept, so one side may stay below the box: a 1920 × 1200 grab is scaled
    // by 0.15 to 288 × 180. Smaller grabs are enlarged in the same way.
    grab.scaled(kThumbnail, Qt::KeepAspectRatio, Qt::SmoothTransformation).save(&buffer, "PNG");
    return png;
}

// The 1 asks for existing atoms only, so an unknown name is not created on the server. It yields
// XCB_ATOM_NONE, as does a failed request, and property() answers that with empty bytes.
xcb_atom_t atom(xcb_connection_t* connection, const char* name) {
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 1, uint16_t(strlen(name)), name), nullptr);
    const xcb_atom_t value = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    free(reply);
    return value;
}

// The property's bytes, empty when the window has none.
QByteArray property(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t name,
                    xcb_atom_t type) {
    if (name == XCB_ATOM_NONE)
        return {};
    // The length is counted in 32-bit units: 1 << 16 allows 262144 bytes, or 65536 window ids.
    // Anything beyond that is left out.
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, window, name, type, 0, 1 << 16), nullptr);
    QByteArray bytes;
    if (reply) {
        bytes = QByteArray(static_cast<const char*>(xcb_get_property_value(reply)),
                           xcb_get_property_value_length(reply));
        free(reply);
    }
    return bytes;
}

} // namespace

QList<ScreenSource> listScreenSources(QString* error) {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection) {
        if (error)
            *error = QStringLiteral("no X display");
        return {};
    }
    QList<ScreenSource> sources;
    const QList<QScreen*> screens = QGuiApplication::screens();
    for (qsizetype i = 0; i < screens.size(); ++i) {
        QScreen* screen = screens[i];
        // The root window's pixels, not the scaled logical ones.
        const QRect area(screen->geometry().topLeft() * screen->devicePixelRatio(),
                         screen->geometry().size() * screen->devicePixelRatio());
        ScreenSource source;
        // The id carries device pixels: a screen at 0,0 with a logical size of 1280 × 720 and a
        // ratio of 2 becomes "screen:0,0,2560,1440".
        source.id = QStringLiteral("screen:%1,%2,%3,%4")
                        .arg(area.x())
                        .arg(area.y())
                        .arg(area.width())
                        .arg(area.height());
        source.name = screens.size() == 1 ? QStringLiteral("Entire screen")
                                          : QStringLiteral("Screen %1").arg(i + 1);
        source.thumbnail = thumbnailOf(screen->grabWindow(0));
        sources.append(source);
    }

    const xcb_setup_t* setup = xcb_get_setup(connection);
    const xcb_screen_t* root = xcb_setup_roots_iterator(setup).data;
    // The screens found so far are still returned when there is no root window to ask for clients.
    if (!root)
        return sources;
    const xcb_atom_t utf8 = atom(connection, "UTF8_STRING");
    const xcb_atom_t wmName = atom(connection, "_NET_WM_NAME");
    const QByteArray list =
        property(connection, root->root, atom(connection, "_NET_CLIENT_LIST"), XCB_ATOM_WINDOW);
    const auto* windows = reinterpret_cast<const xcb_window_t*>(list.constData());
    // Whole ids only: 40 bytes give 10 windows. A window manager that does not publish the list
    // leaves it empty, and the loop does not run.
    const qsizetype count = list.size() / qsizetype(sizeof(xcb_window_t));
    QScreen* primary = QGuiApplication::primaryScreen();
    for (qsizetype i = 0; i < count; ++i) {
        const xcb_window_t window = windows[i];
        QString name = QString::fromUtf8(property(connection, window, wmName, utf8));
        // Windows that lack the UTF-8 name are asked for the older WM_NAME property, and those
        // without either name are left out of the list.
        if (name.isEmpty())
            name = QString::fromLocal8Bit(
                property(connection, window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING));
        if (name.isEmpty())
            continue;
        ScreenSource source;
        source.id = QStringLiteral("window:") + QString::number(window);
        source.name = name;
        source.isWindow = true;
        // grabWindow() needs a screen object even for a window id. Without a primary screen the
        // window is still listed, with no thumbnail.
        if (primary)
            source.thumbnail = thumbnailOf(primary->grabWindow(window));
        sources.append(source);
    }
    return sources;
}
