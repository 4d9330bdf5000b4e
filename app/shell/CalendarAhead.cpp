/*
 * Keeps the draw calendar reaching a fixed number of days past today. This happens in memory after
 * each load, and in the file when the folder lock can be taken at once. Before a result is
 * written, the file is extended up to the draw's date.
 */
#include "CalendarAhead.h"

#include <chrono>

#include "DrawCalendar.h"
#include "FolderLock.h"
#include "ShellContext.h"

namespace digitrove {

DataFileError LoadCalendarAhead(ShellContext& shell) {
    const DataFileError error = shell.tables.LoadCalendar(shell.folder);
    // The in-memory extension runs only when loading succeeded and the loaded count is above zero.
    if (!error && shell.tables.TyusenCount > 0) {
        ExtendLoadedCalendar(shell.tables, static_cast<double>(shell.today) + kCalendarDaysAhead,
                             ReadCalendarExceptions(shell.folder));
    }
    return error;
}

DataFileError KeepCalendarAhead(ShellContext& shell) {
    if (shell.folder.Contains(kTyusenFileName)) {
        // Start-up does not wait for another writer: the next start extends the file.
        const FolderLock lock(shell.folder.Root(), std::chrono::milliseconds(0));
        if (lock.Held()) {
            const CalendarExtension e = ExtendCalendarFile(
                shell.folder, static_cast<double>(shell.today) + kCalendarDaysAhead, ReadCalendarExceptions(shell.folder));
            // The exceptions file is written only when the extension actually added entries.
            if (e.added > 0) CreateCalendarExceptionsFile(shell.folder);
        }
    }
    // The calendar is reloaded after any file extension, so the tables match the file.
    return LoadCalendarAhead(shell);
}

std::error_code ExtendCalendarFileToDraw(ShellContext& shell, int draw) {
    // When the file already reaches the draw, nothing is written and no error is returned.
    if (draw <= CountTyusen(shell.folder)) return {};
    const double date = shell.tables.DrawDate(draw);
    if (!IsValidOleDate(date)) return {};
    const FolderLock lock(shell.folder.Root());
    // A lock that cannot be taken returns its error, and the file stays unchanged.
    if (!lock.Held()) return lock.Error();
    const CalendarExtension e = ExtendCalendarFile(shell.folder, date, ReadCalendarExceptions(shell.folder));
    if (!e.error && e.added > 0) CreateCalendarExceptionsFile(shell.folder);
    return e.error;
}

}  // namespace digitrove
