#pragma once

#include <QDialog>
#include <QPointer>
#include <QString>
#include <filesystem>
#include <optional>

#include "Activity.h"

#include "TroveDown.h"

class QLabel;
class QLibrary;
class QProgressBar;
class QTimer;

namespace digitrove {

class DownloadJob;

// The download library's two functions, bound by name at the first use and
// kept for the rest of the run. Tests may put functions of their own here.
struct TroveDownFunctions {
    int16_t(TROVEDOWN_CALL* RegistCallbackFunc)(TroveProgressFunc) = nullptr;
    int16_t(TROVEDOWN_CALL* DownloadTroveInetFile)() = nullptr;
    bool bound = false;
};
TroveDownFunctions& TroveDownLibrary();

// Loads libTroveDown into `library`: beside the program in `programFolder`,
// else in the library folder of the tree it is installed in (bin/../lib),
// else by the system's search for libTroveDown.so.1.
bool LoadTroveDown(QLibrary& library, const std::filesystem::path& programFolder);

// Loads libTroveDown as LoadTroveDown does for the program's own folder and looks
// both functions up; false, with the reason, when either cannot be found.
bool BindTroveDown(QString& error);

// The download screen: backs the data files up, runs the library with a
// progress label and bar, lets the user stop it, and puts the backup back
// when the download did not succeed. Into a folder of sample data it first
// asks, and moves the samples into Sample_Backup once every file has come. The library's blocking call runs on a
// worker thread; its reports reach the window as queued signals, and the
// window's stop reaches the library as the callback's result.
class DownLoad : public QDialog {
    Q_OBJECT
public:
    explicit DownLoad(QWidget* parent = nullptr);
    ~DownLoad() override;

    bool returnFlag = false;
    QLabel* FileName = nullptr;
    QProgressBar* PBar = nullptr;
    QTimer* Timer1 = nullptr;

    void Timer1_Timer();
    void ReturnButton_Click();

    // What the library reports: the file, bytes so far, its length. Shows it;
    // the result is the callback's (0 once the user has stopped).
    int16_t Progress(const QString& fileName, int32_t received, int32_t total);

    // How the last download ended.
    bool Succeeded() const { return succeeded_; }

    // While the files are fetched or put back, Escape (reject) and the
    // window's close act as the return button: the screen closes itself once
    // the download has ended and the files are restored.
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    friend class DownloadJob;
    void Finish(bool succeeded);

    bool succeeded_ = false;
    bool busy_ = false;  // from the backup to the end of the restore
    std::optional<BusyToken> starting_;  // from the show to the start of the download
    QPointer<DownloadJob> job_;          // the download that runs
};

// The library's callback, called on the thread that runs the download:
// forwards the report to the download screen and answers with its stop.
extern "C" int16_t TROVEDOWN_CALL DownloadProgress(TroveWStr fileName, int32_t received, int32_t total);

}  // namespace digitrove
