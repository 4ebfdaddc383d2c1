/*
 * Tests the instrument catalogue: the fixed model lists and the maximum flow read from a meter's
 * designation, and the values filled for a chosen model with a line naming each source. It also
 * tests checking of catalogue values and own-model names, and the catalogue file's round trip and
 * damage reports. Merging with a conflict callback and publishing own models are covered too;
 * published models appear in every root built afterwards. Publish changes state shared by all
 * later roots, so tests that publish use OwnModelsTest to clear it again.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "catalogue/instrument_models.h"
#include "catalogue/instrument_sheet.h"
#include "inputs/catalogue_file.h"
#include "inputs/input_keys.h"
#include "inputs/input_set.h"
#include "inputs/instrument_catalogue.h"
#include "sheets/schema_root.h"

namespace gascalc {
namespace {

// The engineer's own models are process-wide: each test leaves none behind.
class OwnModelsTest : public testing::Test {
 protected:
  // Publishing an empty catalogue removes every own model, so the next test sees only the fixed
  // lists.
  ~OwnModelsTest() override { InstrumentCatalogue{}.Publish(); }
};

// Every meter of the fixed catalogue with the maximum flow its designation states (m³/h):
// "СГ-16МТ-N" and "СТГ-D-N" name it, a rotary meter's G size stands for it.
TEST(MeterDesignation, EveryMeterOfTheCatalogueStatesItsUpperLimit) {
  struct Case {
    const char* model;
    int upperLimit;
  };
  // The order must match FixedModels index by index. A rotary meter's G size maps to a different
  // number (G16 gives 25), not to the G value itself.
  const Case cases[] = {
      {"СГ-16МТ-100", 100},   {"СГ-16МТ-160", 160},   {"СГ-16МТ-200", 200},
      {"СГ-16МТ-250", 250},   {"СГ-16МТ-400", 400},   {"СГ-16МТ-650", 650},
      {"СГ-16МТ-800", 800},   {"СГ-16МТ-1000", 1000}, {"СГ-16МТ-1600", 1600},
      {"СГ-16МТ-2500", 2500}, {"СТГ-50-100", 100},    {"СТГ-80-160", 160},
      {"СТГ-80-250", 250},    {"СТГ-80-400", 400},    {"СТГ-100-250", 250},
      {"СТГ-100-400", 400},   {"СТГ-100-650", 650},   {"СТГ-150-650", 650},
      {"СТГ-150-1000", 1000}, {"СТГ-150-1600", 1600}, {"RVG G16", 25},
      {"RVG G25", 40},        {"RVG G40", 65},        {"RVG G65", 100},
      {"RVG G100", 160},      {"RVG G160", 250},      {"RVG G250", 400},
      {"RVG G400", 650},
  };
  const std::vector<std::string>& meters = FixedModels(InstrumentKind::Meter);
  ASSERT_EQ(meters.size(), std::size(cases));
  for (std::size_t i = 0; i < meters.size(); ++i) {
    SCOPED_TRACE(cases[i].model);
    EXPECT_EQ(meters[i], cases[i].model);
    EXPECT_EQ(UpperLimitFromDesignation(cases[i].model), cases[i].upperLimit);
    // What ships for it: that upper limit alone, with where it comes from.
    const std::optional<ModelData> shipped = ShippedData(InstrumentKind::Meter, cases[i].model);
    ASSERT_TRUE(shipped.has_value());
    // Shipped data is exactly one value, the upper limit as text, with the designation named as
    // its source.
    const ModelData expected{{{"flow.upper_limit", std::to_string(cases[i].upperLimit)}},
                             "из обозначения модели"};
    EXPECT_EQ(*shipped, expected);
  }
}

// Near misses state nothing: a trailing blank, lower case, a missing or zero-led number, an
// exponent, doubled hyphens, trailing letters, a G size absent from the table, or another family.
TEST(MeterDesignation, OtherTextsStateNothing) {
  for (const char* text :
       {"", "RVG G6", "RVG G16 ", "rvg g16", "RVG G", "СГ-16МТ-", "СГ-16МТ-0100", "СГ-16МТ-1e3",
        "СТГ-80", "СТГ-80-", "СТГ--400", "СТГ-80-400x", "СГ-16МТ--100", "ВКГ-1"}) {
    EXPECT_EQ(UpperLimitFromDesignation(text), std::nullopt) << text;
  }
}

// Only fixed meters ship data. A designation that fits the pattern but is not in the fixed list
// gets none, so the fixed list decides, not the pattern alone.
TEST(ShippedData, NothingButTheFixedMetersUpperLimit) {
  for (InstrumentKind kind : kInstrumentKinds) {
    if (kind == InstrumentKind::Meter) continue;
    for (const std::string& model : FixedModels(kind)) {
      EXPECT_FALSE(ShippedData(kind, model).has_value()) << model;
    }
  }
  // An own model named like a fixed one's designation gets nothing shipped.
  EXPECT_FALSE(ShippedData(InstrumentKind::Meter, "СГ-16МТ-3000").has_value());
}

// The engineer's values win over shipped ones. For the second meter, 38 replaces the designation's
// 40, and an empty note is shown as "from the instrument reference". A value the engineer adds
// (0.8) sits beside the shipped upper limit. A model with no data fills nothing, and its line says
// the reference has no data. Corrector errors are shown in percent.
TEST(DataToFill, TheEngineersValuesBeforeTheShippedOnesEachWithItsSource) {
  InstrumentCatalogue catalogue;
  catalogue.Put({InstrumentKind::Meter, "RVG G16", {{{"flow.lower_limit", "0.8"}}, "паспорт"}});
  catalogue.Put({InstrumentKind::Meter, "RVG G25", {{{"flow.upper_limit", "38"}}, ""}});
  catalogue.Put({InstrumentKind::Corrector,
                 "ВКГ-2",
                 {{{"pressure.corrector_error", "0.1"}, {"flow.corrector_reduced_error", "0.02"}},
                  "описание типа"}});
  struct Case {
    InstrumentKind kind;
    const char* model;
    std::vector<std::pair<std::string, std::string>> filled;  // key, text
    std::string line;
  };
  const Case cases[] = {
      {InstrumentKind::Meter,
       "RVG G16",
       {{"flow.upper_limit", "25"}, {"flow.lower_limit", "0.8"}},
       "Счетчик RVG G16: верхний предел 25 м³/ч — из обозначения модели; нижний предел 0.8 м³/ч "
       "— паспорт"},
      {InstrumentKind::Meter,
       "RVG G25",
       {{"flow.upper_limit", "38"}},
       "Счетчик RVG G25: верхний предел 38 м³/ч — из справочника приборов"},
      {InstrumentKind::Meter,
       "RVG G40",
       {{"flow.upper_limit", "65"}},
       "Счетчик RVG G40: верхний предел 65 м³/ч — из обозначения модели"},
      {InstrumentKind::Corrector,
       "ВКГ-2",
       {{"pressure.corrector_error", "0.1"}, {"flow.corrector_reduced_error", "0.02"}},
       "Корректор ВКГ-2: приведенная погрешность по давлению 0.1 %, приведенная погрешность по "
       "расходу 0.02 % — описание типа"},
      {InstrumentKind::Corrector,
       "ВКГ-1",
       {},
       "Корректор ВКГ-1: данных о модели в справочнике нет"},
      {InstrumentKind::PressureSensor,
       "408-ДИ",
       {},
       "Датчик давления 408-ДИ: данных о модели в справочнике нет"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.model);
    const std::vector<FilledValue> filled = DataToFill(catalogue, c.kind, c.model);
    ASSERT_EQ(filled.size(), c.filled.size());
    for (std::size_t i = 0; i < filled.size(); ++i) {
      EXPECT_EQ(filled[i].key, c.filled[i].first);
      EXPECT_EQ(filled[i].text, c.filled[i].second);
    }
    EXPECT_EQ(DescribeFill(c.kind, c.model, filled), c.line);
  }
}

// Each kind's inputs must be known field keys at strictly rising table positions, so none repeats
// within a kind. There are twelve across all kinds.
TEST(InstrumentInputs, EachKindsInputsAreKeysOfTheTableInItsOrder) {
  std::size_t count = 0;
  for (InstrumentKind kind : kInstrumentKinds) {
    std::ptrdiff_t last = -1;
    for (const InstrumentInput& input : InputsOf(kind)) {
      const FieldKey* key = FindFieldKey(input.key);
      ASSERT_NE(key, nullptr) << input.key;
      const std::ptrdiff_t at = key - FieldKeys().data();
      EXPECT_GT(at, last) << input.key;
      last = at;
      ++count;
    }
  }
  EXPECT_EQ(count, 12U);
}

// CatalogueValue normalises as the field does: it trims blanks, turns a decimal comma into a point
// and keeps exponent text. A negative number passes for this key. An incomplete number, stray
// letters, two commas or an unknown key give nullopt.
TEST(CatalogueValue, TakesWhatTheFieldTakesAsACompleteNumber) {
  const std::pair<const char*, std::optional<std::string>> cases[] = {
      {"25", "25"},        {" 0,25 ", "0.25"},     {"1e3", "1e3"},
      {"-1", "-1"},        {"", std::nullopt},     {"1e", std::nullopt},
      {"-", std::nullopt}, {"2 5x", std::nullopt}, {"0,2,5", std::nullopt},
  };
  for (const auto& [typed, expected] : cases) {
    EXPECT_EQ(CatalogueValue("flow.upper_limit", typed), expected) << typed;
  }
  EXPECT_EQ(CatalogueValue("no.such_key", "1"), std::nullopt);
}

TEST(ModelNames, OwnModelNamesMustBeOneCleanLine) {
  // A blank-only name counts as Empty, not Blanks. Only a leading blank is shown to give Blanks.
  // The escaped two-byte sequence is classed as Controls and the lone byte as NotUtf8. The limit
  // is 60 characters: 61 fails.
  const std::pair<std::string, NameProblem> cases[] = {
      {"Счетчик-Х 40", NameProblem::None},
      {"", NameProblem::Empty},
      {"   ", NameProblem::Empty},
      {" ТУРБО", NameProblem::Blanks},
      {"a\nb", NameProblem::Controls},
      {"a\xC2\x85"
       "b",
       NameProblem::Controls},
      {"\xFF", NameProblem::NotUtf8},
      {std::string(61, 'x'), NameProblem::TooLong},
      {std::string(60, 'x'), NameProblem::None},
  };
  for (const auto& [name, expected] : cases) EXPECT_EQ(ModelNameProblem(name), expected) << name;
}

// Write, parse and compare. Writing the read catalogue again must give identical text. A note with
// quotes and '№' survives, and a model without data still counts as an own model.
TEST(CatalogueFile, WrittenAndReadBackIsTheSameCatalogue) {
  InstrumentCatalogue catalogue;
  catalogue.Put(
      {InstrumentKind::Meter, "RVG G16", {{{"flow.lower_limit", "0.8"}}, "паспорт, \"№ 5\""}});
  catalogue.Put(
      {InstrumentKind::TemperatureSensor,
       "ТСП-100П",
       {{{"temperature.constant_term", "0.15"}, {"temperature.coefficient", "0.002"}}, ""}});
  catalogue.Put({InstrumentKind::Meter, "ТУРБО-100", {}});  // an own model without data
  catalogue.Put({InstrumentKind::Corrector,
                 "Свой корректор",
                 {{{"flow.corrector_relative_error", "0.05"}}, "ТУ"}});
  const std::string written = WriteCatalogue(catalogue);
  const ReadCatalogue read = ParseCatalogue(written);
  EXPECT_TRUE(read.problems.empty());
  EXPECT_EQ(read.catalogue, catalogue);
  EXPECT_EQ(read.catalogue.OwnModels(InstrumentKind::Meter), std::vector<std::string>{"ТУРБО-100"});
  EXPECT_EQ(WriteCatalogue(read.catalogue), written);
}

// Any problem leaves the catalogue empty, so nothing loads partly. Entry numbers start at 1, and 0
// marks a problem with the whole file. One entry can give several problems: a key that is not a
// meter input, an incomplete number, a non-string value and a non-string note. A file one byte
// over kMaxCatalogueBytes gives TooLarge alone.
TEST(CatalogueFile, ADamagedFileGivesNoCatalogueAndNamesEveryProblem) {
  using K = CatalogueProblemKind;
  const std::string good =
      R"({"kind": "meter", "model": "RVG G16", "values": {"flow.upper_limit": "25"}})";
  struct Case {
    std::string text;
    std::vector<std::pair<K, std::size_t>> problems;  // kind, entry
  };
  const Case cases[] = {
      {"", {{K::NotJson, 0}}},
      {"{\"version\": 1, \"instruments\": [", {{K::NotJson, 0}}},
      {"[]", {{K::NotACatalogue, 0}}},
      {"{\"version\": 2, \"instruments\": []}", {{K::NotACatalogue, 0}}},
      {"{\"version\": 1}", {{K::NotACatalogue, 0}}},
      {"{\"version\": 1, \"instruments\": [" + good + ", 5]}", {{K::BadEntry, 2}}},
      {"{\"version\": 1, \"instruments\": [{\"kind\": \"valve\", \"model\": \"X\"}]}",
       {{K::UnknownKind, 1}}},
      {"{\"version\": 1, \"instruments\": [{\"kind\": \"meter\", \"model\": \" X\"}]}",
       {{K::BadModel, 1}}},
      {"{\"version\": 1, \"instruments\": [" + good + ", " + good + "]}", {{K::Repeated, 2}}},
      {R"({"version": 1, "instruments": [{"kind": "meter", "model": "X", "values": {"pressure.upper_limit": "1", "flow.lower_limit": "1e", "flow.upper_limit": 25}, "note": 3}]})",
       {{K::UnknownInput, 1}, {K::BadValue, 1}, {K::BadValue, 1}, {K::BadNote, 1}}},
      {std::string(kMaxCatalogueBytes + 1, ' '), {{K::TooLarge, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.substr(0, 120));
    const ReadCatalogue read = ParseCatalogue(c.text);
    EXPECT_TRUE(read.catalogue.entries().empty());
    ASSERT_EQ(read.problems.size(), c.problems.size());
    for (std::size_t i = 0; i < c.problems.size(); ++i) {
      EXPECT_EQ(read.problems[i].kind, c.problems[i].first);
      EXPECT_EQ(read.problems[i].entry, c.problems[i].second);
      EXPECT_FALSE(FormatCatalogueProblem(read.problems[i]).empty());
      EXPECT_FALSE(FormatCatalogueProblemInRussian(read.problems[i]).empty());
    }
  }
}

// The callback is asked once, for the model both sides give data for. The model with empty data on
// our side takes theirs without asking and counts as replaced. The new model is added. Answering
// false keeps ours (1 replaced, 1 kept); answering true replaces both.
TEST(CatalogueMerge, AConflictIsAskedAboutAndAnsweredEitherWay) {
  InstrumentCatalogue mine;
  mine.Put({InstrumentKind::Meter, "RVG G16", {{{"flow.lower_limit", "0.8"}}, "мой"}});
  mine.Put({InstrumentKind::Meter, "ТУРБО-100", {}});
  InstrumentCatalogue theirs;
  theirs.Put({InstrumentKind::Meter, "RVG G16", {{{"flow.lower_limit", "1"}}, "их"}});  // conflict
  theirs.Put(
      {InstrumentKind::Meter, "ТУРБО-100", {{{"flow.upper_limit", "100"}}, ""}});  // new data
  theirs.Put({InstrumentKind::PressureSensor, "Свой датчик", {}});                 // new model
  for (const bool replace : {false, true}) {
    SCOPED_TRACE(replace);
    // Each answer starts from its own copy of the same catalogue.
    InstrumentCatalogue merged = mine;
    int asked = 0;
    const MergeCount count = MergeCatalogue(
        merged, theirs, [&](const CatalogueEntry& current, const CatalogueEntry& incoming) {
          ++asked;
          EXPECT_EQ(current.data.note, "мой");
          EXPECT_EQ(incoming.data.note, "их");
          return replace;
        });
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(count.added, 1);
    EXPECT_EQ(count.replaced, replace ? 2 : 1);
    EXPECT_EQ(count.kept, replace ? 0 : 1);
    EXPECT_EQ(merged.Find(InstrumentKind::Meter, "RVG G16")->data.note, replace ? "их" : "мой");
    EXPECT_EQ(*merged.Find(InstrumentKind::Meter, "ТУРБО-100")->data.Value("flow.upper_limit"),
              "100");
    EXPECT_EQ(merged.OwnModels(InstrumentKind::PressureSensor),
              std::vector<std::string>{"Свой датчик"});
  }
}

// Publish reaches only roots built afterwards: 28 fixed meters plus one own model give 29, with
// the own model last. The fixed model with data adds no line. The earlier root keeps 28 until
// ListModelsAgain, which keeps its selected index 27.
TEST_F(OwnModelsTest, OwnModelsFollowTheFixedCatalogueInEveryRootBuiltAfterwards) {
  InstrumentCatalogue catalogue;
  catalogue.Put({InstrumentKind::Meter, "ТУРБО-100", {}});
  catalogue.Put({InstrumentKind::Meter, "RVG G16", {{{"flow.lower_limit", "0.8"}}, ""}});
  catalogue.Put({InstrumentKind::Corrector, "Свой корректор", {}});
  SchemaRoot before;
  catalogue.Publish();
  SchemaRoot after;
  const std::vector<std::string>& meters = after.instruments().meters().items();
  ASSERT_EQ(meters.size(), 29U);
  EXPECT_EQ(meters.back(), "ТУРБО-100");
  EXPECT_EQ(after.instruments().correctors().items().back(), "Свой корректор");
  EXPECT_EQ(before.instruments().meters().items().size(), 28U);
  // At start each list still shows its first item; a reset keeps the own models.
  EXPECT_EQ(after.instruments().meters().selected(), 0);
  after.Reset();
  EXPECT_EQ(after.instruments().meters().items().size(), 29U);
  // The root built before learns them when asked, its choice kept.
  before.instruments().meters().Select(27);
  before.instruments().ListModelsAgain();
  EXPECT_EQ(before.instruments().meters().items(), meters);
  EXPECT_EQ(before.instruments().meters().selected(), 27);
}

// Before publishing, both names are refused, the first as NotInList. After publishing, the same
// text checks clean, applies, and is written back verbatim.
TEST_F(OwnModelsTest, AnInputSetNamesAnOwnModelLikeAnyOtherAndIsRefusedWithoutIt) {
  const std::string set = "instrument.meter = ТУРБО-100\ninstrument.pressure_sensor = Мой ДД\n";
  {
    SchemaRoot root;
    const ParsedInputSet parsed = ParseAndCheckInputSet(set, root);
    ASSERT_EQ(parsed.problems.size(), 2U);
    EXPECT_EQ(parsed.problems[0].kind, InputProblemKind::NotInList);
  }
  InstrumentCatalogue catalogue;
  catalogue.Put({InstrumentKind::Meter, "ТУРБО-100", {}});
  catalogue.Put({InstrumentKind::PressureSensor, "Мой ДД", {}});
  catalogue.Publish();
  SchemaRoot root;
  const ParsedInputSet parsed = ParseAndCheckInputSet(set, root);
  ASSERT_TRUE(parsed.problems.empty());
  ApplyInputSet(parsed.entries, root);
  const std::string written = WriteInputSet(root, "today").text;
  EXPECT_NE(written.find("instrument.meter = ТУРБО-100\n"), std::string::npos);
  EXPECT_NE(written.find("instrument.pressure_sensor = Мой ДД\n"), std::string::npos);
}

// Applying a set selects the item only: no model's data reaches a field.
TEST_F(OwnModelsTest, ApplyingASetFillsNothingFromTheCatalogue) {
  InstrumentCatalogue catalogue;
  catalogue.Put({InstrumentKind::Meter, "RVG G16", {{{"flow.lower_limit", "0.8"}}, ""}});
  catalogue.Publish();
  // A root left untouched serves as the baseline: after applying, every field of the other root
  // must equal it.
  SchemaRoot fresh;
  SchemaRoot root;
  ApplyInputSet(ParseInputSet("instrument.meter = RVG G16\n").entries, root);
  EXPECT_EQ(root.instruments()
                .meters()
                .items()[static_cast<std::size_t>(root.instruments().meters().selected())],
            "RVG G16");
  for (const FieldKey& key : FieldKeys()) {
    EXPECT_EQ(key.field(root).text(), key.field(fresh).text()) << key.key;
  }
}

}  // namespace
}  // namespace gascalc
