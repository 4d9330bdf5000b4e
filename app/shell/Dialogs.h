#pragma once

#include <QString>

class QCoreApplication;
class QWidget;

namespace digitrove {

// The program's questions, warnings and beeps. Every box is titled with the
// program's title.
class Dialogs {
public:
    virtual ~Dialogs() = default;
    virtual void Beep() = 0;
    // A Yes/No question with the question icon; true for Yes.
    virtual bool AskYesNo(QWidget* parent, const QString& text) = 0;
    // A warning with the exclamation icon and OK.
    virtual void Warn(QWidget* parent, const QString& text) = 0;
    // Information with OK.
    virtual void Inform(QWidget* parent, const QString& text) = 0;
    // A plain message: OK only, no icon.
    virtual void Notify(QWidget* parent, const QString& text) = 0;
};

// Message boxes of the desktop and its beep.
class QtDialogs : public Dialogs {
public:
    void Beep() override;
    bool AskYesNo(QWidget* parent, const QString& text) override;
    void Warn(QWidget* parent, const QString& text) override;
    void Inform(QWidget* parent, const QString& text) override;
    void Notify(QWidget* parent, const QString& text) override;
};

// Makes Qt's own dialogs and buttons (message boxes, the file dialog) speak
// Japanese like the rest of the program, whatever the desktop's language:
// installs Qt's Japanese translations from the system's Qt translations
// folder. False, leaving them English, when the translations are not
// installed (Debian's qt6-translations-l10n).
bool LoadQtJapanese(QCoreApplication* app);

// The line telling that another program (the tool, another copy of this one)
// is writing into the data folder, so nothing was written.
QString FolderInUseText();

// The question before real results (an import, a download) take the place of
// generated sample data, which moves into Sample_Backup.
QString SampleQuestion();

}  // namespace digitrove
