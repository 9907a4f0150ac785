#pragma once

// A document printed through the system's own print dialog: a calculation book with its
// figure. The layer describes it once; each backend only puts the pages on its printer
// (Qt: its printer with a painter; Win32: the printer's device context; the browser: its own
// print, from a part of the page kept for it).
//
// A document is blocks in reading order. Text is in the program's own font, so that every
// character prints on a machine without Chinese fonts, and stays text in a PDF. A figure is
// a display list (platform/display_list.h), drawn by the same code that draws it on the
// screen, at the printer's resolution; scaled to the text's width where it is wider, and
// never cut by a page's end: it goes whole onto the next page instead. Every page has the
// footer: "第 n 页 共 m 页", the date, and the program's name with its version.

#include <functional>
#include <string>
#include <variant>
#include <vector>

#include "platform/display_list.h"

struct TPrintFigure {
    display::List picture;
    int width = 0, height = 0; // the picture's own pixels, at 96 dpi
    bool operator==(const TPrintFigure &) const = default;
};

struct TPrintBlock {
    enum Kind { Title, Heading, Subheading, Paragraph, Figure } kind = Paragraph;
    std::string text;    // but for a figure: one paragraph a block, wrapped to the page
    TPrintFigure figure; // of a Figure
    bool operator==(const TPrintBlock &) const = default;
};

struct TPrintDocument {
    std::string name; // the print job's and a PDF's file name: the book's title
    std::vector<TPrintBlock> blocks;
    std::string date; // "2027-01-03", whatever the locale: the day it is printed
    bool operator==(const TPrintDocument &) const = default;
};

// The paper the pages are laid out on, in millimetres as the sheet is turned.
struct TPrintPaper {
    double Width = 210, Height = 297; // A4 portrait
    bool operator==(const TPrintPaper &) const = default;
};

// The document laid out on the paper, each page a display list in pixels at 96 dpi of the
// paper, its origin at the paper's top-left corner: its texts in the program's own font,
// its figures' commands placed and scaled, the footer last. At least one page, even for a
// document without blocks. A paper too small to hold a line, or of no finite size, is
// taken as A4.
std::vector<display::List> LayOutPages(const TPrintDocument &document,
                                       const TPrintPaper &paper = {});

// The program's name and version as the footer gives them: "避雷针计算 1.2.0".
std::string PrintFooterProgram();

// The error box's text where the printer refused the job, for the reason given.
std::string PrintRefusal(const std::string &why);

// Shows the system's print dialog for the document, on A4 portrait unless the user picks
// another paper there, and prints it laid out on that paper. Once the dialog is closed,
// done runs (as a box's continuation does, platform/dialogs.h): printed is false where the
// user cancelled (the browser does not say so: there, true). A system without a printer
// answers with its own message, never a fault; a printer, or a file printed to, that
// refuses the job where the system says nothing gets the error box (PrintRefusal), and
// printed is false. A document without a date is printed with today's.
void PrintDocument(const TPrintDocument &document,
                   const std::function<void(bool printed)> &done = {});
