#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QThread>
#include <csignal>
#include <functional>
#include <sys/prctl.h>

// A server the test starts and always stops: SIGTERM (then SIGKILL) when the
// object goes, and SIGTERM from the kernel should the test itself die first.
// Its output goes to `logFile`, to be shown when something fails.
class ServerProcess {
public:
    ServerProcess(const QString& program, const QStringList& arguments, const QProcessEnvironment& environment,
                  const QString& logFile)
        : logFile_(logFile) {
        process_.setProgram(program);
        process_.setArguments(arguments);
        process_.setProcessEnvironment(environment);
        process_.setProcessChannelMode(QProcess::MergedChannels);
        process_.setStandardOutputFile(logFile);
        process_.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
        process_.start();
        process_.waitForStarted(10000);
    }
    ~ServerProcess() { Stop(); }
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;

    bool Running() const { return process_.state() == QProcess::Running; }

    void Stop() {
        if (process_.state() == QProcess::NotRunning) return;
        process_.terminate();
        if (!process_.waitForFinished(10000)) {
            process_.kill();
            process_.waitForFinished(5000);
        }
    }

    const QString& LogFile() const { return logFile_; }

private:
    QProcess process_;
    QString logFile_;
};

struct CommandResult {
    int exitCode = -1;
    QString output;  // standard output and error together
};

// Runs a client program to its end (at most 30 s).
inline CommandResult RunCommand(const QString& program, const QStringList& arguments,
                                const QProcessEnvironment& environment) {
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    CommandResult result;
    if (!process.waitForFinished(30000)) {
        process.kill();
        process.waitForFinished();
        result.output = QStringLiteral("%1 did not finish").arg(program);
        return result;
    }
    result.output = QString::fromLocal8Bit(process.readAll());
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return result;
}

// Polls `condition` every 20 ms, the event loop turning in between, until it
// holds (true) or `timeoutMs` have passed (false).
inline bool WaitUntil(const std::function<bool()>& condition, int timeoutMs) {
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > timeoutMs) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(20);
    }
    return true;
}
