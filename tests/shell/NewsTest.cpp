/*
 * Tests reading the news notice and the serial that decides whether it is shown. ReadNewsText
 * takes a serial and text from News.txt. PublishDataFiles writes a notice that reads back from the
 * served folder. WriteNewsSerial and ReadNewsSerial keep the last serial in NewsSerial.Dat.
 * ShowNewsIfNew opens the notice window only for a serial not yet stored. Each case works in a
 * fresh TempFolder or ShellRig, so no state passes between cases.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>

#include <QPlainTextEdit>
#include <QStringEncoder>
#include <QTimer>

#include "NewsNotice.h"
#include "ServerFiles.h"
#include "ShellRig.h"

using namespace digitrove;

namespace {

// Encodes with Qt's Shift_JIS encoder and copies the bytes out, so News.txt is written in that
// encoding rather than as UTF-8.
std::vector<std::uint8_t> Cp932(const QString& text) {
    QStringEncoder encode("Shift_JIS");
    const QByteArray bytes = encode(text);
    return {bytes.begin(), bytes.end()};
}

// The serial is the number at the start of the first line, clamped to 2147483647 when too large
// and 0 when there is none. The text is the rest with leading blank lines and the final line break
// dropped; inner blank lines stay.
TEST(News, ReadsTheSerialAndTheText) {
    struct Case {
        QString file;
        int serial;
        QString text;
    };
    const Case cases[] = {
        {QStringLiteral("12\r\na\r\n\r\nb\r\n"), 12, QStringLiteral("a\r\n\r\nb")},
        {QStringLiteral("12\r\n"), 12, QString()},
        {QStringLiteral("3\r\n\r\n\r\nお知らせです\r\n"), 3, QStringLiteral("お知らせです")},  // blank lines after the serial go
        {QStringLiteral("2.5 本日\r\nx"), 2, QStringLiteral("x")},  // the number at the start, halves to even
        {QStringLiteral("none\r\nx\r\n"), 0, QStringLiteral("x")},
        {QStringLiteral("99999999999\r\nx"), 2147483647, QStringLiteral("x")},  // past the range: its end
        {QStringLiteral("999999999999999999999999999999.5\r\nx"), 2147483647, QStringLiteral("x")},
    };
    for (const auto& c : cases) {
        TempFolder temp;
        temp.Write("News.txt", Cp932(c.file));
        // Outputs start as values no case expects, so an output left unwritten shows up as a
        // failure.
        std::int32_t serial = -7;
        QString text = QStringLiteral("before");
        ReadNewsText(DataFolder(temp.Path()), serial, text);
        EXPECT_EQ(serial, c.serial) << c.file.toStdString();
        EXPECT_EQ(text, c.text) << c.file.toStdString();
    }
    TempFolder empty;
    std::int32_t serial = 5;
    QString text = QStringLiteral("kept");
    ReadNewsText(DataFolder(empty.Path()), serial, text);  // no file: both outputs kept
    EXPECT_EQ(serial, 5);
    EXPECT_EQ(text, QStringLiteral("kept"));
}

// Publishing needs the three data files to exist, even empty. Two publishes into one served folder
// give serials 1 then 2. A "\n" in the published line reads back as "\r\n".
TEST(News, APublishedNoticeReadsBackWithItsSerialAndText) {
    TempFolder data, served;
    const DataFolder folder(data.Path());
    for (const char* name : {"Tousen.Dat", "Tousen4.Dat", "Tyusen.Dat"}) data.Write(name, {});
    struct Case {
        std::string line;
        std::int32_t serial;
        QString text;
    };
    const Case cases[] = {
        {"今週の結果です", 1, QStringLiteral("今週の結果です")},
        {"一行目\n\n三行目", 2, QStringLiteral("一行目\r\n\r\n三行目")},
    };
    for (const Case& c : cases) {
        ASSERT_FALSE(PublishDataFiles(folder, served.Path(), c.line).error);
        std::int32_t serial = 0;
        QString text;
        ReadNewsText(DataFolder(served.Path()), serial, text);
        EXPECT_EQ(serial, c.serial);
        EXPECT_EQ(text, c.text);
    }
}

TEST(News, SerialFileHoldsFourLittleEndianBytes) {
    TempFolder temp;
    const DataFolder folder(temp.Path());
    // With no NewsSerial.Dat the serial reads as 0.
    EXPECT_EQ(ReadNewsSerial(folder), 0);
    WriteNewsSerial(folder, 7);
    EXPECT_EQ(temp.Read("NewsSerial.Dat"), (std::vector<std::uint8_t>{7, 0, 0, 0}));
    WriteNewsSerial(folder, 0x01020304);
    EXPECT_EQ(ReadNewsSerial(folder), 0x01020304);
}

// The file size limit is cut to 2 bytes during one write. SIGXFSZ is ignored so the process is not
// killed and the write fails instead. The old 4-byte file must survive whole.
TEST(News, ASerialThatCannotBeWrittenWholeLeavesTheOldOne) {
    TempFolder temp;
    const DataFolder folder(temp.Path());
    WriteNewsSerial(folder, 0x01020304);
    // Files may grow to 2 bytes only while the new serial is written: the write
    // stops half way, as on a full disk.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    // The old limit is saved so it can be put back before the checks, which need normal writes
    // again.
    rlimit oldLimit{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &oldLimit), 0);
    rlimit limit = oldLimit;
    limit.rlim_cur = 2;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limit), 0);
    WriteNewsSerial(folder, 0x0A0B0C0D);
    ::setrlimit(RLIMIT_FSIZE, &oldLimit);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_EQ(ReadNewsSerial(folder), 0x01020304);
    EXPECT_EQ(temp.Read("NewsSerial.Dat").size(), 4u);
    WriteNewsSerial(folder, 0x0A0B0C0D);
    EXPECT_EQ(ReadNewsSerial(folder), 0x0A0B0C0D);
}

// Shown when News.txt has a nonzero serial that differs from the stored one, or none is stored.
// Showing stores the new serial. Serial 0 or a missing News.txt shows nothing and writes nothing.
TEST(News, ShownOncePerNewSerial) {
    struct Case {
        const char* file;
        int stored;  // -1: no NewsSerial.Dat
        bool shown;
        int storedAfter;
    };
    const Case cases[] = {
        {"12\r\na\r\n\r\nb\r\n", -1, true, 12},
        {"12\r\na\r\n", 12, false, 12},
        {"13\r\n", 12, true, 13},   // only the serial line: shown, empty
        {"0\r\nzero\r\n", -1, false, -1},
        {nullptr, 4, false, 4},     // no news file
    };
    for (const auto& c : cases) {
        ShellRig rig;
        const DataFolder folder(rig.temp.Path());
        if (c.file) rig.temp.Write("News.txt", Cp932(QString::fromLatin1(c.file)));
        if (c.stored >= 0) WriteNewsSerial(folder, c.stored);
        QString seen;
        bool opened = false;
        // ShowNewsIfNew blocks in the modal window, so this zero-delay timer runs inside that
        // loop. It records the text and closes the window through its return button.
        QTimer::singleShot(0, [&] {
            if (auto* news = qobject_cast<News*>(QApplication::activeModalWidget())) {
                opened = true;
                seen = news->Text1->toPlainText();
                EXPECT_EQ(news->windowTitle(), QStringLiteral("作者からのお知らせ"));
                news->ReturnButton_Click();
            }
        });
        EXPECT_EQ(ShowNewsIfNew(nullptr), c.shown) << c.file;
        EXPECT_EQ(opened, c.shown);
        // Only the first case has an "a" and is shown; the edit returns its lines joined by "\n".
        if (c.shown && std::string(c.file).find('a') != std::string::npos) {
            EXPECT_EQ(seen, QStringLiteral("a\n\nb"));
        }
        // -1 stands for no NewsSerial.Dat, as in the table.
        EXPECT_EQ(std::filesystem::exists(rig.temp.Path() / "NewsSerial.Dat") ? ReadNewsSerial(folder) : -1, c.storedAfter);
    }
}

}  // namespace
