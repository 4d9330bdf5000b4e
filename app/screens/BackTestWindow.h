#pragma once

#include <QDialog>
#include <QString>
#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <thread>

#include "BackTest.h"
#include "GameKind.h"

class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QTableWidget;
class QTimer;

namespace digitrove {

class ClauseLabel;
class GraphControl;

// The back-test as a window: the game of the prediction screen, a method and
// a range of draws; 開始 runs it in a worker thread on a copy of the tables
// (the window keeps answering; a progress bar follows the draws), 中止 stops
// it after the draw under way, and closing the window stops it and waits for
// it. Afterwards: the hits of each kind with their rate, its 95 % interval and
// the rate of ten random numbers, a sentence on what that means, a chart of the
// cumulative rate over the tested draws beside the random rate, and the report
// file with a button that opens its folder.
class BackTestWindow : public QDialog {
    Q_OBJECT
public:
    explicit BackTestWindow(GameKind kind, QWidget* parent = nullptr);
    ~BackTestWindow() override;

    QComboBox* Method = nullptr;
    QSpinBox* FirstDraw = nullptr;
    QSpinBox* LastDraw = nullptr;
    QPushButton* StartButton = nullptr;
    QPushButton* StopButton = nullptr;
    QProgressBar* Progress = nullptr;
    QTableWidget* Rates = nullptr;
    ClauseLabel* Sentence = nullptr;
    QComboBox* ChartKind = nullptr;
    GraphControl* Chart = nullptr;
    QLabel* ReportPath = nullptr;
    QPushButton* OpenFolderButton = nullptr;

    // Where the report goes; empty: the game's report file in the data folder.
    std::filesystem::path reportFile;
    // Runs in the worker after each tested draw, before the run looks whether
    // it is to stop (tests hold the worker there).
    std::function<void(int done)> afterEachDraw;

    void Start();
    void Stop();
    bool IsRunning() const { return worker_.joinable(); }
    bool StopRequested() const { return stop_; }
    // The last finished run.
    const std::optional<BackTestResult>& Result() const { return result_; }

protected:
    void reject() override;
    void closeEvent(QCloseEvent* event) override;

private:
    void ShowProgress();
    void Finished();
    void ShowResult();
    void DrawChart();
    void StopAndWait();
    void SetRunning(bool running);

    GameKind kind_;
    std::thread worker_;
    std::atomic<bool> stop_{false};
    std::atomic<int> done_{0};
    std::atomic<int> total_{0};
    std::shared_ptr<BackTestResult> outcome_;  // written by the worker, read once it has ended
    std::optional<BackTestResult> result_;
    QTimer* poll_ = nullptr;
};

}  // namespace digitrove
