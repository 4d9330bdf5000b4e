// The printouts through the program's own print path (QPrinter on the
// default printer) to a CUPS server of the test's own, with a PDF printer
// (cups-pdf) as its default; the pages that come out are rendered and looked at.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTimer>
#include <memory>
#include <unistd.h>

#include "GraphForm.h"
#include "GraphPrint.h"
#include "LotteryFiles.h"
#include "MainForm.h"
#include "MainScreen.h"
#include "PrintOutlet.h"
#include "PrintYosoSheet.h"
#include "ResultPrint.h"
#include "ScreenFactory.h"
#include "ServerProcess.h"
#include "OnModal.h"
#include "ShellRig.h"

using namespace digitrove;

namespace {

QString Str(const std::filesystem::path& p) { return QString::fromStdString(p.string()); }

void WriteText(const std::filesystem::path& path, const QString& text) {
    QFile file(Str(path));
    file.open(QIODevice::WriteOnly);
    file.write(text.toUtf8());
}

// cupsd in the foreground on a Unix socket in a scratch folder, with its own
// configuration, spool, cache and logs; clients reach it through CUPS_SERVER.
class PrintServer {
public:
    PrintServer() : printer_(QStringLiteral("digitrove-test-%1").arg(::getpid())) {
        const auto& d = dir_.Path();
        for (const char* sub : {"spool/tmp", "cache", "state", "log", "home"}) std::filesystem::create_directories(d / sub);
        socket_ = Str(d / "cups.sock");
        WriteText(d / "cupsd.conf", QStringLiteral("Listen %1\nLogLevel info\nWebInterface No\nBrowsing Off\n"
                                                   "DefaultAuthType None\n"
                                                   "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                                                   "<Policy default>\n  <Limit All>\n    Order deny,allow\n"
                                                   "  </Limit>\n</Policy>\n")
                                        .arg(socket_));
        WriteText(d / "cups-files.conf", QStringLiteral("ServerRoot %1\nRequestRoot %1/spool\nTempDir %1/spool/tmp\n"
                                                        "CacheDir %1/cache\nStateDir %1/state\n"
                                                        "AccessLog %1/log/access_log\nErrorLog %1/log/error_log\n"
                                                        "PageLog %1/log/page_log\n")
                                             .arg(Str(d)));
        environment_ = QProcessEnvironment::systemEnvironment();
        environment_.insert(QStringLiteral("CUPS_SERVER"), socket_);
        environment_.insert(QStringLiteral("HOME"), Str(d / "home"));  // no user's lpoptions
        server_ = std::make_unique<ServerProcess>(
            QStringLiteral(DIGITROVE_CUPSD),
            QStringList{QStringLiteral("-f"), QStringLiteral("-c"), Str(d / "cupsd.conf"), QStringLiteral("-s"),
                        Str(d / "cups-files.conf")},
            environment_, Str(d / "cupsd.out"));
        ready_ = WaitUntil([this] {
            return server_->Running() && Lp(DIGITROVE_LPSTAT, {QStringLiteral("-r")}).exitCode == 0;
        }, 20000);
        // The program in this process is a client of this server only.
        ::setenv("CUPS_SERVER", socket_.toUtf8().constData(), 1);
        ::setenv("HOME", (d / "home").c_str(), 1);
    }

    ~PrintServer() {
        server_->Stop();
        // cups-pdf keeps a log per printer in the system's CUPS log folder.
        std::error_code ec;
        std::filesystem::remove(std::filesystem::path("/var/log/cups") / ("cups-pdf-" + printer_.toStdString() + "_log"), ec);
    }

    bool Ready() const { return ready_; }
    const QString& Printer() const { return printer_; }

    // A cups-pdf queue of this server's own, made the default destination.
    // A server that has just started may still drop a connection now and then
    // ("Unable to connect to server"): such a command is tried again.
    CommandResult AddPdfPrinterAsDefault() {
        CommandResult added = Administer({QStringLiteral("-p"), printer_, QStringLiteral("-v"),
                                          QStringLiteral("cups-pdf:/") + printer_, QStringLiteral("-E"),
                                          QStringLiteral("-P"), QStringLiteral(DIGITROVE_CUPS_PDF_PPD)});
        if (added.exitCode != 0) return added;
        return Administer({QStringLiteral("-d"), printer_});
    }

    // Waits until job `id` of the printer is no longer pending or printing.
    bool WaitForJob(int id) {
        const QString job = QStringLiteral("%1-%2 ").arg(printer_).arg(id);
        return WaitUntil([&] {
            return Lp(DIGITROVE_LPSTAT, {QStringLiteral("-W"), QStringLiteral("completed"), QStringLiteral("-o"), printer_})
                .output.contains(job);
        }, 60000);
    }

    CommandResult Lp(const char* program, const QStringList& arguments) const {
        return RunCommand(QString::fromUtf8(program), arguments, environment_);
    }

    // lpadmin with `arguments`, tried again for up to ten seconds while it cannot connect.
    CommandResult Administer(const QStringList& arguments) const {
        CommandResult result;
        WaitUntil([&] {
            result = Lp(DIGITROVE_LPADMIN, arguments);
            return result.exitCode == 0 || !result.output.contains(QStringLiteral("Unable to connect"));
        }, 10000);
        return result;
    }

    QString Log() const {
        QFile log(Str(dir_.Path() / "log" / "error_log"));
        log.open(QIODevice::ReadOnly);
        return QString::fromLocal8Bit(log.readAll());
    }

private:
    TempFolder dir_;
    QString printer_;
    QString socket_;
    QProcessEnvironment environment_;
    std::unique_ptr<ServerProcess> server_;
    bool ready_ = false;
};

// cups-pdf writes a job of user U to /var/spool/cups-pdf/U/<title>-job_<id>.pdf
// (it reads its settings from /etc/cups only). The file of job `id` written
// since `since`, moved to `to`.
bool CollectPdf(int id, const std::filesystem::file_time_type& since, const std::filesystem::path& to) {
    const std::filesystem::path spool = "/var/spool/cups-pdf";
    const std::string suffix = "-job_" + std::to_string(id) + ".pdf";
    std::error_code ec;
    for (const auto& user : std::filesystem::directory_iterator(spool, ec)) {
        for (const auto& file : std::filesystem::directory_iterator(user.path(), ec)) {
            const std::string name = file.path().filename().string();
            if (name.size() < suffix.size() || name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0) continue;
            if (file.last_write_time(ec) < since) continue;
            std::filesystem::copy_file(file.path(), to, std::filesystem::copy_options::overwrite_existing, ec);
            std::filesystem::remove(file.path(), ec);
            return std::filesystem::exists(to);
        }
    }
    return false;
}

void ClickPrint(QWidget* dialog) {
    QWidget* button = dialog->findChild<QWidget*>(QStringLiteral("PrintButton"));
    ASSERT_NE(button, nullptr);
    QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
}


// The pages of a PDF file, rendered in grey at 40 dots an inch.
std::vector<QImage> RenderPages(const std::filesystem::path& pdf) {
    const auto folder = pdf.parent_path() / (pdf.stem().string() + "-pages");
    std::filesystem::create_directories(folder);
    const CommandResult rendered = RunCommand(QStringLiteral(DIGITROVE_PDFTOPPM),
                                              {QStringLiteral("-q"), QStringLiteral("-r"), QStringLiteral("40"), QStringLiteral("-gray"),
                                               Str(pdf), Str(folder / "page")},
                                              QProcessEnvironment::systemEnvironment());
    EXPECT_EQ(rendered.exitCode, 0) << rendered.output.toStdString();
    std::vector<QImage> pages;
    for (const QString& name : QDir(Str(folder)).entryList({QStringLiteral("page-*.pgm")}, QDir::Files, QDir::Name)) {
        pages.push_back(QImage(Str(folder / name.toStdString())).convertToFormat(QImage::Format_Grayscale8));
    }
    return pages;
}

int PageCount(const std::filesystem::path& pdf) {
    const CommandResult info = RunCommand(QStringLiteral(DIGITROVE_PDFINFO), {Str(pdf)}, QProcessEnvironment::systemEnvironment());
    for (const QString& line : info.output.split(QLatin1Char('\n'))) {
        if (line.startsWith(QStringLiteral("Pages:"))) return line.section(QLatin1Char(':'), 1).trimmed().toInt();
    }
    return -1;
}

// Dark ink, and any ink at all: pictures may come out a shade lighter or darker.
constexpr int kDark = 128;
constexpr int kNotWhite = 224;
bool Ink(const QImage& page, int x, int y, int below = kDark) { return qGray(page.pixel(x, y)) < below; }

QRect InkBounds(const QImage& page) {
    QRect bounds;
    for (int y = 0; y < page.height(); ++y) {
        for (int x = 0; x < page.width(); ++x) {
            if (Ink(page, x, y)) bounds |= QRect(x, y, 1, 1);
        }
    }
    return bounds;
}

int InkIn(const QImage& page, const QRect& box, int below = kDark) {
    const QRect inside = box & page.rect();
    int dots = 0;
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x) dots += Ink(page, x, y, below) ? 1 : 0;
    }
    return dots;
}

// Cells of `page` (8 × 8 dots, 5 mm, from the corner of its ink) that hold
// dark ink where `other`, aligned at the corner of its own ink, has no ink at
// all in the same cell grown by 2 dots: marks of one missing from the other.
// The margin lets strokes of another weight or a fraction of a dot away pass.
constexpr int kCell = 8;
int CellsWithoutCounterpart(const QImage& page, const QRect& bounds, const QImage& other, const QRect& otherBounds,
                            int& inkedCells) {
    int without = 0;
    inkedCells = 0;
    for (int y = bounds.top(); y <= bounds.bottom(); y += kCell) {
        for (int x = bounds.left(); x <= bounds.right(); x += kCell) {
            if (InkIn(page, QRect(x, y, kCell, kCell)) < 2) continue;
            ++inkedCells;
            const QRect there(x - bounds.left() + otherBounds.left() - 2, y - bounds.top() + otherBounds.top() - 2,
                              kCell + 4, kCell + 4);
            without += InkIn(other, there, kNotWhite) == 0 ? 1 : 0;
        }
    }
    return without;
}

// The page the printer gave against the same page written by the program's
// own PDF writer: the same marks, moved by the printer's margins only.
void ExpectSameMarks(const QImage& printed, const QImage& expected) {
    const QRect want = InkBounds(expected);
    const QRect got = InkBounds(printed);
    ASSERT_FALSE(want.isEmpty());
    ASSERT_FALSE(got.isEmpty()) << "a blank page";
    EXPECT_NEAR(got.width(), want.width(), 2);
    EXPECT_NEAR(got.height(), want.height(), 2);
    int wantCells = 0, gotCells = 0;
    const int missing = CellsWithoutCounterpart(expected, want, printed, got, wantCells);
    const int extra = CellsWithoutCounterpart(printed, got, expected, want, gotCells);
    EXPECT_GT(wantCells, 20);
    EXPECT_EQ(missing, 0) << "marks missing from the printed page";
    EXPECT_EQ(extra, 0) << "marks on the printed page that the printout does not draw";
}

constexpr double kFirstDate = 36527.0;

// A data folder with 120 drawn results and a calendar beyond them; the menu is up.
MainForm* StartWithResults(ShellRig& rig) {
    const DataFolder folder(rig.temp.Path());
    std::vector<double> calendar;
    std::vector<TousenRecord> rows;
    for (int k = 1; k <= 130; ++k) {
        calendar.push_back(kFirstDate + k);
        if (k <= 120) rows.push_back({static_cast<std::int16_t>(k), kFirstDate + k, static_cast<std::int16_t>(k * 37 % 1000), 1, 1, 1, 1, 1});
    }
    EXPECT_FALSE(ReplaceDataFile(folder, "Tyusen.Dat", PackTyusenFile(calendar)));
    EXPECT_FALSE(ReplaceDataFile(folder, "Tousen.Dat", PackTousenFile(rows)));
    Shell().today = kFirstDate + 121;
    Shell().screenFactory = &MakeMainScreen;
    return rig.StartUp();
}

struct Printout {
    const char* name;
    std::function<void()> print;
    int pages;
};

// The three printouts, each from where the program starts it: the results and
// graph screens' print buttons (their dialogs answered with their own print
// buttons), and the prediction screen's printout of ten numbers for the next
// draw; wired as the program wires them.
std::vector<Printout> Printouts(MainForm* menu) {
    Shell().runResultsPrint = [](QWidget* parent) { RunResultsPrint(parent); };
    Shell().runGraphPrint = [](QWidget* screen) {
        if (auto* graphs = qobject_cast<GraphForm*>(screen)) RunGraphPrint(graphs);
    };
    Shell().runPredictionPrint = [](QWidget* parent, int target, int code, const std::array<int, 10>& numbers) {
        PrintYosoSheet(parent, target, code, numbers);
    };
    const auto printFrom = [menu](const char* area, const char* dialog) {
        ClickChild(menu, area);
        MainScreen* screen = menu->OpenScreen();
        ASSERT_NE(screen, nullptr);
        OnModal(QString::fromLatin1(dialog), ClickPrint);
        ClickChild(screen, "PrintButton");
        ClickChild(screen, "ReturnButton");
        ASSERT_TRUE(WaitUntil([menu] { return menu->OpenScreen() == nullptr; }, 10000));
    };
    return {
        {"results", [=] { printFrom("CmdButton3", "ResultPrintDialog"); }, 3},  // 120 draws, 50 a page
        {"graph", [=] { printFrom("CmdButton2", "GraphPrintDialog"); }, 1},
        {"prediction",
         [=] {
             std::array<int, 10> numbers{};
             for (int i = 0; i < 10; ++i) numbers[static_cast<std::size_t>(i)] = 111 * i;
             Shell().runPredictionPrint(menu, Shell().tables.NextDrawIndex, 1, numbers);
         },
         1},
    };
}

TEST(PrintServer, PrintoutsComeOutOfTheDefaultPrinter) {
    if (::geteuid() != 0) GTEST_SKIP() << "the PDF printer's backend (cups-pdf) runs only for a server run as root";
    PrintServer server;
    ASSERT_TRUE(server.Ready()) << server.Log().toStdString();
    const CommandResult added = server.AddPdfPrinterAsDefault();
    ASSERT_EQ(added.exitCode, 0) << added.output.toStdString();

    ShellRig rig;
    MainForm* menu = StartWithResults(rig);
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(ThePrintOutlet().hasDefaultPrinter());

    const std::vector<Printout> printouts = Printouts(menu);
    int job = 0;
    for (const auto& printout : printouts) {
        SCOPED_TRACE(printout.name);
        const auto since = std::filesystem::file_time_type::clock::now() - std::chrono::seconds(2);
        printout.print();
        ASSERT_TRUE(rig.dialogs.warnings.isEmpty()) << rig.dialogs.warnings.join(QLatin1Char('\n')).toStdString();
        ++job;
        ASSERT_TRUE(server.WaitForJob(job)) << server.Log().toStdString();
        const auto pdf = rig.temp.Path() / (std::string(printout.name) + ".pdf");
        ASSERT_TRUE(CollectPdf(job, since, pdf)) << server.Log().toStdString();
        // The same printout through the program's own PDF writer, as the pages to expect.
        const auto expected = rig.temp.Path() / (std::string(printout.name) + "-expected.pdf");
        Shell().printToPdf = Str(expected);
        printout.print();
        Shell().printToPdf.clear();
        // To look at the pages: DIGITROVE_KEEP_PDF=/some/folder/ keeps copies of both.
        if (const char* keep = std::getenv("DIGITROVE_KEEP_PDF")) {
            for (const auto& file : {pdf, expected}) {
                std::filesystem::copy_file(file, keep / file.filename(), std::filesystem::copy_options::overwrite_existing);
            }
        }
        ASSERT_EQ(PageCount(pdf), printout.pages);
        ASSERT_EQ(PageCount(expected), printout.pages);
        const auto printedPages = RenderPages(pdf);
        const auto expectedPages = RenderPages(expected);
        ASSERT_EQ(printedPages.size(), static_cast<std::size_t>(printout.pages));
        ASSERT_EQ(expectedPages.size(), printedPages.size());
        for (std::size_t page = 0; page < printedPages.size(); ++page) {
            SCOPED_TRACE(page + 1);
            ExpectSameMarks(printedPages[page], expectedPages[page]);
        }
    }
    EXPECT_TRUE(rig.dialogs.warnings.isEmpty()) << rig.dialogs.warnings.join(QLatin1Char('\n')).toStdString();
}

TEST(PrintServer, WithoutAnyPrinterEachPrintoutSaysSo) {
    PrintServer server;  // a print server, and no printer on it
    ASSERT_TRUE(server.Ready()) << server.Log().toStdString();
    const CommandResult destinations = server.Lp(DIGITROVE_LPSTAT, {QStringLiteral("-d")});
    ASSERT_TRUE(destinations.output.contains(QStringLiteral("no system default destination"))) << destinations.output.toStdString();

    ShellRig rig;
    MainForm* menu = StartWithResults(rig);
    ASSERT_NE(menu, nullptr);
    EXPECT_FALSE(ThePrintOutlet().hasDefaultPrinter());
    for (const auto& printout : Printouts(menu)) {
        SCOPED_TRACE(printout.name);
        rig.dialogs.warnings.clear();
        rig.dialogs.questions.clear();
        printout.print();  // the offer of a PDF file instead is declined
        EXPECT_EQ(rig.dialogs.warnings.join(QLatin1Char('|')).toStdString(), NoPrinterText().toStdString());
        EXPECT_EQ(rig.dialogs.questions.join(QLatin1Char('|')).toStdString(), OfferPdfText().toStdString());
    }
    EXPECT_TRUE(NoPrinterText().startsWith(QStringLiteral("プリンターが見つかりません。")));
    const CommandResult jobs = server.Lp(DIGITROVE_LPSTAT, {QStringLiteral("-W"), QStringLiteral("all"), QStringLiteral("-o")});
    EXPECT_TRUE(jobs.output.trimmed().isEmpty()) << jobs.output.toStdString();
}

}  // namespace
