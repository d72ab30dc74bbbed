#pragma once
// Helpers of the kit's stream tests: the bytes a writer produces, and a
// reader run over bytes followed by a marker that it must not touch.

#include <gtest/gtest.h>

#include <QBuffer>
#include <QByteArray>

#include <functional>

namespace KitStreamTest {

inline QByteArray written(const std::function<void(QIODevice &)> &write)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadWrite);
    write(buffer);
    return bytes;
}

// Reads with read and checks that it stops right before a marker that
// follows the bytes.
inline void readBack(const QByteArray &bytes, const std::function<void(QIODevice &)> &read)
{
    QByteArray copy = bytes + "MARK";
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    read(buffer);
    EXPECT_EQ(buffer.read(4), QByteArray("MARK"));
}

} // namespace KitStreamTest
