#pragma once
// Game files for the picker tests, written byte by byte.

#include "TestSupport.h"

#include "pickers/PickerHost.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <cstdint>
#include <gtest/gtest.h>
#include <map>
#include <vector>

inline void le16(QByteArray &b, uint16_t v)
{
    b.append(char(v & 0xFF));
    b.append(char(v >> 8));
}

inline void le32(QByteArray &b, uint32_t v)
{
    le16(b, uint16_t(v & 0xFFFF));
    le16(b, uint16_t(v >> 16));
}

// --- "Hues.mul" ---------------------------------------------------------

// Colour i of hue k in the test tables.  Every other colour has bit 15 set,
// which must not change anything.
inline uint16_t testHueColor(int k, int i)
{
    const uint16_t c = uint16_t((k * 1021 + i * 331 + 7) & 0x7FFF);
    return (i % 2) ? uint16_t(c | 0x8000) : c;
}

// Hue 0's name fills all 20 bytes; hue 1's holds an umlaut byte of
// Windows-1252; the others are short and padded with NUL.
inline QByteArray testHueName(int k)
{
    if (k == 0)
        return QByteArray("ABCDEFGHIJKLMNOPQRST");
    if (k == 1)
        return QByteArray("Gr\xFCn dunkel");
    return QByteArray("Farbe ") + QByteArray::number(k);
}

inline QString testHueNameText(int k)
{
    if (k == 1)
        return QStringLiteral("Grün dunkel");
    return QString::fromLatin1(testHueName(k));
}

// `groups` whole groups followed by `extra` bytes of a cut-off group.
inline QByteArray huesFile(int groups, int extra = 0)
{
    QByteArray b;
    for (int g = 0; g < groups; ++g) {
        le32(b, 0xDEADBEEF); // group header, not used
        for (int e = 0; e < 8; ++e) {
            const int k = 8 * g + e;
            for (int i = 0; i < 32; ++i)
                le16(b, testHueColor(k, i));
            le16(b, uint16_t(k));      // table start
            le16(b, uint16_t(k + 1));  // table end
            QByteArray name = testHueName(k);
            name.append(QByteArray(20 - name.size(), '\0'));
            b.append(name);
        }
    }
    b.append(QByteArray(extra, '\x55'));
    return b;
}

// --- "artidx.mul" / "art.mul" -------------------------------------------

// A picture: rows of 15-bit pixels, -1 for transparent.
using Picture = std::vector<std::vector<int>>;

// An item tile: header, width, height, row table, then each row's runs as
// (pixels skipped since the last run, run length, pixels), ended by (0, 0).
inline QByteArray encodeTile(const Picture &pic)
{
    const int height = int(pic.size());
    const int width = height ? int(pic[0].size()) : 0;
    QByteArray rows;
    std::vector<uint16_t> table;
    for (const auto &row : pic) {
        table.push_back(uint16_t(rows.size() / 2));
        int end = 0; // x after the last run
        for (int x = 0; x < width;) {
            if (row[size_t(x)] < 0) {
                ++x;
                continue;
            }
            int run = 0;
            while (x + run < width && row[size_t(x + run)] >= 0)
                ++run;
            le16(rows, uint16_t(x - end));
            le16(rows, uint16_t(run));
            for (int i = 0; i < run; ++i)
                le16(rows, uint16_t(row[size_t(x + i)]));
            x += run;
            end = x;
        }
        le16(rows, 0);
        le16(rows, 0);
    }
    QByteArray b;
    le32(b, 0x1234); // header, not used
    le16(b, uint16_t(width));
    le16(b, uint16_t(height));
    for (uint16_t t : table)
        le16(b, t);
    return b + rows;
}

struct IndexEntry
{
    int32_t offset = -1;
    int32_t length = -1;
    int32_t extra = 0;
};

// An "artidx.mul" of `entries` used, all empty except those given.
inline QByteArray artIndex(int entries, const std::map<int, IndexEntry> &used)
{
    QByteArray b;
    for (int i = 0; i < entries; ++i) {
        const auto it = used.find(i);
        const IndexEntry e = it == used.end() ? IndexEntry{} : it->second;
        le32(b, uint32_t(e.offset));
        le32(b, uint32_t(e.length));
        le32(b, uint32_t(e.extra));
    }
    return b;
}

// Item tiles by item number, written into "art.mul" one after the other
// (behind a few filler bytes) with their index in "artidx.mul".
inline void writeItemArt(const QString &folder, const std::map<int, QByteArray> &tiles,
                         const QString &indexName = QStringLiteral("artidx.mul"),
                         const QString &dataName = QStringLiteral("art.mul"))
{
    QByteArray data("filler--");
    std::map<int, IndexEntry> used;
    int last = 0;
    for (const auto &[n, bytes] : tiles) {
        used[0x4000 + n] = IndexEntry{int32_t(data.size()), int32_t(bytes.size()), 0};
        data.append(bytes);
        last = std::max(last, n);
    }
    ASSERT_TRUE(WriteTestFile(QDir(folder).filePath(indexName), artIndex(0x4000 + last + 1, used)));
    ASSERT_TRUE(WriteTestFile(QDir(folder).filePath(dataName), data));
}

// --- named pipes in place of game files -------------------------------

// A named pipe under a game file's name.  Should a reader wait in its open
// or its reads all the same, a watchdog opens the pipe for writing after a
// while and closes it again, which lets the reader go on: the test then
// fails on released() instead of hanging.
class FifoFile
{
public:
    explicit FifoFile(const QString &path) : path_(QFile::encodeName(path))
    {
        made_ = ::mkfifo(path_.constData(), 0644) == 0;
        watchdog_ = std::thread([this] {
            std::unique_lock<std::mutex> lock(mutex_);
            if (stopped_.wait_for(lock, std::chrono::seconds(20), [this] { return stop_; }))
                return;
            while (!stop_) {
                const int fd = ::open(path_.constData(), O_WRONLY | O_NONBLOCK);
                if (fd >= 0) {
                    ::close(fd);
                    released_ = true;
                }
                stopped_.wait_for(lock, std::chrono::milliseconds(50), [this] { return stop_; });
            }
        });
    }
    ~FifoFile()
    {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stop_ = true;
        }
        stopped_.notify_all();
        watchdog_.join();
        ::unlink(path_.constData());
    }
    bool made() const { return made_; }
    // True when a reader had to be let go.
    bool released() const { return released_; }

private:
    QByteArray path_;
    bool made_ = false;
    std::atomic<bool> released_{false};
    std::mutex mutex_;
    std::condition_variable stopped_;
    bool stop_ = false;
    std::thread watchdog_;
};

// --- the main window's side ---------------------------------------------

class FakeHost : public PickerHost
{
public:
    QString folder;
    bool page = true;
    QStringList inserted;

    QString gameFolder() const override { return folder; }
    bool hasActivePage() const override { return page; }
    void insertIntoActivePage(const QString &text) override { inserted << text; }
};
