// The report laid out on A4 portrait pages and painted with the toolkit's painter onto a
// printer or a PDF writer. Every block (a title, a table row, the signature lines) stays
// whole on one page; each section title keeps its first row with it; every page ends with
// "стр. N из M".
#pragma once

#include <QPageLayout>
#include <functional>

#include "report/comparison.h"
#include "report/report.h"

class QPagedPaintDevice;
class QPainter;
class QRectF;

namespace gascalc::print {

// A4 portrait, with the margins of a document that is filed (wider on the left).
QPageLayout ReportPageLayout();

// Told after each painted page: pages done so far and the page count.
using PageProgress = std::function<void(int done, int total)>;

// Paints a page of its own after the report's (the plot the window shows): `area` is the page
// above its footer.
using AddedPage = std::function<void(QPainter& painter, const QRectF& area)>;

// Paints `report` onto `device`, whose page layout should be ReportPageLayout(), and then
// `lastPage` when given; returns the number of pages, 0 when the device could not be painted
// on.
int PaintReport(const Report& report, QPagedPaintDevice& device, const PageProgress& progress = {},
                const AddedPage& lastPage = {});

// The comparison's form: A4 landscape, the margins of the report.
QPageLayout ComparisonPageLayout();
// Paints the comparison's form onto `device`, whose layout should be ComparisonPageLayout(): the
// title block, then the table, its columns' heads again at the top of each page; the number
// of pages, 0 when the device could not be painted on.
int PaintComparison(const PrintedComparison& printed, QPagedPaintDevice& device);

}  // namespace gascalc::print
