#pragma once

#include "fake_http_reply.h"

#include <QList>

// 200 replies a list must not read as "nothing there": a JSON body cut off mid-way, a body
// that is not JSON at all, and a JSON envelope whose "data" is null.
struct UnreadableReply {
    const char* name;
    FakeHttpReply reply;
};

inline QList<UnreadableReply> unreadableListReplies() {
    return {
        {"truncated JSON",
         FakeHttpReply::bytes(200, R"({"data":[{"id":"1","na)", "application/json")},
        {"not JSON", FakeHttpReply::bytes(200, "<html>Bad gateway</html>", "text/html")},
        {"null data", FakeHttpReply::bytes(200, R"({"data":null})", "application/json")},
    };
}
