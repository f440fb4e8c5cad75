/*
 * Checks that parse_arguments turns a word list into CliOptions plus a list of error strings, and
 * that to_settings and optional_files carry those options into the app's settings and its labelled
 * optional files. Each failing command line must give exactly one error. help_text is checked
 * against the DEDUCE_FILTER_GROUPS table, so every filter group key must show up in the help.
 */
#include "cli/args.h"

#include <gtest/gtest.h>

#include "app/filter_labels.h"

namespace {

using cli::parse_arguments;
using Strings = std::vector<std::string>;

// English and Dutch aliases fill the same fields, and both the "--log-dir=logs" form and the
// separate-value form are accepted. --uit and --disable add to one set, so "dates, ages" plus
// "urls,dates" gives Dates, Ages and Urls. The repeated dates is stored once, and the space after
// the comma is tolerated.
TEST(ParseArguments, FullCommandLineWithAliases) {
  const auto r =
      parse_arguments({"in.txt", "--output-dir", "out", "--log-dir=logs", "--patients", "p.txt",
                       "--medewerkers", "m.txt", "--locations", "l.txt", "--whitelist", "w.txt",
                       "--uit", "dates, ages", "--disable=urls,dates"});
  ASSERT_TRUE(r.errors.empty()) << r.errors.front();
  const cli::CliOptions& o = r.options;
  EXPECT_EQ(o.input_file, std::filesystem::path("in.txt"));
  EXPECT_EQ(o.output_dir, std::filesystem::path("out"));
  EXPECT_EQ(o.log_dir, std::filesystem::path("logs"));
  using deid::FilterGroup;
  const deid::FilterGroupSet off{FilterGroup::Dates, FilterGroup::Ages, FilterGroup::Urls};
  EXPECT_EQ(o.disabled_groups, off);

  const app::Settings s = cli::to_settings(o);
  // Each list becomes a pair of its tag and its path, in the order patient, medewerker, locatie.
  // The single extra_names_path stays empty.
  EXPECT_EQ(
      s.extra_names_paths,
      (engine::ListPaths{{U"patient", "p.txt"}, {U"medewerker", "m.txt"}, {U"locatie", "l.txt"}}));
  EXPECT_EQ(s.disabled_groups, off);
  EXPECT_EQ(s.whitelist_path, std::filesystem::path("w.txt"));
  EXPECT_FALSE(s.extra_names_path.has_value());

  // Four entries here: the three lists and the whitelist, with the patient list first and the
  // whitelist last.
  const app::OptionalFiles files = cli::optional_files(o);
  ASSERT_EQ(files.size(), 4u);
  EXPECT_EQ(files[0].first, "Patiëntenlijst");
  EXPECT_EQ(files[3].first, "Whitelist");
}

// Options may come before the input file. Lists that are not given add no pair, leaving out the
// log folder leaves log_dir empty, and with no --uit no group is disabled.
TEST(ParseArguments, OnlyGivenListsAndNoLogFolder) {
  const auto r = parse_arguments({"-o", "out", "--locaties", "l.txt", "in.txt"});
  ASSERT_TRUE(r.errors.empty());
  const app::Settings s = cli::to_settings(r.options);
  EXPECT_EQ(s.extra_names_paths, (engine::ListPaths{{U"locatie", "l.txt"}}));
  EXPECT_FALSE(s.log_dir.has_value());
  EXPECT_EQ(s.disabled_groups, deid::FilterGroupSet{});
}

// Only the start of each message is compared, so the rest of the text may change. In "option
// twice", -o and --uitvoer count as one option, and the error names the long form.
TEST(ParseArguments, Errors) {
  struct Case {
    const char* name;
    Strings args;
    std::string error_start;
  };
  const std::vector<Case> cases = {
      {"unknown option", {"in.txt", "--snel"}, "Onbekende optie: --snel"},
      {"unknown group", {"in.txt", "--uit", "names,naam"}, "Onbekende filtergroep: \"naam\""},
      {"switch with a value", {"in.txt", "--recursief=ja"}, "Optie --recursief verwacht geen"},
      {"unknown separator", {"in.csv", "--scheiding", "::"}, "Onbekend scheidingsteken"},
      {"output name with a folder",
       {"in.txt", "--uitvoernaam", "map/uit.txt"},
       "--uitvoernaam verwacht een bestandsnaam zonder map."},
      {"output name dot-dot", {"in.txt", "--uitvoernaam", ".."}, "--uitvoernaam verwacht"},
      {"missing value", {"in.txt", "-o"}, "Optie -o verwacht een waarde."},
      {"two inputs", {"a.txt", "b.txt"}, "Meer dan één invoerbestand"},
      {"option twice", {"-o", "a", "--uitvoer", "b"}, "Optie --uitvoer is meer dan eens"},
  };
  for (const Case& c : cases) {
    const auto r = parse_arguments(c.args);
    ASSERT_EQ(r.errors.size(), 1u) << c.name;
    EXPECT_TRUE(r.errors[0].starts_with(c.error_start)) << c.name << ": " << r.errors[0];
  }
}

// A switch such as --recursief takes no value, and --codesleutel uses the equals form. In
// "notitie, verslag ," the items are trimmed and the empty item after the last comma is dropped,
// which leaves two columns.
TEST(ParseArguments, TablesNamesBatchesAndCodes) {
  const auto r = parse_arguments(
      {"export", "-o", "out", "--scheiding", "tab", "--kolommen", "notitie, verslag ,",
       "--alle-kolommen", "--uitvoernaam", "uit.csv", "--zonder-tijdstempel", "--recursief",
       "--gedeelde-codes", "--codesleutel=sleutel.bin", "--uit", "namen,telefoonnummers"});
  ASSERT_TRUE(r.errors.empty()) << r.errors.front();
  const cli::CliOptions& o = r.options;
  EXPECT_TRUE(o.recursive && o.all_columns && o.no_timestamp && o.shared_codes);
  EXPECT_EQ(o.key_file, std::filesystem::path("sleutel.bin"));
  const app::Settings s = cli::to_settings(o);
  EXPECT_EQ(s.table.separator, U'\t');
  EXPECT_EQ(s.table.columns, (std::vector<std::u32string>{U"notitie", U"verslag"}));
  EXPECT_TRUE(s.table.all_columns);
  EXPECT_EQ(s.output_name, "uit.csv");
  EXPECT_FALSE(s.timestamp_in_names);
  EXPECT_EQ(s.disabled_groups,
            (deid::FilterGroupSet{deid::FilterGroup::Names, deid::FilterGroup::PhoneNumbers}));

  // Both a real tab character and the two-character text backslash-t map to the tab separator.
  for (const auto& [value, sep] : std::vector<std::pair<std::string, char32_t>>{
           {",", U','}, {";", U';'}, {"|", U'|'}, {"\t", U'\t'}, {"\\t", U'\t'}}) {
    EXPECT_EQ(parse_arguments({"in.csv", "--scheiding", value}).options.separator, sep) << value;
  }
  EXPECT_TRUE(parse_arguments({"--version"}).options.version);
  EXPECT_TRUE(cli::version_text().starts_with("anonimiseer "));
  // Without --zonder-tijdstempel names keep their timestamp, and without --uitvoernaam no output
  // name is set.
  const app::Settings plain = cli::to_settings(parse_arguments({"in.txt", "-o", "o"}).options);
  EXPECT_TRUE(plain.timestamp_in_names);
  EXPECT_FALSE(plain.output_name.has_value());
}

// After "--" a word that starts with a dash is taken as the input file, not as an option.
TEST(ParseArguments, DoubleDashEndsOptions) {
  const auto r = parse_arguments({"-o", "out", "--", "-raar.txt"});
  ASSERT_TRUE(r.errors.empty());
  EXPECT_EQ(r.options.input_file, std::filesystem::path("-raar.txt"));
}

// For each group the help must hold its key with two spaces before it and one space after. Its
// label and its Dutch key must both appear at or after that spot.
TEST(HelpText, ListsEveryGroupKeyWithItsLabel) {
  const std::string help = cli::help_text();
  for (const auto& g : app::DEDUCE_FILTER_GROUPS) {
    const std::string key(deid::filter_group_key(g.group));
    const auto at = help.find("  " + key + " ");
    ASSERT_NE(at, std::string::npos) << key;
    EXPECT_NE(help.find(std::string(g.label), at), std::string::npos) << key;
    const std::string dutch(deid::dutch_filter_group_key(g.group));
    EXPECT_NE(help.find(dutch, at), std::string::npos) << dutch;
  }
}

}  // namespace
