#pragma once

#include <QDialog>
#include <string>

#include "GameKind.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;
class QTimer;

namespace digitrove {

// Brings results in from a file or from text pasted from a results page: the
// preview (lines read, lines refused and why, registered results that would
// change) is worked out before anything is written; the import then takes the
// folder's lock, plans again on the files as they are, keeps the old files in
// Import_Backup and replaces them whole. Over sample data it asks first and
// moves the samples into Sample_Backup.
class ImportWindow : public QDialog {
    Q_OBJECT
public:
    explicit ImportWindow(GameKind kind, QWidget* parent = nullptr);

    QComboBox* GameChoice = nullptr;
    QPushButton* OpenFileButton = nullptr;
    QPlainTextEdit* SourceText = nullptr;
    QLabel* GameHint = nullptr;
    QCheckBox* OverwriteCheck = nullptr;
    QLabel* Summary = nullptr;
    QTableWidget* PreviewTable = nullptr;
    QPlainTextEdit* RefusedLines = nullptr;
    QPlainTextEdit* ChangedDraws = nullptr;
    QPushButton* ImportButton = nullptr;
    QPushButton* CloseButton = nullptr;

    GameKind Kind() const;
    // Works the preview out from the text as it is now; typing redoes it a
    // moment after the last key.
    void UpdatePreview();
    // Reads a file into the text box (UTF-8 or code page 932, line by line);
    // false when it cannot be read (told to the user).
    bool LoadFile(const QString& path);
    // Imports the text; true when the data folder was written.
    bool Import();
    bool Imported() const { return imported_; }

private:
    std::string SourceBytes() const;
    void ChooseFile();
    void PasteText();

    QTimer* previewTimer_ = nullptr;
    bool imported_ = false;
};

}  // namespace digitrove
