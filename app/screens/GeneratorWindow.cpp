/*
 * Narrows a set of lottery numbers, either every number of the game or the ten proposals for a
 * target draw, through a chain of filters. The window loads its own copy of the game's results
 * into tables_, which feed the proposals and the recent winning numbers to exclude. Every control
 * change calls Update. Update gathers the controls into GeneratorFilters, runs GenerateNumbers,
 * and refills the count, the numbers left after each step, and the list. Print, Export and the
 * purchase book button all act on the last result_, and each one beeps instead when it is empty.
 */
#include "GeneratorWindow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSaveFile>
#include <QSpinBox>
#include <QVBoxLayout>

#include "Dialogs.h"
#include "PredictionEngine.h"
#include "ShellContext.h"
#include "StatsEngine.h"
#include "WindowLook.h"

namespace digitrove {
namespace {

// Indexed from 4 - places, so Numbers3 uses the last three names: place 0 is the hundreds.
const char* const kPlaceNames[] = {"千の位", "百の位", "十の位", "一の位"};
// Update reads one caption per step up to kGeneratorSteps, so there must be at least that many
// entries.
const char* const kStepNames[] = {"元の数字", "合計", "奇数・偶数", "高・低", "重複なし", "含む数字", "直近除外"};

// Zero-padded to the game's width: 7 becomes "007" in Numbers3 and "0007" in Numbers4.
QString Padded(int number, GameKind kind) {
    return QStringLiteral("%1").arg(number, DigitCount(kind), 10, QLatin1Char('0'));
}

// Any index other than 1 or 2, 0 included, gives the straight-and-mini caption.
QString MethodName(int index) {
    switch (index) {
        case 1: return QStringLiteral("ボックス（ゾロ目以外）");
        case 2: return QStringLiteral("ボックス（ゾロ目のみ）");
        default: return QStringLiteral("ストレート＆ミニ");
    }
}

// A pattern combo's letters: item 0 any, item 1 and 2 the two letters.
QString PatternText(const std::array<QComboBox*, 4>& combos, int places, const char* letters) {
    // Reading combos at items 1, 0 and 2 with "OE" gives "O?E". An item of -1 (no selection) also
    // counts as free.
    QString pattern;
    for (int i = 0; i < places; ++i) {
        const int item = combos[static_cast<std::size_t>(i)]->currentIndex();
        pattern += item <= 0 ? QLatin1Char('?') : QLatin1Char(letters[item - 1]);
    }
    return pattern;
}

}  // namespace

GeneratorWindow::GeneratorWindow(GameKind kind, int target, QWidget* parent)
    : QDialog(parent), kind_(kind), target_(target) {
    setObjectName(QStringLiteral("GeneratorWindow"));
    setWindowTitle(QStringLiteral("%1 数字の絞り込み").arg(QString::fromStdString(std::string(GameName(kind)))));
    resize(720, 600);
    const int places = DigitCount(kind);
    auto* layout = new QVBoxLayout(this);
    ApplyWindowLook(this, QStringLiteral("数字の絞り込み"), QStringLiteral("NUMBER GENERATOR"), 0);
    // Results are read into the window's own tables_, not the shared ones, so Proposals and
    // LastWinningNumbers see the results as they were when the window opened.
    WarnIfUnreadable(this, {tables_.LoadResults(Shell().folder, kind, TableSizing::FileSize)});

    auto* grid = new QGridLayout;
    // Makes a label for a grid cell and points its mnemonic at the buddy, which may be nullptr and
    // set later.
    auto addLabel = [&](const QString& text, QWidget* buddy, int row, int column) {
        auto* label = new QLabel(text, this);
        label->setBuddy(buddy);
        grid->addWidget(label, row, column);
    };

    Source = new QComboBox(this);
    Source->setObjectName(QStringLiteral("Source"));
    // The count offered matches the game: 10^3 numbers for Numbers3, 10^4 for Numbers4.
    Source->addItem(QStringLiteral("すべての数字（%1口）").arg(IsNumbers3(kind) ? 1000 : 10000));
    Source->addItem(QStringLiteral("第%1回の予想10口").arg(target));
    Method = new QComboBox(this);
    Method->setObjectName(QStringLiteral("Method"));
    Method->setAccessibleName(QStringLiteral("予想方式"));
    // Only Numbers3 has a choice of method; Numbers4 gets a single item, which Proposals ignores.
    if (IsNumbers3(kind)) {
        for (int m = 0; m < 3; ++m) Method->addItem(MethodName(m));
    } else {
        Method->addItem(QStringLiteral("NUMBERS4"));
    }
    Orders = new QCheckBox(QStringLiteral("並べ替えた数字も含める(&O)"), this);
    Orders->setObjectName(QStringLiteral("Orders"));
    addLabel(QStringLiteral("元の数字(&F)"), Source, 0, 0);
    auto* sourceRow = new QHBoxLayout;
    sourceRow->addWidget(Source);
    sourceRow->addWidget(Method);
    sourceRow->addWidget(Orders);
    sourceRow->addStretch();
    grid->addLayout(sourceRow, 0, 1);

    SumMin = new QSpinBox(this);
    SumMin->setObjectName(QStringLiteral("SumMin"));
    SumMin->setAccessibleName(QStringLiteral("合計の下限"));
    SumMax = new QSpinBox(this);
    SumMax->setObjectName(QStringLiteral("SumMax"));
    SumMax->setAccessibleName(QStringLiteral("合計の上限"));
    // The widest sum range is 0 to 9 per place: 0–27 for Numbers3 and 0–36 for Numbers4. Both
    // boxes start at these full bounds, which Filters reads as no sum filter.
    SumMin->setRange(0, 9 * places);
    SumMax->setRange(0, 9 * places);
    SumMin->setValue(0);
    SumMax->setValue(9 * places);
    addLabel(QStringLiteral("数字の合計(&S)"), SumMin, 1, 0);
    auto* sumRow = new QHBoxLayout;
    sumRow->addWidget(SumMin);
    sumRow->addWidget(new QLabel(QStringLiteral("～"), this));
    sumRow->addWidget(SumMax);
    sumRow->addStretch();
    grid->addLayout(sumRow, 1, 1);

    // Builds one combo per place with items free, yes and no, in the order PatternText maps to its
    // two letters.
    auto patternRow = [&](std::array<QComboBox*, 4>& combos, const char* name, const QString& what,
                          const QString& yes, const QString& no) {
        auto* row = new QHBoxLayout;
        for (int i = 0; i < places; ++i) {
            auto* combo = new QComboBox(this);
            combo->setObjectName(QStringLiteral("%1%2").arg(QLatin1String(name)).arg(i));
            combo->addItems({QStringLiteral("？"), yes, no});
            // The place name goes into the accessible name and the tooltip, so each combo can be
            // told apart without its column.
            const QString place = QString::fromUtf8(kPlaceNames[4 - places + i]);
            combo->setAccessibleName(QStringLiteral("%1 %2").arg(what, place));
            combo->setToolTip(place);
            combos[static_cast<std::size_t>(i)] = combo;
            row->addWidget(combo);
        }
        row->addStretch();
        return row;
    };
    // The label is made before its combos exist, so its buddy is set only after both pattern rows
    // are built.
    addLabel(QStringLiteral("奇数・偶数(&D)"), nullptr, 2, 0);
    grid->addLayout(patternRow(OddEven, "OddEven", QStringLiteral("奇数・偶数"), QStringLiteral("奇"),
                               QStringLiteral("偶")),
                    2, 1);
    addLabel(QStringLiteral("高(5～9)・低(0～4)(&H)"), nullptr, 3, 0);
    grid->addLayout(patternRow(HighLow, "HighLow", QStringLiteral("高・低"), QStringLiteral("高"),
                               QStringLiteral("低")),
                    3, 1);
    // The labels of the pattern rows lead to their first place.
    qobject_cast<QLabel*>(grid->itemAtPosition(2, 0)->widget())->setBuddy(OddEven[0]);
    qobject_cast<QLabel*>(grid->itemAtPosition(3, 0)->widget())->setBuddy(HighLow[0]);

    NoRepeat = new QCheckBox(QStringLiteral("同じ数字を含まない(&R)"), this);
    NoRepeat->setObjectName(QStringLiteral("NoRepeat"));
    Contains = new QLineEdit(this);
    Contains->setObjectName(QStringLiteral("Contains"));
    Contains->setAccessibleName(QStringLiteral("含む数字"));
    Contains->setPlaceholderText(QStringLiteral("例: 11（1を2つ）"));
    // The validator allows at most one digit per place, so "11" passes in Numbers3 but "1111" does
    // not.
    Contains->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,%1}").arg(places)), Contains));
    Contains->setMaximumWidth(160);
    NotLast = new QSpinBox(this);
    NotLast->setObjectName(QStringLiteral("NotLast"));
    NotLast->setAccessibleName(QStringLiteral("除く当選数字の回数"));
    // 0 means no exclusion, as the label beside it says; Filters passes the value as is.
    NotLast->setRange(0, kMaxDrawNumber);
    addLabel(QStringLiteral("含む数字(&C)"), Contains, 4, 0);
    auto* containsRow = new QHBoxLayout;
    containsRow->addWidget(Contains);
    containsRow->addWidget(NoRepeat);
    containsRow->addStretch();
    grid->addLayout(containsRow, 4, 1);
    addLabel(QStringLiteral("直近(&L)"), NotLast, 5, 0);
    auto* lastRow = new QHBoxLayout;
    lastRow->addWidget(NotLast);
    lastRow->addWidget(new QLabel(QStringLiteral("回の当選数字を除く（0: 除かない）"), this));
    lastRow->addStretch();
    grid->addLayout(lastRow, 5, 1);
    layout->addLayout(grid);

    Count = new QLabel(this);
    Count->setObjectName(QStringLiteral("Count"));
    QFont countFont = Count->font();
    countFont.setBold(true);
    countFont.setPixelSize(countFont.pixelSize() + 4);
    Count->setFont(countFont);
    Steps = new ClauseLabel(QString(), this);
    Steps->setObjectName(QStringLiteral("Steps"));
    Steps->setMinimumWidth(Steps->fontMetrics().averageCharWidth() * 60);  // a few lines at least, not a column
    layout->addWidget(Count);
    layout->addWidget(Steps);

    Numbers = new QListWidget(this);
    Numbers->setObjectName(QStringLiteral("Numbers"));
    Numbers->setAccessibleName(QStringLiteral("絞り込んだ数字"));
    Numbers->setSelectionMode(QAbstractItemView::ExtendedSelection);
    Numbers->setFlow(QListView::LeftToRight);
    Numbers->setWrapping(true);
    Numbers->setResizeMode(QListView::Adjust);
    Numbers->setUniformItemSizes(true);
    // A fixed grid cell, wider for four digits, keeps the numbers in even columns when the list
    // wraps.
    Numbers->setGridSize(QSize(IsNumbers3(kind) ? 52 : 62, 24));
    Numbers->setStyleSheet(QStringLiteral("QListWidget { background: white; color: #1E2235; border: 1px solid #A7AFCF; }"
                                          "QListWidget::item:selected { background: rgb(255,0,0); color: white; }"));
    QFont numberFont(QStringLiteral("Liberation Mono"));
    numberFont.setPixelSize(16);
    Numbers->setFont(numberFont);
    layout->addWidget(Numbers, 1);

    auto* buttons = new QHBoxLayout;
    PrintButton = new QPushButton(QStringLiteral("印刷(&P)"), this);
    PrintButton->setObjectName(QStringLiteral("PrintButton"));
    ExportButton = new QPushButton(QStringLiteral("書き出し(&E)"), this);
    ExportButton->setObjectName(QStringLiteral("ExportButton"));
    BookButton = new QPushButton(QStringLiteral("購入記録へ(&B)"), this);
    BookButton->setObjectName(QStringLiteral("BookButton"));
    BookButton->setToolTip(QStringLiteral("選んだ数字（選んでいなければすべて）を購入記録に入れます"));
    CloseButton = new QPushButton(QStringLiteral("閉じる"), this);
    CloseButton->setObjectName(QStringLiteral("CloseButton"));
    // No button takes Enter on focus; Enter presses the book button, the one default.
    for (QPushButton* b : {PrintButton, ExportButton, BookButton, CloseButton}) b->setAutoDefault(false);
    BookButton->setDefault(true);
    buttons->addWidget(PrintButton);
    buttons->addWidget(ExportButton);
    buttons->addStretch();
    buttons->addWidget(BookButton);
    buttons->addWidget(CloseButton);
    layout->addLayout(buttons);

    // Tab order follows the grid row by row, with one step per place in each pattern row, so its
    // length depends on the game.
    std::vector<QWidget*> chain = {Source, Method, Orders, SumMin, SumMax};
    for (int i = 0; i < places; ++i) chain.push_back(OddEven[static_cast<std::size_t>(i)]);
    for (int i = 0; i < places; ++i) chain.push_back(HighLow[static_cast<std::size_t>(i)]);
    chain.insert(chain.end(), {Contains, NoRepeat, NotLast, Numbers, PrintButton, ExportButton, BookButton, CloseButton});
    for (std::size_t i = 1; i < chain.size(); ++i) setTabOrder(chain[i - 1], chain[i]);

    // Every control works the set out again at once.
    connect(Source, &QComboBox::currentIndexChanged, this, &GeneratorWindow::Update);
    connect(Method, &QComboBox::currentIndexChanged, this, &GeneratorWindow::Update);
    connect(Orders, &QCheckBox::toggled, this, &GeneratorWindow::Update);
    // Each sum box bounds the other, so SumMin can never pass SumMax: with max at 20, min stops at
    // 20.
    connect(SumMin, &QSpinBox::valueChanged, this, [this](int v) {
        SumMax->setMinimum(v);
        Update();
    });
    connect(SumMax, &QSpinBox::valueChanged, this, [this](int v) {
        SumMin->setMaximum(v);
        Update();
    });
    for (int i = 0; i < places; ++i) {
        connect(OddEven[static_cast<std::size_t>(i)], &QComboBox::currentIndexChanged, this, &GeneratorWindow::Update);
        connect(HighLow[static_cast<std::size_t>(i)], &QComboBox::currentIndexChanged, this, &GeneratorWindow::Update);
    }
    connect(NoRepeat, &QCheckBox::toggled, this, &GeneratorWindow::Update);
    connect(Contains, &QLineEdit::textChanged, this, &GeneratorWindow::Update);
    connect(NotLast, &QSpinBox::valueChanged, this, &GeneratorWindow::Update);
    connect(PrintButton, &QPushButton::clicked, this, &GeneratorWindow::Print);
    connect(ExportButton, &QPushButton::clicked, this, &GeneratorWindow::Export);
    connect(BookButton, &QPushButton::clicked, this, &GeneratorWindow::PutIntoBook);
    connect(CloseButton, &QPushButton::clicked, this, &QDialog::reject);
    Update();
}

GeneratorFilters GeneratorWindow::Filters() const {
    const int places = DigitCount(kind_);
    GeneratorFilters f;
    f.orders = Orders->isChecked();
    // A sum filter is set only when narrower than the full span. In Numbers3, 0–27 leaves sumMin
    // and sumMax unset, while 5–27 sets both.
    if (SumMin->value() > 0 || SumMax->value() < 9 * places) {
        f.sumMin = SumMin->value();
        f.sumMax = SumMax->value();
    }
    const QString oddEven = PatternText(OddEven, places, "OE");
    const QString highLow = PatternText(HighLow, places, "HL");
    if (oddEven.count(QLatin1Char('?')) < places) f.oddEven = oddEven.toStdString();
    if (highLow.count(QLatin1Char('?')) < places) f.highLow = highLow.toStdString();
    f.noRepeat = NoRepeat->isChecked();
    // The digit text goes in as typed; the validator has already limited it to at most one digit
    // per place.
    f.contains = Contains->text().toStdString();
    f.notLast = NotLast->value();
    return f;
}

std::vector<int> GeneratorWindow::Proposals() {
    // A target below 1 gives an empty source, so the result is empty too.
    if (target_ < 1) return {};
    // New engines are built on the window's tables_ for each call, so a change of method predicts
    // again from the same results.
    StatsEngine stats(tables_);
    PredictionEngine engine(tables_, stats);
    YosoNumbers numbers{};
    if (!IsNumbers3(kind_)) {
        engine.PredictNumbers4(target_, numbers);
    } else if (Method->currentIndex() <= 0) {
        engine.PredictStraightMini(target_, numbers);
    } else {
        // Method item 2 passes true to PredictBox, matching the caption for doubles only; item 1
        // passes false.
        engine.PredictBox(target_, Method->currentIndex() == 2, numbers);
    }
    // The fixed-size prediction becomes the source list in its own order.
    return {numbers.begin(), numbers.end()};
}

void GeneratorWindow::Update() {
    const bool proposals = Source->currentIndex() == 1;
    // Method only matters for proposals in Numbers3, so it is disabled otherwise.
    Method->setEnabled(proposals && IsNumbers3(kind_));
    const GeneratorFilters f = Filters();
    if (CheckGeneratorFilters(kind_, f)) return;  // the controls never give one; kept safe all the same
    const std::vector<int> source = proposals ? Proposals() : AllNumbers(kind_);
    // The last notLast winning numbers from tables_ are passed for the exclusion step; with 0 the
    // filter does not apply.
    result_ = GenerateNumbers(kind_, source, f, LastWinningNumbers(tables_, f.notLast));
    Count->setText(QStringLiteral("該当 %1口").arg(result_.numbers.size()));
    QStringList steps;
    // Each step's count is what remains after it, e.g. 1000 → 550 → 275, reading left to right in
    // the order of the filters.
    for (int s = 0; s < kGeneratorSteps; ++s) {
        steps << QStringLiteral("%1 %2").arg(QString::fromUtf8(kStepNames[s])).arg(result_.counts[static_cast<std::size_t>(s)]);
    }
    Steps->setText(QStringLiteral("絞り込みごとの残り: ") + steps.join(QStringLiteral(" → ")));
    // Repainting is held off while up to 10000 items are cleared and added in one call.
    Numbers->setUpdatesEnabled(false);
    Numbers->clear();
    QStringList texts;
    texts.reserve(static_cast<qsizetype>(result_.numbers.size()));
    for (const int n : result_.numbers) texts << Padded(n, kind_);
    Numbers->addItems(texts);
    Numbers->setUpdatesEnabled(true);
}

std::vector<int> GeneratorWindow::ChosenNumbers() const {
    std::vector<int> chosen;
    for (int row = 0; row < Numbers->count(); ++row) {
        // List row i is result_.numbers[i], since Update adds them in that order, so the selection
        // maps straight back to numbers.
        if (Numbers->item(row)->isSelected()) chosen.push_back(result_.numbers[static_cast<std::size_t>(row)]);
    }
    // With nothing selected, every number in the result is chosen.
    return chosen.empty() ? result_.numbers : chosen;
}

QStringList GeneratorWindow::FilterLines() const {
    const GeneratorFilters f = Filters();
    QStringList lines;
    // The first line names the source, and for proposals it also names the target draw and the
    // method caption.
    lines << (Source->currentIndex() == 1
                  ? QStringLiteral("元の数字: 第%1回の予想10口（%2）").arg(target_).arg(Method->currentText())
                  : QStringLiteral("元の数字: すべての数字"));
    if (f.orders) lines << QStringLiteral("並べ替えた数字も含める");
    // sumMin and sumMax are always set together by Filters, so testing one is enough.
    if (f.sumMin) lines << QStringLiteral("数字の合計: %1～%2").arg(*f.sumMin).arg(*f.sumMax);
    // Turns pattern letters back into the captions of the combos; '?' and any other letter show as
    // the free mark.
    auto japanese = [](const std::string& pattern) {
        QString text;
        for (const char c : pattern) {
            text += c == 'O' ? QStringLiteral("奇") : c == 'E' ? QStringLiteral("偶") : c == 'H' ? QStringLiteral("高")
                  : c == 'L' ? QStringLiteral("低") : QStringLiteral("？");
        }
        return text;
    };
    if (!f.oddEven.empty()) lines << QStringLiteral("奇数・偶数: %1").arg(japanese(f.oddEven));
    if (!f.highLow.empty()) lines << QStringLiteral("高・低: %1").arg(japanese(f.highLow));
    if (f.noRepeat) lines << QStringLiteral("同じ数字を含まない");
    if (!f.contains.empty()) lines << QStringLiteral("含む数字: %1").arg(QString::fromStdString(f.contains));
    if (f.notLast > 0) lines << QStringLiteral("直近%1回の当選数字を除く").arg(f.notLast);
    return lines;
}

void GeneratorWindow::Print() {
    ShellContext& shell = Shell();
    if (result_.numbers.empty()) {
        shell.dialogs->Beep();
        return;
    }
    // Printing goes through the shell's hook and does nothing when no hook is set.
    if (shell.runNumberSetPrint) shell.runNumberSetPrint(this, kind_, FilterLines(), result_.numbers);
}

bool GeneratorWindow::Export() {
    ShellContext& shell = Shell();
    if (result_.numbers.empty()) {
        shell.dialogs->Beep();
        return false;
    }
    const QString title = QStringLiteral("書き出すファイル");
    const QString filter = QStringLiteral("テキスト (*.txt);;CSV (*.csv)");
    // The shell's chooser is used when one is set, so a caller can supply the path; otherwise a
    // save dialog suggests numbers.txt.
    const QString path = shell.chooseSaveFile ? shell.chooseSaveFile(this, title, filter)
                                              : QFileDialog::getSaveFileName(this, title, QStringLiteral("numbers.txt"), filter);
    // An empty path means the choice was cancelled, and nothing is written.
    if (path.isEmpty()) return false;
    QString text;
    // The extension is checked without regard to case, so "NUMBERS.CSV" also gets the plain
    // one-column form.
    if (path.endsWith(QStringLiteral(".csv"), Qt::CaseInsensitive)) {
        // One column with its header; the filters stay out of a CSV file.
        text = QStringLiteral("number\n");
    } else {
        // A text file holds the filter lines, the count, a blank line and then one padded number
        // per line.
        text = FilterLines().join(QLatin1Char('\n')) + QStringLiteral("\n該当 %1口\n\n").arg(result_.numbers.size());
    }
    for (const int n : result_.numbers) text += Padded(n, kind_) + QLatin1Char('\n');
    const QByteArray bytes = text.toUtf8();
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // open, a short write or a failed commit leaves any old file as it was and shows a warning.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        shell.dialogs->Warn(this, QStringLiteral("書き出せませんでした。\n%1").arg(path));
        return false;
    }
    shell.dialogs->Inform(this, QStringLiteral("%1口を書き出しました。\n%2").arg(result_.numbers.size()).arg(path));
    return true;
}

void GeneratorWindow::PutIntoBook() {
    if (result_.numbers.empty()) {
        Shell().dialogs->Beep();
        return;
    }
    // The chosen numbers (the selection, or all of them) are handed on through the signal; the
    // window does not write the book itself.
    emit AddToBookRequested(ChosenNumbers());
}

}  // namespace digitrove
