/*
 * A modal dialog for entering or correcting one draw's result. The constructor lays out captions,
 * a draw combo filled from the calendar dates, and one line edit per field, then Preselect picks
 * the draw and fills the fields from the stored record. Every key press and input-method commit in
 * a field passes through eventFilter, which moves focus between fields and lets AcceptTyped
 * enforce digit-only input and length limits. The register button validates with CheckEntry,
 * extends the calendar file when needed, writes the record, and closes with accept; a data change
 * made by another program closes with reject instead.
 */
#include "TousenSet.h"

#include <QComboBox>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>

#include "CalendarAhead.h"
#include "Dialogs.h"
#include "Digits.h"
#include "FolderLock.h"
#include "MainForm.h"
#include "OleDate.h"
#include "PictureButton.h"
#include "ResultEntry.h"
#include "ScreenFitting.h"
#include "ShellContext.h"
#include "TypedKeys.h"
#include "art/Artwork.h"

namespace digitrove {
namespace {

// NUMBERS3 shows all seven captions; NUMBERS4 stops after the sixth, so it has no mini row.
const char* const kCaptions[7] = {"回数・抽選年月日", "当選数字", "ストレート", "ボックス", "セットストレート", "セットボックス", "ミニ"};
// Field 0 holds the winning number and fields 1 onward hold the prizes, in the order Preselect and
// TourokuButton_Click use.
const char* const kFieldNames[6] = {"NumberText", "StraightText", "BoxText", "SetStraightText", "SetBoxText", "MiniText"};

// TooManyDigits depends on the game's digit count; None maps to an empty string.
QString ProblemText(EntryProblem problem, GameKind kind) {
    switch (problem) {
        case EntryProblem::NoNumber: return QStringLiteral("当選数字を入力してください");
        case EntryProblem::NotANumber: return QStringLiteral("数字を入力してください");
        case EntryProblem::TooManyDigits:
            return kind == kNumbers3 ? QStringLiteral("当選数字は、3桁以内で入力してください")
                                     : QStringLiteral("当選数字は、4桁以内で入力してください");
        case EntryProblem::NoDraw: return QStringLiteral("回数・抽選年月日を選択してください");
        case EntryProblem::PrizeNotANumber: return QStringLiteral("金額は、数字だけで入力してください");
        case EntryProblem::PrizeTooLarge: return QStringLiteral("金額は、2147483647円以内で入力してください");
        case EntryProblem::AlreadyRegistered: return QStringLiteral("既に登録されています");
        case EntryProblem::None: break;
    }
    return {};
}

}  // namespace

// Index is zero-based and the shown draw number is one-based, padded to four digits. For example,
// index 41 shows "第0042回" followed by the formatted date.
QString TousenSet::ListEntry(int index, double date) {
    return QStringLiteral("第%1回　%2")
        .arg(index + 1, 4, 10, QLatin1Char('0'))
        .arg(QString::fromStdString(FormatOleDate(date)));
}

// A func_flag of 1 means add mode; selectKaisu is a one-based draw number, used only outside add
// mode.
TousenSet::TousenSet(GameKind kind_, int funcFlag, int selectKaisu, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      kind(kind_), func_flag(funcFlag), select_kaisu(selectKaisu) {
    setObjectName(kind == kNumbers3 ? QStringLiteral("TousenSet3") : QStringLiteral("TousenSet4"));
    setWindowTitle(Shell().mainForm ? Shell().mainForm->windowTitle() : AppTitle());
    setModal(true);
    // The layout uses design coordinates of 541 by 363. FitFormToScreen may shrink the window and
    // reports its scale, which decides the compact variant below.
    resize(541, 363);
    double scaleY = 1, scaleX = 1;
    FitFormToScreen(this, 363, 541, scaleY, scaleX);
    setFixedSize(size());
    auto* back = new QLabel(this);
    back->setPixmap(QPixmap::fromImage(art::EntryBackground()));
    back->setGeometry(0, 0, 541, 363);

    QFont captionFont(QStringLiteral("IPAGothic"));
    captionFont.setPixelSize(PointPixels(18));
    const int rows = kind == kNumbers3 ? 7 : 6;
    for (int i = 0; i < rows; ++i) {
        auto* caption = new QLabel(QString::fromUtf8(kCaptions[i]), this);
        caption->setFont(captionFont);
        caption->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        caption->setIndent(6);
        caption->setStyleSheet(QStringLiteral("border: 1px solid #3a3f5c; background: rgb(192,255,255); color: #12121e;"));
        // Rows step 32 pixels while each is 33 tall, so neighbouring borders share a line; the
        // last row is one pixel taller to close the frame.
        caption->setGeometry(16, 40 + 32 * i, 201, i == rows - 1 ? 34 : 33);
    }
    QFont listFont(QStringLiteral("IPAGothic"));
    listFont.setPixelSize(PointPixels(20.25));
    KaisuDateCombo = new QComboBox(this);
    KaisuDateCombo->setObjectName(QStringLiteral("KaisuDateCombo"));
    KaisuDateCombo->setFont(listFont);
    KaisuDateCombo->setGeometry(216, 40, 305, 33);
    const LotteryTables& tables = Shell().tables;
    QStringList entries;
    entries.reserve(tables.TyusenCount);
    // Combo index i is draw i + 1; TourokuButton_Click relies on this.
    for (int i = 0; i < tables.TyusenCount; ++i) entries << ListEntry(i, tables.TyusenDates[static_cast<std::size_t>(i)]);
    KaisuDateCombo->addItems(entries);

    QFont fieldFont(QStringLiteral("IPAGothic"));
    fieldFont.setPixelSize(PointPixels(18.75));
    for (int i = 0; i < FieldCount(); ++i) {
        auto* field = new QLineEdit(this);
        field->setObjectName(QString::fromLatin1(kFieldNames[i]));
        field->setFont(fieldFont);
        field->setGeometry(216, 72 + 32 * i, 305, 34);
        // The dialog filters each field, so it sees keys and input-method commits before the field
        // does.
        field->installEventFilter(this);
        fields[static_cast<std::size_t>(i)] = field;
    }

    auto* touroku = new PictureButton(this);
    touroku->setObjectName(QStringLiteral("TourokuButton"));
    touroku->setPixmap(QPixmap::fromImage(art::ButtonPicture(art::Button::Register)));
    touroku->setGeometry(16, kind == kNumbers3 ? 267 : 266, 116, 69);
    connect(touroku, &PictureButton::clicked, this, &TousenSet::TourokuButton_Click);
    auto* back2 = new PictureButton(this);
    back2->setObjectName(QStringLiteral("ReturnButton"));
    back2->setPixmap(QPixmap::fromImage(art::ButtonPicture(art::Button::Return)));
    back2->setGeometry(400, 266, 116, 69);
    connect(back2, &PictureButton::clicked, this, &TousenSet::ReturnButton_Click);
    touroku->Describe(QStringLiteral("登録"), QStringLiteral("入力した当選結果を登録します"));
    back2->Describe(QStringLiteral("戻る"), QStringLiteral("登録しないで閉じます"));
    EscapePressesReturnButton(this);

    // The combo in NUMBERS3 gets 15-point type; every other widget gets 14.
    if (scaleY != 1.0) {
        // The compact variant: smaller type, every control where it stands.
        for (QWidget* w : findChildren<QWidget*>()) {
            QFont font = w->font();
            font.setPixelSize(PointPixels(w == KaisuDateCombo && kind == kNumbers3 ? 15 : 14));
            w->setFont(font);
        }
    }
    Preselect();
    // The dialog is centred on the parent's geometry; without a parent it stays where it was
    // placed.
    if (parent) {
        const QRect p = parent->geometry();
        move(p.left() + (p.width() - width()) / 2, p.top() + (p.height() - height()) / 2);
    }
}

void TousenSet::Preselect() {
    const LotteryTables& tables = Shell().tables;
    if (func_flag == 1) {
        // A next of 0 means no draw from today on. Otherwise index next - 2 is chosen, e.g. next
        // 120 selects index 118, shown as 第0119回. An index outside the list leaves nothing
        // selected.
        const int next = FindNextDraw(tables.TyusenDates, tables.TyusenCount, Shell().today);
        // With no draw from today on, the last calendar draw is the closest fit.
        const int index = next == 0 ? tables.TyusenCount - 1 : next - 2;
        KaisuDateCombo->setCurrentIndex(index >= 0 && index < KaisuDateCombo->count() ? index : -1);
        return;
    }
    // Outside add mode, draw N selects index N - 1; a draw past the list leaves nothing selected.
    KaisuDateCombo->setCurrentIndex(select_kaisu - 1 < KaisuDateCombo->count() ? select_kaisu - 1 : -1);
    const TousenRecord* record = tables.Record(select_kaisu);
    // Fields stay empty unless a record exists and the draw is within the registered count.
    if (!record || select_kaisu > tables.TousenCount) return;
    // A negative stored number shows as an empty field.
    fields[0]->setText(record->Number >= 0 ? QString::number(record->Number) : QString());
    const std::int32_t prizes[5] = {record->Straight, record->Box, record->SetStraight, record->SetBox, record->Mini};
    for (int i = 1; i < FieldCount(); ++i) fields[static_cast<std::size_t>(i)]->setText(QString::number(prizes[i - 1]));
}

void TousenSet::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Focus goes to the number field each time the dialog appears.
    fields[0]->setFocus();
}

bool TousenSet::AcceptTyped(int index, const QString& typed) {
    const auto beep = [] { Shell().dialogs->Beep(); };
    // The number field allows 3 or 4 digits depending on the game; a prize field allows 7.
    const int limit = index == 0 ? (kind == kNumbers3 ? 3 : 4) : 7;
    // The length check counts what stays of the text: typing replaces the selection.
    QString kept = TextOutsideSelection(*fields[static_cast<std::size_t>(index)]);
    for (const QChar c : typed) {
        int code = c.unicode();
        // A dot skips both the length check and the digit filter.
        if (code != '.') {
            if (kept.trimmed().size() >= limit) {
                beep();
                return false;
            }
            FilterDigitKey(code, beep);
            // FilterDigitKey clears code to 0 for a character it rejects, which rejects the whole
            // text.
            if (code == 0) return false;
        }
        kept += c;
    }
    return true;
}

bool TousenSet::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::InputMethod) {
        return QDialog::eventFilter(watched, event);
    }
    const int n = FieldCount();
    int index = -1;
    for (int i = 0; i < n; ++i) {
        if (fields[static_cast<std::size_t>(i)] == watched) index = i;
    }
    if (index < 0) return QDialog::eventFilter(watched, event);
    if (event->type() == QEvent::InputMethod) {
        // What an input method commits is typed text: the same checks, all or nothing.
        auto* input = static_cast<QInputMethodEvent*>(event);
        const QString commit = HalfWidthDigits(input->commitString());
        // An accepted or empty commit passes through unchanged; anything else becomes an empty
        // commit. Returning false lets the field still receive the event.
        SetCommit(*input, commit.isEmpty() || AcceptTyped(index, commit) ? commit : QString());
        return false;
    }
    auto* key = static_cast<QKeyEvent*>(event);
    // Focus wraps around: Up from field 0 goes to the last field and Down from the last goes to
    // field 0.
    auto focus = [&](int i) { fields[static_cast<std::size_t>((i + n) % n)]->setFocus(); };
    if (key->key() == Qt::Key_Down) {
        focus(index + 1);
        return true;
    }
    if (key->key() == Qt::Key_Up) {
        focus(index - 1);
        return true;
    }
    // Enter moves to the next field instead of reaching a default button.
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
        focus(index + 1);
        return true;
    }
    // Tab, Backspace, Delete, Escape, the arrows...: the field and the dialog handle them.
    const QString typed = TypedText(*key);
    if (typed.isEmpty()) return false;
    // Rejected text is consumed so the field never inserts it.
    if (!AcceptTyped(index, typed)) return true;
    return TypeInto(*fields[static_cast<std::size_t>(index)], *key, typed);
}

void TousenSet::Complain(const QString& text) {
    Shell().dialogs->Beep();
    Shell().dialogs->Warn(this, text);
}

void TousenSet::TourokuButton_Click() {
    ShellContext& shell = Shell();
    EntryInput input;
    input.kind = kind;
    input.addMode = func_flag == 1;
    // With no selection, currentIndex is -1, so the draw becomes 0.
    input.draw = KaisuDateCombo->currentIndex() + 1;
    input.number = HalfWidthDigits(fields[0]->text()).toStdString();
    for (int i = 1; i < FieldCount(); ++i) {
        input.prizes[i - 1] = HalfWidthDigits(fields[static_cast<std::size_t>(i)]->text()).toStdString();
    }

    TousenRecord record;
    const EntryProblem problem = CheckEntry(input, shell.tables, record);
    // The sound also plays when the draw is already registered, as it does on success.
    if (problem == EntryProblem::AlreadyRegistered) PlaySoundAsync(13);
    if (problem != EntryProblem::None) {
        Complain(ProblemText(problem, kind));
        return;
    }
    PlaySoundAsync(13);
    setCursor(Qt::WaitCursor);
    // A draw the calendar reaches only in memory gets its date into the file first.
    std::error_code error = ExtendCalendarFileToDraw(shell, input.draw);
    if (!error) error = RegisterResult(shell.folder, kind, shell.tables, record);
    unsetCursor();
    if (error == ChangedSinceLoaded()) {
        // What the screen shows is out of date: the table reloads once it closes.
        Complain(QStringLiteral("データファイルが他のプログラムによって変更されていたため、登録しませんでした。\n"
                                "最新の内容を読み込み直します。"));
        reject();
        return;
    }
    // For a busy folder or any other error, the dialog stays open with the input intact so the
    // user can retry.
    if (error == FolderInUse()) {
        Complain(QStringLiteral("結果を保存できませんでした。入力はそのまま残っています。\n%1").arg(FolderInUseText()));
        return;
    }
    if (error) {
        Complain(QStringLiteral("結果を保存できませんでした。入力はそのまま残っています。\n%1")
                     .arg(QString::fromStdString(error.message())));
        return;
    }
    accept();
}

void TousenSet::ReturnButton_Click() {
    setCursor(Qt::WaitCursor);
    PlaySoundAsync(13);
    // Return closes without saving, through the same reject path as a stale data file.
    reject();
}

}  // namespace digitrove
