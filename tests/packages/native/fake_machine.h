#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QTemporaryDir>

// A machine laid out below a temporary root: the files the plug-ins read for
// the operating system, the kernel, the hardware model and the machine id.
class FakeMachine {
public:
    QString root() const { return dir_.path(); }

    // Writes `bytes` to `relativePath` below the root, creating its folders.
    void write(const QString& relativePath, const QByteArray& bytes) {
        const QString path = QDir(dir_.path()).filePath(relativePath);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            file.write(bytes);
        }
    }

    // A complete machine, with the trailing newlines and padding the kernel
    // and the firmware really write.
    void writeTypical() {
        write(QStringLiteral("etc/os-release"),
              "NAME=\"Testix\"\nPRETTY_NAME=\"Testix Linux 7.2 (Quartz)\"\nVERSION_ID=\"7.2\"\n");
        write(QStringLiteral("proc/sys/kernel/hostname"), "bench-host\n");
        write(QStringLiteral("proc/sys/kernel/osrelease"), "6.9.1-test\n");
        write(QStringLiteral("proc/sys/kernel/version"), "#1 SMP PREEMPT_DYNAMIC Testix 6.9.1\n");
        write(QStringLiteral("sys/class/dmi/id/product_name"), "Bench 3000   \n");
        write(QStringLiteral("etc/machine-id"), "0123456789abcdef0123456789abcdef\n");
    }

private:
    QTemporaryDir dir_;
};
