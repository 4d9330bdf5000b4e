/*
 * Shows the author's notice once for each new serial. The news file is read as Shift_JIS: its
 * first line gives a serial, and the lines after it give the text. That serial is compared with
 * the last one shown, which is kept as four little-endian bytes. A newer, positive serial is
 * recorded, when the folder lock is held, and its text is shown in a modal News dialog centred on
 * the menu.
 */
#include "NewsNotice.h"

#include <QFile>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QStringDecoder>

#include "AtomicWrite.h"
#include "ByteOrder.h"
#include "DigitRanking.h"
#include "FolderLock.h"
#include "MainForm.h"
#include "PictureButton.h"
#include "ResultEntry.h"
#include "ScreenFitting.h"
#include "ShellContext.h"
#include "art/Artwork.h"

namespace digitrove {

// If the file cannot be opened, serial and text are left as the caller set them. Lines split on
// CRLF, CR or LF and are joined again with CRLF. For example, "3\nA\rB\n" gives text "A\r\nB".
void ReadNewsText(const DataFolder& folder, std::int32_t& serial, QString& text) {
    QFile file(QString::fromStdString(folder.Resolve(kNewsFileName).string()));
    if (!file.open(QIODevice::ReadOnly)) return;
    QStringDecoder decode("Shift_JIS");
    const QString all = decode(file.readAll());
    QStringList lines = all.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
    // Only one trailing empty line is dropped, so a final newline adds no empty line to the text.
    if (!lines.isEmpty() && lines.back().isEmpty()) lines.removeLast();  // the end of the last line
    serial = 0;
    text.clear();
    if (lines.isEmpty()) return;
    serial = RoundHalfEven(LeadingNumber(lines.front().toStdString()));
    for (qsizetype i = 1; i < lines.size(); ++i) {
        if (text.isEmpty()) {
            text = lines[i];
        } else {
            text += QStringLiteral("\r\n") + lines[i];
        }
    }
}

// A missing file reads as 0. A shorter file is padded with zero bytes, so the two bytes 05 01 read
// as 261.
std::int32_t ReadNewsSerial(const DataFolder& folder) {
    QFile file(QString::fromStdString(folder.Resolve(kNewsSerialFileName).string()));
    if (!file.open(QIODevice::ReadOnly)) return 0;
    QByteArray bytes = file.read(4);
    bytes.resize(4, '\0');
    return LoadLittleEndian<std::int32_t>(reinterpret_cast<const std::uint8_t*>(bytes.constData()));
}

void WriteNewsSerial(const DataFolder& folder, std::int32_t serial) {
    // A new file takes the old one's place whole, so a failed write leaves the
    // old serial, never half of each.
    std::uint8_t bytes[4];
    // Stored little-endian, so ReadNewsSerial reads the same value back whatever the host's byte
    // order.
    StoreLittleEndian(bytes, serial);
    WriteFileAtomically(folder.Resolve(kNewsSerialFileName),
                        std::string_view(reinterpret_cast<const char*>(bytes), sizeof bytes));
}

bool ShowNewsIfNew(QWidget* parent) {
    const DataFolder& folder = Shell().folder;
    std::int32_t serial = 0;
    QString text;
    ReadNewsText(folder, serial, text);
    const std::int32_t last = ReadNewsSerial(folder);
    // A stored 7 with a file serial of 7 shows nothing, while 8 shows the notice. A missing or
    // empty news file leaves the serial at 0, so nothing is shown.
    if (serial <= last || serial <= 0) return false;
    // A folder another writer holds keeps the old serial: the notice comes again next time.
    if (const FolderLock lock(folder.Root()); lock.Held()) WriteNewsSerial(folder, serial);
    News news(parent);
    news.Text1->setPlainText(text);
    news.exec();
    return true;
}

News::News(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("News"));
    setWindowTitle(QStringLiteral("作者からのお知らせ"));
    setModal(true);
    setStyleSheet(QStringLiteral("QDialog { background: white; }"));
    resize(569, 317);
    double scaleY = 1, scaleX = 1;
    FitFormToScreen(this, 317, 569, scaleY, scaleX);
    // The window is fixed at its fitted size.
    setFixedSize(size());
    Text1 = new QPlainTextEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setReadOnly(true);  // typed characters are dropped: the notice cannot be typed over
    Text1->setLineWrapMode(QPlainTextEdit::NoWrap);
    Text1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Text1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QFont font(QStringLiteral("IPAGothic"));
    font.setPixelSize(PointPixels(14.25));
    Text1->setFont(font);
    Text1->setStyleSheet(QStringLiteral("QPlainTextEdit { background: palette(button); }"));
    Text1->setGeometry(8, 8, 553, 225);
    auto* back = new PictureButton(this);
    back->setObjectName(QStringLiteral("ReturnButton"));
    back->setPixmap(QPixmap::fromImage(art::ButtonPicture(art::Button::Close)));
    back->setGeometry(224, 240, 116, 69);
    connect(back, &PictureButton::clicked, this, &News::ReturnButton_Click);
    back->Describe(QStringLiteral("閉じる"), QStringLiteral("お知らせを閉じます"));
    EscapePressesReturnButton(this);
    // Centred on the menu's geometry when there is a menu; otherwise the window keeps its default
    // place.
    if (MainForm* menu = Shell().mainForm) {
        const QRect m = menu->geometry();
        move(m.left() + (m.width() - width()) / 2, m.top() + (m.height() - height()) / 2);
    }
}

void News::ReturnButton_Click() { accept(); }

}  // namespace digitrove
