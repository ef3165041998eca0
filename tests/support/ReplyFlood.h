// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// More than a reply socket can hold, sent by the calling thread from 127.0.0.9 to the reply
// port on 127.0.0.1 while the receiving side does not read (it is stopped, or busy in the same
// thread): discovery replies of distinct appliances, then datagrams too large for any wait
// until the system drops some. The namespace's UDP counters tell how many it dropped.

#include <cstdint>

class ReplyFlood {
public:
    ReplyFlood();
    ~ReplyFlood();
    ReplyFlood(const ReplyFlood&) = delete;
    ReplyFlood& operator=(const ReplyFlood&) = delete;

    // `count` discovery replies, serverIds `firstId`, `firstId` + 1, ... ("flood-N"); the
    // number sent whole.
    int Answers(int count, std::int32_t firstId);
    // 60000-byte datagrams until the system has dropped at least `drops` datagrams since this
    // flood began, at most 5000; true once it has.
    bool Overflow(long drops);
    // Datagrams a full receive buffer turned away in this namespace since the flood began.
    long Dropped() const;

private:
    int m_fd;
    long m_dropsBefore = 0;
};
