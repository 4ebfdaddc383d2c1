/*
 * Builds the method guide: an overview, one entry per result row of both pages, the constants, the
 * rules, the conclusion and gas pages, and one entry per input field. Dependencies are found by
 * experiment: each field is moved through the Calculator, and the row states are compared with a
 * baseline. RowEntry collects the constants that the row formulas read, and the constants and
 * rules entries use that list, so the rows must be described first. GuideText flattens the entries
 * into plain text.
 */
#include "report/method_guide.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <set>
#include <span>
#include <string_view>

#include "formula/formula_evaluator.h"
#include "formula/formula_notation.h"
#include "inputs/field_hints.h"
#include "inputs/input_keys.h"
#include "report/assessment.h"
#include "report/calculator.h"
#include "report/failure_text.h"
#include "report/gas_properties.h"
#include "report/plausibility.h"
#include "sheets/assessment_sheet.h"
#include "sheets/error_limit_sheet.h"
#include "sheets/flow_sheet.h"
#include "sheets/gas_sheet.h"
#include "sheets/relative_error_sheet.h"
#include "sheets/result_rows.h"
#include "sheets/schema_root.h"
#include "sheets/sheet_parts.h"
#include "values/conversions.h"
#include "values/edit_field.h"
#include "values/message_text.h"

namespace gascalc {
namespace {

// What each row means, in the order of the rows; the formula and what it reads are the
// element's own.
constexpr std::string_view kRelativeMeaning[kResultRowCount] = {
    "Погрешность датчика абсолютного давления в рабочей точке (при давлении газа со страницы "
    "«Давление газа»): основная, по классу точности, и дополнительная, от температуры "
    "окружающей среды.",
    "Погрешность канала давления в рабочей точке: погрешность датчика (строка 1) вместе с "
    "приведенной погрешностью вычислителя по каналу давления, отнесенной к давлению газа.",
    "Погрешность датчика температуры в рабочей точке: его абсолютная погрешность при "
    "температуре газа, отнесенная к абсолютной температуре газа.",
    "Погрешность канала температуры в рабочей точке: погрешность датчика (строка 3) вместе с "
    "погрешностью вычислителя по каналу температуры.",
    "Погрешность объема газа при рабочих условиях при расчетном расходе: погрешность счетчика "
    "вместе с приведенной погрешностью вычислителя по каналу расхода, отнесенной к расчетному "
    "расходу.",
    "Погрешность объема газа, приведенного к стандартным условиям, в рабочей точке: объем при "
    "рабочих условиях (строка 5), вычислитель и каналы давления (строка 2) и температуры "
    "(строка 4). Эту строку заключение сравнивает с допускаемой погрешностью.",
    "Погрешность энергосодержания в рабочей точке: объем при стандартных условиях (строка 6) "
    "и погрешность определения теплоты сгорания, введенная на странице «Характеристики "
    "измеряемой среды».",
};
constexpr std::string_view kLimitMeaning[kResultRowCount] = {
    "Погрешность датчика абсолютного давления при наименьшем давлении рабочего диапазона, с "
    "дополнительной погрешностью от диапазона температуры окружающей среды.",
    "Погрешность канала давления при наименьшем давлении: строка 1 вместе с приведенной "
    "погрешностью вычислителя по каналу давления.",
    "Погрешность датчика температуры при наибольшем отклонении температуры газа от 20 °C, "
    "отнесенная к наименьшей температуре газа рабочего диапазона.",
    "Погрешность канала температуры при наименьшей температуре: строка 3 вместе с абсолютной "
    "погрешностью вычислителя по каналу температуры.",
    "Погрешность объема газа при рабочих условиях при наименьшем расходе рабочего диапазона: "
    "погрешность счетчика вместе с приведенной погрешностью вычислителя, отнесенной к "
    "наименьшему расходу.",
    "Предел погрешности объема газа, приведенного к стандартным условиям, при Tmin, Pmin и "
    "наименьшем расходе: строки 2, 4 и 5 (строки 2 и 4 такими, как они показаны, то есть "
    "округленными), вычислитель по каналу расхода и составляющая методики. Эту строку "
    "заключение сравнивает с допускаемой погрешностью.",
    "Наибольшая погрешность энергосодержания: строка 6 вместе с составляющей методики, а не с "
    "погрешностью теплоты сгорания, введенной на странице «Характеристики измеряемой среды».",
};

// What the formulas' unnamed constants are, by the symbol the working gives them.
struct ConstantMeaning {
  std::string_view symbol;
  std::string_view meaning;
};
// Meanings of unnamed constants, looked up by the symbol the formula shows for the argument.
constexpr ConstantMeaning kConstantMeanings[] = {
    {"a",
     "множитель дополнительной погрешности датчика давления от температуры окружающей "
     "среды"},
    {"b",
     "постоянная часть дополнительной погрешности датчика давления от температуры "
     "окружающей среды"},
    {"T0", "перевод температуры из °C в K"},
    {"θP", "коэффициент влияния давления на объем, приведенный к стандартным условиям"},
    {"θt", "коэффициент влияния температуры на объем, приведенный к стандартным условиям"},
};

// The argument's own name wins; otherwise the symbol is looked up in the table, and an unknown
// symbol falls back to a generic phrase.
std::string_view ConstantMeaningOf(std::string_view symbol, const ArgumentName& name) {
  if (!name.name.empty()) return name.name;
  for (const ConstantMeaning& each : kConstantMeanings) {
    if (each.symbol == symbol) return each.meaning;
  }
  return "постоянная методики";
}

// These three helpers choose the formula, the row fields and the page name by the errorLimit flag,
// so both pages are handled by the same loops.
FormulaEvaluator& RowFormula(SchemaRoot& root, bool errorLimit, int row) {
  return errorLimit ? root.errorLimitFormula(row) : root.relativeErrorFormula(row);
}
ResultRows& RowsOfPage(SchemaRoot& root, bool errorLimit) {
  return errorLimit ? root.errorLimit().rows() : root.relativeError().rows();
}
const char* PageOf(bool errorLimit) {
  return errorLimit ? kErrorLimitPage : kRelativeErrorPage;
}

// A row as one calculation left it, to tell whether another calculation changed it.
struct RowState {
  double unrounded = 0;
  FormulaError error = FormulaError::None;
  std::string text;
  bool stale = false;
  // Defaulted equality compares all four members, so a change in the unrounded value, the error
  // kind, the shown text or the stale mark counts as a change.
  bool operator==(const RowState&) const = default;
};
using PageStates = std::vector<RowState>;  // relative rows 1..7, then the limit's 1..7

// Relative rows come first, then the limit rows, so a row's index is row - 1, plus kResultRowCount
// for the limit page.
PageStates ReadRows(SchemaRoot& root) {
  PageStates states;
  for (bool errorLimit : {false, true}) {
    for (int row = 1; row <= kResultRowCount; ++row) {
      const FormulaEvaluator& formula = RowFormula(root, errorLimit, row);
      const EditField& field = RowsOfPage(root, errorLimit).field(row);
      states.push_back({formula.lastResult(), formula.errorKind(), field.text(), field.stale()});
    }
  }
  return states;
}

// Which rows depend on each numeric input: the input is moved up and down, a little and a
// lot, from its default, and a row that any of these calculations changes depends on it
// (moving it a lot shows an input that a larger or smaller one hides at the default, as the
// largest deviation of the gas temperature from 20 °C hides one end of the range). A move
// after which a formula fails is left out.
struct Dependencies {
  std::vector<std::vector<bool>> rowsOf;  // per FieldKey, per row as in PageStates
};

// First calculates the defaults and keeps a snapshot and a baseline. For each field, each move
// starts again from that snapshot, so moves never add up. A row is marked when any move changes
// its state.
Dependencies FindDependencies(Calculator& calculator) {
  calculator.Reset();
  calculator.Calculate();
  const SchemaRoot::Snapshot calculated = calculator.Snapshot();
  const PageStates base = ReadRows(calculator.root());
  Dependencies found;
  for (const FieldKey& key : FieldKeys()) {
    std::vector<bool> rows(base.size(), false);
    calculator.Restore(calculated);
    const double value = TextToReal(key.field(calculator.root()).text());
    // The step is half the value's size, with a floor of 0.5. For example, value 4 gives step 2
    // and the moves 6, 3, 204 and -196; value 0.5 gives 1, 0.25, 50.5 and -49.5.
    const double step = std::max(std::fabs(value), 1.0) / 2;
    for (double moved : {value + step, value - step / 2, value + 100 * step, value - 100 * step}) {
      calculator.Restore(calculated);
      calculator.Type(key.key, RealToText(moved));
      calculator.Calculate();
      // A failed calculation leaves rows stale or in error, and comparing them would mark rows
      // that do not really depend on the field.
      if (calculator.failed()) continue;
      const PageStates now = ReadRows(calculator.root());
      for (std::size_t i = 0; i < now.size(); ++i) rows[i] = rows[i] || !(now[i] == base[i]);
    }
    found.rowsOf.push_back(std::move(rows));
  }
  // Leaves the calculator reset and freshly calculated at its defaults, the state that the rest of
  // MethodGuide reads.
  calculator.Reset();
  calculator.Calculate();
  return found;
}

std::string Quoted(std::string_view text) {
  return "«" + std::string(text) + "»";
}

// Gives, for example, «caption» (страница «page»).
std::string FieldName(const FieldKey& key) {
  return Quoted(Trimmed(key.caption)) + " (страница " + Quoted(PageCaption(key.page)) + ")";
}

// "«PAGE» — 1, 2; «PAGE» — 6" for the rows marked, or "" for none.
std::string RowList(const std::vector<bool>& rows) {
  std::string text;
  for (bool errorLimit : {false, true}) {
    std::string numbers;
    int count = 0;
    for (int row = 1; row <= kResultRowCount; ++row) {
      // Maps a page and row to the PageStates index, the same layout that ReadRows builds.
      const std::size_t at = static_cast<std::size_t>((errorLimit ? kResultRowCount : 0) + row - 1);
      if (!rows[at]) continue;
      numbers += (numbers.empty() ? "" : ", ") + std::to_string(row);
      ++count;
    }
    if (count == 0) continue;
    // For example, relative rows 1 and 2 and limit row 6 give "«relative page» — строки 1, 2;
    // «limit page» — строка 6". The singular form is used when only one row is marked.
    text += (text.empty() ? "" : "; ") + Quoted(PageOf(errorLimit)) +
            (count == 1 ? " — строка " : " — строки ") + numbers;
  }
  return text;
}

// The arguments a formula uses (an argument it does not read has no %k in its text).
bool Uses(const FormulaEvaluator& formula, int k) {
  const std::string mark = "%" + std::to_string(k);
  const std::string_view text = formula.text();
  for (std::size_t at = text.find(mark); at != std::string_view::npos;
       at = text.find(mark, at + 1)) {
    const std::size_t after = at + mark.size();
    // A mark counts only if no digit follows it. For example, in "%12+%1" the search for "%1"
    // skips position 0 because '2' follows, and then matches at the end.
    if (after >= text.size() || text[after] < '0' || text[after] > '9') return true;
  }
  return false;
}

struct Constant {
  std::string symbol;
  std::string value;  // as the formula reads it, with its unit
  std::string meaning;
  std::string where;  // "«PAGE», строка N"
};

// An argument that is fixed or unnamed is shown as a constant with the value it read in the last
// calculation, or "?" if it read none, and is recorded when constants is given. A named argument
// is shown with its unit and page. When argumentNames is shorter than the arguments, the missing
// entries default to unnamed.
std::string ArgumentLine(const FormulaEvaluator& formula, int k, std::vector<Constant>* constants,
                         const std::string& where) {
  const auto index = static_cast<std::size_t>(k - 1);
  const std::vector<ArgumentName>& names = formula.argumentNames();
  const ArgumentName name = index < names.size() ? names[index] : ArgumentName{};
  const std::string symbol = formula.argumentSymbol(k);
  const std::string unit = name.unit.empty() ? "" : ", " + name.unit;
  if (name.fixed || name.name.empty()) {
    const std::optional<double> read = formula.lastArguments()[index];
    const std::string value = read ? ArgumentValueText(*read) : std::string("?");
    const std::string meaning(ConstantMeaningOf(symbol, name));
    if (constants != nullptr) {
      constants->push_back(
          {symbol, value + (name.unit.empty() ? "" : " " + name.unit), meaning, where});
    }
    return "  " + symbol + " = " + value + (name.unit.empty() ? "" : " " + name.unit) + " — " +
           meaning + " (постоянная)";
  }
  std::string line = "  " + symbol + " — " + name.name + unit;
  if (!name.page.empty()) line += ", поле страницы " + Quoted(name.page);
  return line;
}

// Builds one row's entry: its key and title, the row's meaning, the formula, one line for each
// argument the formula text uses, and the fields that FindDependencies marked for this row.
GuideEntry RowEntry(SchemaRoot& root, bool errorLimit, int row, const Dependencies& dependencies,
                    std::vector<Constant>& constants) {
  const FormulaEvaluator& formula = RowFormula(root, errorLimit, row);
  const std::string where = Quoted(PageOf(errorLimit)) + ", строка " + std::to_string(row);
  GuideEntry entry{RowGuideKey(errorLimit, row),
                   where + ": " + std::string(Trimmed(RowsOfPage(root, errorLimit).caption(row))),
                   {}};
  const auto at = static_cast<std::size_t>(row - 1);
  entry.lines.emplace_back(errorLimit ? kLimitMeaning[at] : kRelativeMeaning[at]);
  entry.lines.push_back("Формула: " + FormulaInOrdinaryNotation(formula) + ", где");
  for (int k = 1; k <= formula.argumentCount(); ++k) {
    if (Uses(formula, k)) entry.lines.push_back(ArgumentLine(formula, k, &constants, where));
  }
  std::string fields;
  // This is the same index layout as PageStates, so the limit rows are offset by kResultRowCount.
  const std::size_t rowIndex = (errorLimit ? kResultRowCount : 0) + at;
  const std::span<const FieldKey> keys = FieldKeys();
  for (std::size_t i = 0; i < keys.size(); ++i) {
    if (!dependencies.rowsOf[i][rowIndex]) continue;
    fields += (fields.empty() ? "" : ", ") + FieldName(keys[i]);
  }
  entry.lines.push_back(fields.empty() ? "Ни от одного поля исходных данных строка не зависит."
                                       : "Зависит от полей: " + fields + ".");
  return entry;
}

// Constants that share a symbol, value and meaning become one line, their places joined with "; "
// in the order first seen. For example, the same constant read by relative row 3 and limit row 3
// lists both places.
GuideEntry ConstantsEntry(const std::vector<Constant>& constants) {
  GuideEntry entry{"constants", "Постоянные методики", {}};
  entry.lines.emplace_back(
      "Числа, которые формулы читают как постоянные, а не из полей исходных данных (числа, "
      "записанные в самих формулах, видны в формулах строк):");
  std::vector<Constant> merged;
  for (const Constant& constant : constants) {
    auto same = std::find_if(merged.begin(), merged.end(), [&constant](const Constant& each) {
      return each.symbol == constant.symbol && each.value == constant.value &&
             each.meaning == constant.meaning;
    });
    if (same == merged.end()) {
      merged.push_back(constant);
    } else {
      same->where += "; " + constant.where;
    }
  }
  for (const Constant& constant : merged) {
    entry.lines.push_back("  " + constant.symbol + " = " + constant.value + " — " +
                          constant.meaning + " (" + constant.where + ")");
  }
  return entry;
}

GuideEntry RulesEntry(const Dependencies& dependencies, const std::vector<Constant>& constants) {
  GuideEntry entry{"rules", "Правила, которые стоит знать", {}};
  entry.lines.push_back(
      std::string("Правило расчетного расхода. Когда вводят расчетный расход, программа сама "
                  "ставит погрешность счетчика: ") +
      kMeterErrorBelowLowerLimit +
      " %, если расход меньше нижнего предела измерения счетчика (Q < Qmin), иначе " +
      kMeterErrorFromLowerLimit +
      " %. Введенная раньше погрешность счетчика при этом заменяется; страница «Расход газа» "
      "говорит об этом строкой под полями и подсказкой поля, пока погрешность не введут снова. "
      "Правило срабатывает только при изменении расчетного расхода: погрешность счетчика можно "
      "исправить после него.");
  std::string ownConstants;
  for (const Constant& constant : constants) {
    // Only constants read on the limit page are kept, and a symbol already listed is skipped, so
    // each appears once, with its first value.
    if (constant.where.find(kErrorLimitPage) == std::string::npos) continue;
    if (ownConstants.find(constant.symbol + " = ") != std::string::npos) continue;
    ownConstants += (ownConstants.empty() ? "" : ", ") + constant.symbol + " = " + constant.value;
  }
  std::string unread;
  const std::span<const FieldKey> keys = FieldKeys();
  for (std::size_t i = 0; i < keys.size(); ++i) {
    const std::vector<bool>& rows = dependencies.rowsOf[i];
    // The first kResultRowCount flags belong to the relative page and the rest to the limit page.
    // A field is listed when it changes some relative row but no limit row.
    const bool relative =
        std::any_of(rows.begin(), rows.begin() + kResultRowCount, [](bool read) { return read; });
    const bool limit =
        std::any_of(rows.begin() + kResultRowCount, rows.end(), [](bool read) { return read; });
    if (relative && !limit) unread += (unread.empty() ? "" : ", ") + FieldName(keys[i]);
  }
  entry.lines.push_back(
      std::string("Страница «") + kErrorLimitPage +
      "» считает не в рабочей точке, а при наименьших давлении, температуре и расходе рабочего "
      "диапазона (страница «Характеристики измеряемой среды») и по своим формулам. Она читает "
      "свои постоянные (" +
      ownConstants + ") и не читает некоторые поля, которые читает страница «" +
      kRelativeErrorPage + "»: " + unread +
      ". Поэтому предел погрешности может оказаться и меньше погрешности в рабочей точке.");
  entry.lines.emplace_back(
      "Строки показываются округленными. Какие числа прочитала формула строки (из полей, из "
      "предыдущих строк, точные или округленные), видно в ее ходе расчета: в подсказке строки и "
      "в окне «Ход расчета» подставлены ровно прочитанные значения.");
  entry.lines.emplace_back(
      "Строка, которую последний расчет не записал (формула перед ней не вычислилась), "
      "показывается серым курсивом со старым значением; ее подсказка говорит, что не "
      "вычислилось.");
  return entry;
}

// The wording uses the same labels as the conclusion page, and the group and input lists come from
// BudgetGroups and AccuracyInputs, so the text follows those lists.
GuideEntry ConclusionEntry() {
  GuideEntry entry{"conclusion", std::string("Страница «") + kAssessmentTitle + "»", {}};
  entry.lines.push_back(
      std::string("Сравнивает строку 6 обеих страниц результатов (объем, приведенный к "
                  "стандартным условиям) с допускаемой погрешностью, введенной на этой "
                  "странице: «") +
      kWorkingLabel + "» — строку 6 страницы «" + kRelativeErrorPage + "», «" + kEdgeLabel +
      "» — строку 6 страницы «" + kErrorLimitPage +
      "». Сравниваются значения, которые показывают строки. Поле пусто — заключения нет.");
  entry.lines.push_back(std::string("Вердикт: «") + kPasses +
                        "», когда показанное значение не больше допускаемого (равное проходит), "
                        "иначе «" +
                        kFails + "». «" + kOverallLabel + "» — «" + kPasses +
                        "», только когда проходят оба значения; «" + kUndetermined +
                        "» — без допускаемой погрешности или когда формула не вычислилась.");
  entry.lines.emplace_back(
      "Запас — допускаемая погрешность минус показанная, в процентных пунктах (п. п.), а не в "
      "процентах от нее; при несоответствии вместо запаса показано превышение.");
  std::string groups;
  for (const BudgetGroup& group : BudgetGroups()) {
    groups += (groups.empty() ? "" : ", ") + Quoted(group.caption);
  }
  entry.lines.push_back(
      std::string("«") + kBudgetTitle +
      "»: какую часть квадрата погрешности строки 6 дает каждая группа составляющих (" + groups +
      "). Доля группы находится расчетом: погрешность считается еще раз без этой группы (ее "
      "величины заменяются нейтральными), и доля равна разнице квадратов, отнесенной к "
      "квадрату погрешности. «" +
      kOtherCaption + "» — остаток до 100 %.");
  std::string inputs;
  for (const AccuracyInput& input : AccuracyInputs()) {
    inputs += (inputs.empty() ? "" : ", ") + std::string(input.caption);
  }
  entry.lines.push_back(
      std::string("«") + kRequiredTitle + "»: для каждой величины по отдельности (" + inputs +
      ") — наибольшее значение, при котором итог еще «" + kPasses +
      "», остальные как введены. «недостижимо» — итог не сохраняется даже при 0: остальные "
      "составляющие уже больше допускаемой. «не ограничено» — итог сохраняется при любом "
      "значении этой величины.");
  return entry;
}

// The fields are listed in FieldKeys order, not the order in which the gas computation asked for
// them, and only keys that are also input fields appear.
GuideEntry GasEntry(const std::set<std::string, std::less<>>& gasKeys) {
  GuideEntry entry{"gas", std::string("Страница «") + kGasPageTitle + "»", {}};
  std::string fields;
  for (const FieldKey& key : FieldKeys()) {
    if (gasKeys.contains(key.key)) fields += (fields.empty() ? "" : ", ") + FieldName(key);
  }
  entry.lines.push_back(
      std::string("Коэффициент сжимаемости газа Z, коэффициент K = Z/Zc и коэффициент "
                  "приведения к стандартным условиям C по методам ") +
      kNx19Item + " и " + kGerg91Item +
      " (модифицированным) в рабочей точке и в четырех углах рабочего диапазона (Pmin и Pmax, "
      "Tmin и Tmax), и расходы газа, приведенные к стандартным условиям. Первым показан метод, "
      "выбранный в списке «Метод расчета коэффициента сжимаемости природного газа»; для метода, "
      "которого в программе нет, показаны оба.");
  entry.lines.push_back("Читает поля: " + fields + ".");
  entry.lines.push_back(
      std::string("Точка или газ вне области применения метода отмечены «") + kOutsideRange +
      "», и значения там нет. Погрешности на страницах результатов от этой страницы не зависят.");
  return entry;
}

GuideEntry OverviewEntry() {
  GuideEntry entry{"overview", "Как считает программа", {}};
  entry.lines.emplace_back(
      "Исходные данные вводятся на четырех страницах: «Давление газа», «Температура газа», "
      "«Расход газа» и «Характеристики измеряемой среды». «Расчет» (F9) считает страницы по "
      "порядку: каналы давления, температуры и расхода, затем страницу «Расчет относительной "
      "погрешности» (рабочая точка: давление и температура газа и расчетный расход) и страницу "
      "«Расчет предела погрешности» (наименьшие давление, температура и расход рабочего "
      "диапазона).");
  entry.lines.emplace_back(
      "Каждая строка результатов — одна формула. Подсказка строки показывает ее ход расчета: "
      "формулу, ее же с прочитанными значениями, результат до и после округления; окно «Ход "
      "расчета» (меню «Справка») показывает ход расчета всех строк сразу.");
  entry.lines.emplace_back(
      "F1 в любом поле открывает эту справку на его описании. Ниже: строки обеих страниц "
      "результатов, постоянные методики, правила, которые стоит знать, страницы «Заключение» "
      "и «Свойства газа», затем все поля исходных данных.");
  return entry;
}

GuideEntry FieldEntry(const FieldKey& key, const std::vector<bool>& rows,
                      const std::set<std::string, std::less<>>& gasKeys) {
  GuideEntry entry{std::string(key.key),
                   Quoted(PageCaption(key.page)) + ": " + std::string(Trimmed(key.caption)),
                   {}};
  const std::string hint = FieldHintText(key.key);
  // Splits the hint at each newline. For example, "a\n\nb" gives "a", "" and "b"; a trailing
  // newline adds no empty line, and an empty hint adds none.
  for (std::size_t from = 0; from < hint.size();) {
    const std::size_t end = std::min(hint.find('\n', from), hint.size());
    entry.lines.push_back(hint.substr(from, end - from));
    from = end + 1;
  }
  const std::string read = RowList(rows);
  entry.lines.push_back(read.empty() ? "Строки результатов от этого поля не зависят."
                                     : "От него зависят: " + read + ".");
  // Gas keys come from the recording pass in MethodGuide, not from FindDependencies, because no
  // result row depends on the gas page.
  if (gasKeys.contains(key.key)) {
    entry.lines.push_back(std::string("Его читает страница «") + kGasPageTitle + "».");
  }
  if (key.page == InputPage::Assessment) {
    entry.lines.push_back(std::string("Его читает страница «") + kAssessmentTitle + "».");
  }
  return entry;
}

}  // namespace

// Gives, for example, "limit.3" or "relative.3", the key by which row entries are found.
std::string RowGuideKey(bool errorLimit, int row) {
  return (errorLimit ? "limit." : "relative.") + std::to_string(row);
}

std::vector<GuideEntry> MethodGuide(Calculator& calculator) {
  // Runs first: FindDependencies resets and recalculates the calculator, and every entry below
  // reads that state.
  const Dependencies dependencies = FindDependencies(calculator);
  SchemaRoot& root = calculator.root();
  std::set<std::string, std::less<>> gasKeys;
  // The result is discarded; the call only records each key that the gas computation reads,
  // through the text callback.
  ComputeGasProperties([&gasKeys, &root](std::string_view key) -> std::string {
    gasKeys.emplace(key);
    return InputText(root, key);
  });

  std::vector<GuideEntry> guide;
  guide.push_back(OverviewEntry());
  std::vector<Constant> constants;
  for (bool errorLimit : {false, true}) {
    for (int row = 1; row <= kResultRowCount; ++row) {
      guide.push_back(RowEntry(root, errorLimit, row, dependencies, constants));
    }
  }
  // The constants and rules entries need the list that the RowEntry calls above have filled, so
  // they must come after them.
  guide.push_back(ConstantsEntry(constants));
  guide.push_back(RulesEntry(dependencies, constants));
  guide.push_back(ConclusionEntry());
  guide.push_back(GasEntry(gasKeys));
  const std::span<const FieldKey> keys = FieldKeys();
  // dependencies.rowsOf runs parallel to FieldKeys(), so index i pairs each field with its own row
  // flags.
  for (std::size_t i = 0; i < keys.size(); ++i) {
    guide.push_back(FieldEntry(keys[i], dependencies.rowsOf[i], gasKeys));
  }
  return guide;
}

// Each entry becomes its title, its lines, and a blank line after them.
std::string GuideText(const std::vector<GuideEntry>& guide) {
  std::string text;
  for (const GuideEntry& entry : guide) {
    text += entry.title + "\n";
    for (const std::string& line : entry.lines) text += line + "\n";
    text += "\n";
  }
  return text;
}

}  // namespace gascalc
