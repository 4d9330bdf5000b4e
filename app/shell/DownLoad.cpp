#include "DownLoad.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QLibrary>
#include <QProgressBar>
#include <QTimer>
#include <filesystem>
#include <iterator>

#include "Dialogs.h"
#include "MainForm.h"
#include "PictureButton.h"
#include "ScreenFitting.h"
#include "ShellContext.h"
#include "art/Artwork.h"

namespace digitrove {
namespace {

DownLoad* running = nullptr;  // the screen whose download runs

// The data files as the program names them, and as the library writes them.
struct DataFileName {
    std::string_view program;
    const char* library;
};
constexpr DataFileName kDataFiles[] = {
    {"Tousen.Dat", "tousen.dat"}, {"Tousen4.Dat", "tousen4.dat"}, {"Tyusen.Dat", "tyusen.dat"}};

bool CopyOver(const std::filesystem::path& from, const std::filesystem::path& to) {
    std::error_code ec;
    std::filesystem::copy_file(from, to, std::filesystem::copy_options::overwrite_existing, ec);
    return !ec;
}

}  // namespace

TroveDownFunctions& TroveDownLibrary() {
    static TroveDownFunctions functions;
    return functions;
}

bool BindTroveDown(QString& error) {
    TroveDownFunctions& f = TroveDownLibrary();
    if (f.bound) return f.RegistCallbackFunc && f.DownloadTroveInetFile;
    static QLibrary library;
    library.setFileName(QString::fromStdString((ProgramFolder() / "TroveDown").string()));
    if (!library.load()) {
        library.setFileName(QStringLiteral("TroveDown"));
        if (!library.load()) {
            error = library.errorString();
            return false;
        }
    }
    f.RegistCallbackFunc = reinterpret_cast<decltype(f.RegistCallbackFunc)>(library.resolve("RegistCallbackFunc"));
    f.DownloadTroveInetFile = reinterpret_cast<decltype(f.DownloadTroveInetFile)>(library.resolve("DownloadTroveInetFile"));
    f.bound = true;
    if (!f.RegistCallbackFunc || !f.DownloadTroveInetFile) {
        error = library.errorString();
        return false;
    }
    return true;
}

extern "C" int16_t TROVEDOWN_CALL DownloadProgress(TroveWStr fileName, int32_t received, int32_t total) {
    if (!running) return 0;
    // The prefix counts bytes: two per UTF-16 code unit.
    const auto units = static_cast<qsizetype>(TroveWStrByteLength(fileName) / sizeof(TroveWChar));
    const QString name = QString::fromUtf16(TroveWStrChars(fileName), units);
    return running->Progress(name, received, total);
}

DownLoad::DownLoad(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setObjectName(QStringLiteral("DownLoad"));
    setWindowTitle(AppTitle());
    setModal(true);
    setStyleSheet(QStringLiteral("QDialog { background: white; }"));
    resize(449, 200);
    double scaleY = 1, scaleX = 1;
    FitFormToScreen(this, 200, 449, scaleY, scaleX);
    setFixedSize(size());

    FileName = new QLabel(this);
    FileName->setObjectName(QStringLiteral("FileName"));
    FileName->setAlignment(Qt::AlignCenter);
    QFont font(QStringLiteral("IPAPGothic"));
    font.setPixelSize(PointPixels(18));
    FileName->setFont(font);
    FileName->setGeometry(16, 8, 417, 33);
    PBar = new QProgressBar(this);
    PBar->setObjectName(QStringLiteral("PBar"));
    PBar->setRange(0, 10000);
    PBar->setTextVisible(false);
    PBar->setGeometry(16, 56, 417, 41);
    auto* stop = new PictureButton(this);
    stop->setObjectName(QStringLiteral("ReturnButton"));
    stop->setPixmap(QPixmap::fromImage(art::ButtonPicture(art::Button::Cancel)));
    stop->setGeometry(168, 120, 116, 69);
    connect(stop, &PictureButton::clicked, this, &DownLoad::ReturnButton_Click);

    if (MainForm* menu = Shell().mainForm) {
        const QRect m = menu->geometry();
        move(m.left() + (m.width() - width()) / 2, m.top() + (m.height() - height()) / 2);
    }
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(1);
    connect(Timer1, &QTimer::timeout, this, &DownLoad::Timer1_Timer);
    FileName->setText(QStringLiteral("ダウンロード中・・・"));
    PBar->setValue(0);
}

DownLoad::~DownLoad() {
    if (running == this) running = nullptr;
}

void DownLoad::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    Timer1->start();
}

void DownLoad::Timer1_Timer() {
    Timer1->stop();
    if (running || !isVisible()) return;
    busy_ = true;
    const DataFolder& folder = Shell().folder;
    const std::filesystem::path backup = folder.Root() / kBackupFolderName;
    std::error_code ec;
    if (!std::filesystem::exists(backup, ec)) std::filesystem::create_directory(backup, ec);

    // Copies first; without them the download does not start, so nothing can be lost.
    // Which files exist now is remembered: a restore gives back exactly these,
    // and a copy left by an older attempt of a file missing now is dropped.
    bool existed[std::size(kDataFiles)] = {};
    bool backedUp = true;
    for (std::size_t i = 0; i < std::size(kDataFiles); ++i) {
        const auto source = folder.Resolve(kDataFiles[i].program);
        const auto copy = backup / kDataFiles[i].program;
        existed[i] = std::filesystem::is_regular_file(source, ec);
        if (existed[i]) {
            backedUp &= CopyOver(source, copy);
        } else {
            std::filesystem::remove(copy, ec);
        }
    }
    if (!backedUp) {
        Shell().dialogs->Warn(this, QStringLiteral("バックアップを作成できなかったため、ダウンロードしませんでした。"));
        Finish(false);
        return;
    }

    // The library writes lower-case names; a file under another spelling takes
    // that name first, so the download replaces it rather than standing beside it.
    for (const auto& file : kDataFiles) {
        const auto existing = folder.Resolve(file.program);
        const auto lower = folder.Root() / file.library;
        if (existing != lower && std::filesystem::is_regular_file(existing, ec)) std::filesystem::rename(existing, lower, ec);
    }
    const auto news = folder.Resolve("News.txt");
    if (news != folder.Root() / "news.txt" && std::filesystem::is_regular_file(news, ec)) {
        std::filesystem::rename(news, folder.Root() / "news.txt", ec);
    }

    QString error;
    int16_t result = 0;
    if (BindTroveDown(error)) {
        running = this;
        const QString previous = QDir::currentPath();
        QDir::setCurrent(QString::fromStdString(folder.Root().string()));
        TroveDownLibrary().RegistCallbackFunc(&DownloadProgress);
        result = TroveDownLibrary().DownloadTroveInetFile();
        QDir::setCurrent(previous);
        running = nullptr;
    }
    if (result == 0) {
        Shell().dialogs->Notify(this, QStringLiteral("ダウンロードを中止しました。"));
        for (std::size_t i = 0; i < std::size(kDataFiles); ++i) {
            const auto target = folder.Resolve(kDataFiles[i].program);
            const auto copy = backup / kDataFiles[i].program;
            if (!existed[i]) {
                std::filesystem::remove(target, ec);  // the download brought it
            } else if (std::filesystem::is_regular_file(copy, ec)) {
                CopyOver(copy, target);
            }
        }
    }
    Finish(result != 0);
}

void DownLoad::Finish(bool succeeded) {
    succeeded_ = succeeded;
    busy_ = false;
    done(succeeded ? QDialog::Accepted : QDialog::Rejected);
}

void DownLoad::reject() {
    if (busy_) {
        ReturnButton_Click();
        return;
    }
    QDialog::reject();
}

void DownLoad::closeEvent(QCloseEvent* event) {
    if (busy_) {
        ReturnButton_Click();
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

int16_t DownLoad::Progress(const QString& fileName, int32_t received, int32_t total) {
    FileName->setText(fileName + QStringLiteral("をダウンロード中・・・"));
    PBar->setValue(total > 0 ? static_cast<int>(static_cast<float>(received) / static_cast<float>(total) * 10000.0f) : 0);
    QCoreApplication::processEvents();
    return returnFlag ? 0 : 1;
}

void DownLoad::ReturnButton_Click() { returnFlag = true; }

}  // namespace digitrove
