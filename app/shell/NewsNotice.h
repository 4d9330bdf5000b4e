#pragma once

#include <QDialog>
#include <QString>
#include <cstdint>

#include "DataFolder.h"

class QPlainTextEdit;

namespace digitrove {

inline constexpr std::string_view kNewsFileName = "News.txt";
inline constexpr std::string_view kNewsSerialFileName = "NewsSerial.Dat";

// Reads News.txt (code page 932, CR LF): the serial from the number at the
// start of its first line, the text from the lines after it, blank lines
// straight after the serial left out. When the file cannot be opened both
// outputs stay as they were.
void ReadNewsText(const DataFolder& folder, std::int32_t& serial, QString& text);

// The serial of the notice shown last; 0 when NewsSerial.Dat cannot be read.
std::int32_t ReadNewsSerial(const DataFolder& folder);
// Stores it (4 bytes, little-endian, at offset 0).
void WriteNewsSerial(const DataFolder& folder, std::int32_t serial);

// After a download: shows the notice once per serial (a serial above 0 and
// above the one shown last), storing the serial first. True when shown.
bool ShowNewsIfNew(QWidget* parent);

// The notice window: a read-only text and a button that closes it.
class News : public QDialog {
    Q_OBJECT
public:
    explicit News(QWidget* parent = nullptr);
    QPlainTextEdit* Text1 = nullptr;
    void ReturnButton_Click();
};

}  // namespace digitrove
