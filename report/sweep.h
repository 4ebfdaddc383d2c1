// Sweeps: the relative error page over an operating range. One input (the design flow, the
// gas pressure or the gas temperature) is typed, point after point, into a headless copy of
// the calculator holding the same inputs, Calculate runs, and the page's rows are read as
// they are shown; nothing is computed here but the typed values. A point whose calculation
// fails is kept with the schema's own message and becomes a gap of the curve.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "inputs/input_set.h"

namespace gascalc {

class SchemaRoot;

enum class SweepVariable { Flow, Pressure, Temperature };

struct SweepVariableInfo {
  SweepVariable variable;
  std::string_view name;      // "flow", as the command line names it
  std::string_view typedKey;  // the input key each point is typed into
  std::string_view fromKey;   // the operating range: its "Мин." and "Макс." fields
  std::string_view toKey;
  std::string_view unit;  // as a failure names the point: "при 0 МПа"
};

const SweepVariableInfo& InfoOf(SweepVariable variable);
// By its command-line name; nullptr for another text.
const SweepVariableInfo* FindSweepVariable(std::string_view name);
// The caption of the variable's range panel ("Расход газа, м3/час"), the axis title.
std::string AxisTitleOf(SweepVariable variable);

inline constexpr int kMinSweepPoints = 2;
inline constexpr int kMaxSweepPoints = 10001;
inline constexpr int kDefaultSweepPoints = 201;

struct SweepRequest {
  SweepVariable variable = SweepVariable::Flow;
  double from = 0;
  double to = 0;
  int points = kDefaultSweepPoints;  // kMinSweepPoints..kMaxSweepPoints, both edges included
};

struct SweepPoint {
  std::string typed;  // the text typed into the field, as RealToText writes the value
  double value = 0;   // what the field then holds
  // The relative error page's rows 1..7 as shown; empty for a row this calculation did not
  // write (a formula before it failed) or wrote from such a row.
  std::vector<std::string> relative;
  // The failures of its calculation up to the relative error page, in order (none: on the
  // curve). They leave the rows as the failure left them: the point is a gap.
  std::vector<std::string> messages;
  // The standard volume's row (6) within the permitted error; none without a limit or when
  // the point failed.
  std::optional<bool> passes;
  // The plausibility warnings that name the swept input at this point (a temperature below
  // absolute zero, a pressure not above zero), as a report of the same inputs gives them.
  std::vector<std::string> warnings;
  bool failed() const { return !messages.empty(); }
};

struct Sweep {
  SweepRequest request;
  std::vector<std::string> captions;  // of the relative error rows 1..7
  // At the inputs as they stand: the swept field's text and the page as Calculate shows it
  // there (the marked point), and the error limit page's standard-volume row, whose text is
  // the horizontal limit line, with the failures of that page's step (at Pmin = 0).
  SweepPoint current;
  std::string limitCaption;
  std::string limitText;
  std::vector<std::string> limitMessages;
  // The permitted error of the conclusion page as the inputs give it: the second line.
  std::string permittedText;
  std::optional<double> permitted;
  std::vector<SweepPoint> points;
};

// The operating range of the variable as the inputs give it ("Мин." to "Макс."); nullopt when
// either field does not hold a complete number.
struct SweepRange {
  double from = 0;
  double to = 0;
};
std::optional<SweepRange> OperatingRange(const std::vector<InputEntry>& inputs,
                                         SweepVariable variable);

// The request's problem ("the number of points must be ..."), or empty.
std::string CheckSweepRequest(const SweepRequest& request);

// Runs a checked request over `inputs` (checked entries, as ApplyInputSet takes them).
// Each point's rows equal what a fresh calculator shows after typing `inputs`, then the
// point's value, then Calculate. The Calculate sequence of a point stops after the relative
// error page: the error limit page after it changes none of its rows, and nearly halves the
// sweep's time (BM_Sweep, one core: 27.7 ms with it, 15.6 ms without).
Sweep RunSweep(const std::vector<InputEntry>& inputs, const SweepRequest& request);

// "при 0 МПа: Ошибка вычисления в элементе MathParser; Обнаружена в позиции 12", one line a
// failed point.
std::vector<std::string> FailureLines(const Sweep& sweep);

// The parts of the range where the points do not pass, one line each: "не соответствует при
// расходе от 5 до 42 м3/час" (a lone point: "при расходе 5 м3/час").
std::vector<std::string> FailingRanges(const Sweep& sweep);

// The points as CSV (a header, then one row a point: the typed value, "ok" or "failed", the
// reason, the seven row texts, the warnings) and as JSON.
std::string RenderSweepCsv(const Sweep& sweep);
std::string RenderSweepJson(const Sweep& sweep);
// The same points for a spreadsheet in a Russian locale: a UTF-8 byte order mark, ";" between
// cells, numbers with the decimal comma, the axis title and the rows' captions as the header.
std::string RenderSweepSpreadsheetCsv(const Sweep& sweep);

}  // namespace gascalc
