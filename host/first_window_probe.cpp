/*
 * Measures startup when an environment variable names an output file, and otherwise does nothing.
 * An application-wide event filter waits for the window's first paint, then the time and the
 * loaded libraries are written. After a hold period the resident memory is appended and the
 * program exits.
 */
#include "first_window_probe.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QSet>
#include <QTextStream>
#include <QTimer>
#include <QWidget>

#include <chrono>

namespace {

// /proc files report no size, so they are read whole rather than line by line to atEnd().
QStringList procLines(const char* path) {
    QFile file(QString::fromLatin1(path));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        return {};
    }
    return QString::fromLocal8Bit(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

QStringList mappedLibraries() {
    QStringList libraries;
    QSet<QString> seen;
    for (const QString& line : procLines("/proc/self/maps")) {
        // address perms offset dev inode path
        const qsizetype slash = line.indexOf(QLatin1Char('/'));
        // Anonymous mappings and entries such as [heap] have no slash and are skipped.
        if (slash < 0) {
            continue;
        }
        const QString path = line.mid(slash).trimmed();
        // A library is usually mapped in several segments, so its path recurs and is listed once.
        // Both libz.so and libz.so.1 match; a name like data.sock does not.
        if ((path.endsWith(QLatin1String(".so")) || path.contains(QLatin1String(".so."))) &&
            !seen.contains(path)) {
            seen.insert(path);
            libraries.append(path);
        }
    }
    return libraries;
}

QString residentKilobytes() {
    for (const QString& line : procLines("/proc/self/status")) {
        if (line.startsWith(QLatin1String("VmRSS:"))) {
            // From "VmRSS:   5120 kB", dropping the 6-character label and trimming leaves "5120
            // kB", whose first field is 5120.
            return line.mid(6).trimmed().section(QLatin1Char(' '), 0, 0);
        }
    }
    return {};
}

void append(const QString& path, const QString& text) {
    QFile file(path);
    if (file.open(QIODevice::Append | QIODevice::Text)) {
        file.write(text.toLocal8Bit());
    }
}

class FirstWindowProbe final : public QObject {
public:
    FirstWindowProbe(QWidget* window, QString path, int holdMs)
        : QObject(window), window_(window), path_(std::move(path)), holdMs_(holdMs) {
        QCoreApplication::instance()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // The paint may reach a child widget first, so the comparison uses the top-level window of
        // whatever is painted.
        if (!done_ && event->type() == QEvent::Paint && watched->isWidgetType() &&
            static_cast<QWidget*>(watched)->window() == window_) {
            done_ = true;
            QCoreApplication::instance()->removeEventFilter(this);
            // After this paint has been delivered.
            QTimer::singleShot(0, this, &FirstWindowProbe::recordFirstWindow);
        }
        return false;
    }

private:
    void recordFirstWindow() {
        // The clock is read before the library scan, so the scan's cost does not count towards the
        // recorded time.
        const auto now = std::chrono::system_clock::now().time_since_epoch();
        const QStringList libraries = mappedLibraries();
        QString text;
        QTextStream out(&text);
        out << "first_window_ns "
            << std::chrono::duration_cast<std::chrono::nanoseconds>(now).count() << '\n';
        out << "libraries " << libraries.size() << '\n';
        for (const QString& library : libraries) {
            out << "library " << library << '\n';
        }
        out.flush();
        // append() adds to what exists, so results of an earlier run are removed first.
        QFile::remove(path_);
        append(path_, text);
        // Memory is read after the hold, so it includes what the program loads following its first
        // paint.
        QTimer::singleShot(holdMs_, this, [this] {
            append(path_, QStringLiteral("rss_kb ") + residentKilobytes() + QLatin1Char('\n'));
            QCoreApplication::exit(0);
        });
    }

    QWidget* window_;
    QString path_;
    int holdMs_;
    bool done_ = false;
};

} // namespace

void installFirstWindowProbe(QWidget* window) {
    const QString path = qEnvironmentVariable("VELMORA_FIRST_WINDOW_PROBE");
    if (path.isEmpty()) {
        return;
    }
    // The window is the probe's parent and deletes it. An unset or non-numeric hold gives 0, so
    // the program exits almost at once after recording.
    new FirstWindowProbe(window, path,
                         qEnvironmentVariableIntValue("VELMORA_FIRST_WINDOW_PROBE_HOLD_MS"));
}
