#include "DownLoad.h"

#include <QCloseEvent>
#include <QDir>
#include <QLabel>
#include <QLibrary>
#include <QProgressBar>
#include <QThread>
#include <QTimer>
#include <array>
#include <atomic>
#include <filesystem>
#include <iterator>

#include "Dialogs.h"
#include "DownloadBackup.h"
#include "FolderLock.h"
#include "MainForm.h"
#include "PictureButton.h"
#include "SampleHistory.h"
#include "ScreenFitting.h"
#include "ShellContext.h"
#include "UserSettings.h"
#include "art/Artwork.h"

namespace digitrove {

// One download: the library's call on a worker thread, then, back on the
// user-interface thread, the restore when it failed. It outlives a screen
// deleted while it runs, puts the files back all the same, and deletes itself.
class DownloadJob : public QObject {
public:
    DownloadJob(DownLoad* screen, const DownloadBackup& backup, FolderLock lock, bool replaceSample)
        : screen_(screen), backup_(backup), replaceSample_(replaceSample), lock_(std::move(lock)) {}

    // Called on the worker thread, from inside the library's call.
    static int16_t Report(const QString& fileName, int32_t received, int32_t total) {
        DownloadJob* job = running_.load();
        if (!job) return 0;
        QMetaObject::invokeMethod(
            job, [job, fileName, received, total] { job->Show(fileName, received, total); }, Qt::QueuedConnection);
        return job->stop_.load() ? 0 : 1;
    }

    void Stop() { stop_ = true; }
    void Forget() {
        screen_ = nullptr;
        stop_ = true;
    }
    static bool Running() { return running_.load() != nullptr; }

    void Start() {
        QString error;
        if (!BindTroveDown(error)) {
            End();
            return;
        }
        running_ = this;
        previousFolder_ = QDir::currentPath();
        QDir::setCurrent(QString::fromStdString(Shell().folder.Root().string()));
        TroveDownLibrary().RegistCallbackFunc(&DownloadProgress);
        // No download thread runs yet: the environment may change safely.
        HandDownloadUrlToLibrary();
        thread_ = QThread::create([this] { result_ = TroveDownLibrary().DownloadTroveInetFile(); });
        thread_->setObjectName(QStringLiteral("TroveDown"));
        thread_->setParent(this);
        connect(thread_, &QThread::finished, this, [this] {
            thread_->wait();  // it has left its work already; this only joins it
            running_ = nullptr;
            QDir::setCurrent(previousFolder_);
            End();
        });
        thread_->start();
    }

private:
    void Show(const QString& fileName, int32_t received, int32_t total) {
        if (screen_) screen_->Progress(fileName, received, total);
    }

    void End() {
        bool succeeded = result_ != 0;
        if (!succeeded) {
            if (screen_) Shell().dialogs->Notify(screen_, QStringLiteral("ダウンロードを中止しました。"));
            RestoreAfterFailedDownload(Shell().folder, backup_);
        } else if (replaceSample_) {
            // Every file has come: only now do the samples move aside.
            if (const std::error_code error = SetSampleDataAsideAfterDownload(Shell().folder, backup_)) {
                if (screen_) {
                    Shell().dialogs->Warn(
                        screen_, QStringLiteral("サンプルデータを %1 フォルダーに移せなかったため、データを元に戻しました。\n%2")
                                     .arg(QString::fromStdString(std::string(kSampleBackupFolder)),
                                          QString::fromStdString(error.message())));
                }
                RestoreAfterFailedDownload(Shell().folder, backup_);
                succeeded = false;
            }
        }
        lock_.reset();  // the files are whole again: other writers may come
        busy_.reset();
        if (screen_) {
            screen_->job_ = nullptr;
            screen_->Finish(succeeded);
        }
        deleteLater();
    }

    static inline std::atomic<DownloadJob*> running_{nullptr};
    QPointer<DownLoad> screen_;
    const DownloadBackup backup_;
    const bool replaceSample_;  // the folder held sample data, and the user said Yes
    std::atomic<bool> stop_{false};
    std::atomic<int16_t> result_{0};
    QThread* thread_ = nullptr;
    QString previousFolder_;
    std::optional<BusyToken> busy_{std::in_place};
    std::optional<FolderLock> lock_;  // from the backup to the end of the restore
};

TroveDownFunctions& TroveDownLibrary() {
    static TroveDownFunctions functions;
    return functions;
}

bool LoadTroveDown(QLibrary& library, const std::filesystem::path& programFolder) {
    // Beside the program (a build tree), in the library folder of the tree the
    // program is installed in, then by the system's search for its SONAME.
    const std::filesystem::path installed = programFolder / DIGITROVE_LIBDIR_FROM_BINDIR / "TroveDown";
    library.setFileNameAndVersion(QString::fromStdString((programFolder / "TroveDown").string()), QString());
    if (library.load()) return true;
    library.setFileNameAndVersion(QString::fromStdString(installed.lexically_normal().string()), TROVEDOWN_SOVERSION);
    if (library.load()) return true;
    library.setFileNameAndVersion(QStringLiteral("TroveDown"), TROVEDOWN_SOVERSION);
    return library.load();
}

bool BindTroveDown(QString& error) {
    TroveDownFunctions& f = TroveDownLibrary();
    if (f.bound) return f.RegistCallbackFunc && f.DownloadTroveInetFile;
    static QLibrary library;
    if (!LoadTroveDown(library, ProgramFolder())) {
        error = library.errorString();
        return false;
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
    // The prefix counts bytes: two per UTF-16 code unit.
    const auto units = static_cast<qsizetype>(TroveWStrByteLength(fileName) / sizeof(TroveWChar));
    return DownloadJob::Report(QString::fromUtf16(TroveWStrChars(fileName), units), received, total);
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
    stop->Describe(QStringLiteral("中止"), QStringLiteral("ダウンロードを中止します"));
    EscapePressesReturnButton(this);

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
    if (job_) job_->Forget();
}

void DownLoad::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!busy_) starting_.emplace();
    Timer1->start();
}

void DownLoad::Timer1_Timer() {
    Timer1->stop();
    struct Started {
        DownLoad* screen;
        ~Started() { screen->starting_.reset(); }
    } started{this};
    if (busy_ || DownloadJob::Running() || !isVisible()) return;
    busy_ = true;
    const DataFolder& folder = Shell().folder;
    // Real results take the place of sample data only when the user says so.
    const bool replaceSample = IsSampleFolder(folder);
    if (replaceSample && !Shell().dialogs->AskYesNo(this, SampleQuestion())) {
        Finish(false);
        return;
    }
    // No other writer comes between the backup, the download and the restore.
    FolderLock lock(folder.Root());
    if (!lock.Held()) {
        Shell().dialogs->Warn(this, QStringLiteral("ダウンロードしませんでした。\n%1")
                                        .arg(lock.Error() == FolderInUse() ? FolderInUseText()
                                                                          : QString::fromStdString(lock.Error().message())));
        Finish(false);
        return;
    }
    // Copies first; without them the download does not start, so nothing can be lost.
    DownloadBackup backup;
    if (BackUpBeforeDownload(folder, backup)) {
        Shell().dialogs->Warn(this, QStringLiteral("バックアップを作成できなかったため、ダウンロードしませんでした。"));
        Finish(false);
        return;
    }

    // The library's call runs on a worker thread; the job ends this screen.
    job_ = new DownloadJob(this, backup, std::move(lock), replaceSample);
    job_->Start();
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
    return returnFlag ? 0 : 1;
}

void DownLoad::ReturnButton_Click() {
    returnFlag = true;
    if (job_) job_->Stop();
}

}  // namespace digitrove
