#pragma once

#include <QByteArray>
#include <QList>

#include <functional>

// The direction attribute of each m-section ("sendrecv" when it has none), in order; empty
// for a rejected section (port 0 without "a=bundle-only").
QList<QByteArray> sdpDirections(const QByteArray& sdp);

// The description with the direction of m-section `index` replaced by `direction(index, old)`;
// rejected sections are left alone. Line endings are kept.
QByteArray sdpWithDirections(
    const QByteArray& sdp,
    const std::function<QByteArray(int index, const QByteArray& direction)>& direction);

// What an answer to `offered` may say at most ("sendonly" → "recvonly").
QByteArray sdpReverseDirection(const QByteArray& offered);
// Both allow a way only when each does.
QByteArray sdpDirectionMeet(const QByteArray& a, const QByteArray& b);
// What a side on hold says: it keeps sending and takes nothing in.
QByteArray sdpHeldDirection(const QByteArray& direction);
