#pragma once

#include <QByteArray>
#include <QString>

class FakeHttpRequest;

// The host the request was sent to (its "Host" header), for addresses of files the dev
// backend serves itself; "127.0.0.1" when the header is missing.
QString devRequestHost(const FakeHttpRequest& request);

// A 16-bit mono WAV file around `samples` (little-endian PCM) at `rate` samples a second.
QByteArray devMonoWav(const QByteArray& samples, int rate);
