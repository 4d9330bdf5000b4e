#pragma once

#include <QString>
#include <array>
#include <cstdint>
#include <functional>

#include "PrintSurface.h"

namespace digitrove {

// Placement of a cell's text.
inline constexpr std::int16_t kAlignLeft = 0;
inline constexpr std::int16_t kAlignRight = 1;
inline constexpr std::int16_t kAlignCenter = 2;  // any other value places like kAlignLeft

// Booleans of the layouts: True is -1, False 0.
inline constexpr std::int16_t kPrintTrue = -1;
inline constexpr std::int16_t kPrintFalse = 0;

inline constexpr int kMaxHeadRows = 6;
inline constexpr int kMaxTableCells = 21;

// One header cell or one body column.
struct PrintCellDef {
    std::int16_t WidthMm = 0;
    std::int16_t Align = kAlignLeft;
    // Header cells: True rules the cell's top border, False leaves it open so
    // that the cell reads as one with the cell above. Body columns ignore it.
    std::int16_t TopLine = kPrintFalse;
};

// One printable table: ruled header rows of free cell widths above body rows
// that share one set of column widths. Positions are whole millimetres from
// the page origin.
struct PrintTableLayout {
    std::int16_t LeftMm = 0;
    std::int16_t TopMm = 0;
    std::int16_t HeadRows = 0;                                        // 0 to 6
    std::array<std::int16_t, kMaxHeadRows> HeadCols{};                // cells of header row i, 0 to 21
    std::array<std::array<PrintCellDef, kMaxTableCells>, kMaxHeadRows> HeadCell{};  // (row, cell)
    std::int16_t BodyRows = 0;                                        // body rows on one page
    std::int16_t BodyCols = 0;                                        // 0 to 21
    std::array<PrintCellDef, kMaxTableCells> BodyCol{};
};

// Millimetres to twips: mm × 56.7, rounded to the nearest twip, halves to even.
std::int32_t MmToTwips(std::int16_t mm);

// Bytes of the text in code page 932 (Shift-JIS): half-width characters
// (ASCII, half-width katakana) count 1, full-width characters 2.
int ShiftJisByteCount(const QString& text);

// The page operations of every printout, drawing on one print surface. A
// printout calls SetupPrintPage first on every page, then free texts and its
// table (DrawTableFrame, PrintHeadCell, PrintBodyCell), asks the surface for a
// new page as needed, and ends with EndPrintDoc. Coordinates are twips from the
// page origin; a text is placed with the top-left corner of its line box at
// the given point.
class PrintPage {
public:
    explicit PrintPage(PrintSurface& surface);

    PrintSurface& Surface() { return surface_; }

    // Space between a row's top and its text, and below the text (twips).
    std::int16_t PrintSpaceAbove = 20;
    std::int16_t PrintSpaceBelow = 20;
    // Line height of "M" in the print font plus both spaces (twips).
    float PrintRowHeight = 0;
    // Width of "M": one half-width character cell (twips).
    float PrintCharWidth = 0;

    // Runs once after every text of PrintTextAt when set. Printouts that keep
    // a window live do not wait here: they are drawn in steps (PrintSteps),
    // one text a step, and return to the event loop between steps.
    std::function<void()> yield;

    // Paper, coordinates, line width 6, origin 15 mm inside the printable
    // area, the print face, row spacing 20/20 and 11 points.
    void SetupPrintPage();
    // Sets the font size and recomputes PrintRowHeight and PrintCharWidth.
    void SetPrintFontSize(int points);
    // Stores both spaces and recomputes the metrics at the current size.
    void SetRowSpacing(int above, int below);
    // The text without its trailing blanks at (x, y), then one yield.
    void PrintTextAt(std::int32_t x, std::int32_t y, const QString& text);
    // The text inside a cell: right (1) and left (other) 30 twips inside the
    // edge, centred (2) by its code page 932 width; PrintSpaceAbove below the top.
    void PrintTextInCell(std::int32_t left, std::int32_t top, std::int32_t width, std::int16_t align,
                         const QString& text);
    // A title line at 16 points at (0, 3 mm); leaves the font at 11 points.
    void PrintPageTitle(const QString& text);
    // Rules the header cells and body columns; every fifth body row boundary
    // gets a thin dashed rule.
    void DrawTableFrame(const PrintTableLayout& layout);
    // Text into header cell (row, cell) or body cell (row, column), 1-based;
    // numbers beyond the layout's counts print nothing.
    void PrintHeadCell(const PrintTableLayout& layout, int row, int cell, const QString& text);
    void PrintBodyCell(const PrintTableLayout& layout, int row, int column, const QString& text);
    // Ends the document: the surface outputs every page.
    void EndPrintDoc();

    // The print face.
    static QString FaceName();

private:
    PrintSurface& surface_;
};

}  // namespace digitrove
