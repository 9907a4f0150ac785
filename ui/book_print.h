#pragma once

// A page's calculation book as the printer takes it (platform/printing.h): the book's own
// blocks (calc/book.h), the same text the clipboard gets, with the page's figure where the
// book keeps its place. The figure is drawn at print size by the code that draws it on the
// page, into a display list, so that it prints as lines, text and cells, never as a
// screenshot.

#include "calc/book.h"
#include "calc/roof.h"
#include "calc/two_rod.h"
#include "platform/printing.h"
#include "sysutils/sysutils.h"

// The document of the book, named after its title. A book without a place for a figure,
// or a figure of no size, prints as text alone. The date is left to the printing, which
// gives today's.
TPrintDocument PrintedBook(const book::Book &book, const TPrintFigure &figure = {});

// The two-rod sketch and the roof plan, with its legend and scale bar, at print size.
TPrintFigure TwoRodPrintFigure(const two_rod::Result &result, const TFormatSettings &settings);
TPrintFigure RoofPrintFigure(const roof::Result &result, const TFormatSettings &settings);
