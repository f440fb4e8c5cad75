// Fuzz target for the table reader and writer: random bytes, decoded as
// UTF-8 with replacement, are cut into lines as the line reader cuts them and
// read as a table, with the separator detected or taken from the first byte.
// Checks: no crash or sanitizer report; records start on lines that never go
// down; what the writer gives reads back to the same records; writing those
// again gives the same text (the writer's form is a fixed point); a broken
// quote is reported with a line inside the input.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "table/csv.h"
#include "text/utf.h"

namespace {

void check(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "check failed: %s\n", what);
    std::abort();
  }
}

table::LineSource lines_of(const std::u32string& text, std::size_t* count) {
  return [&text, count, pos = std::size_t{0}]() mutable -> std::optional<std::u32string> {
    if (pos >= text.size()) return std::nullopt;
    std::size_t end = pos;
    while (end < text.size() && text[end] != U'\n' && text[end] != U'\r') ++end;
    if (end < text.size())
      end += (text[end] == U'\r' && end + 1 < text.size() && text[end + 1] == U'\n') ? 2 : 1;
    ++*count;
    std::u32string line = text.substr(pos, end - pos);
    pos = end;
    return line;
  };
}

struct Table {
  std::vector<table::Record> records;
  char32_t separator = U',';
  bool broken = false;
};

Table read(const std::u32string& text, std::optional<char32_t> sep) {
  Table t;
  std::size_t lines = 0;
  table::CsvReader reader(lines_of(text, &lines), sep);
  try {
    std::size_t last_line = 0;
    while (auto r = reader.next()) {
      check(r->line >= last_line && r->line >= 1, "record lines go down");
      check(!r->fields.empty(), "record without a field");
      last_line = r->line;
      t.records.push_back(std::move(*r));
    }
  } catch (const table::BrokenQuote& e) {
    check(e.line() >= 1 && e.line() <= lines, "broken quote outside the input");
    t.broken = true;
  }
  t.separator = reader.separator();
  return t;
}

std::u32string write(const Table& t) {
  std::u32string out;
  for (const auto& r : t.records) table::append_record(out, r, t.separator);
  return out;
}

bool same_records(const Table& a, const Table& b) {
  if (a.records.size() != b.records.size()) return false;
  for (std::size_t i = 0; i < a.records.size(); ++i) {
    const auto& x = a.records[i];
    const auto& y = b.records[i];
    if (x.ending != y.ending || x.fields.size() != y.fields.size()) return false;
    for (std::size_t j = 0; j < x.fields.size(); ++j)
      if (x.fields[j].text != y.fields[j].text) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  std::optional<char32_t> sep;
  std::string_view body = bytes;
  if (!body.empty() && static_cast<unsigned char>(body[0]) < 4) {
    constexpr char32_t SEPARATORS[] = {U',', U';', U'\t', U'|'};
    sep = SEPARATORS[static_cast<unsigned char>(body[0])];
    body.remove_prefix(1);
  }
  const std::u32string text = text::utf8_to_u32(body);
  const Table first = read(text, sep);
  if (first.broken) return 0;
  const std::u32string written = write(first);
  const Table second = read(written, first.separator);
  check(!second.broken, "the writer's output does not read back");
  // A last record that is one empty field without an ending writes as
  // nothing, so it cannot read back; everything before it must.
  Table expected = first;
  if (!expected.records.empty()) {
    const auto& last = expected.records.back();
    if (last.ending.empty() && last.fields.size() == 1 && last.fields[0].text.empty() &&
        !last.fields[0].quoted)
      expected.records.pop_back();
  }
  check(same_records(expected, second), "written records read back differently");
  check(write(second) == written, "writing is not a fixed point");
  return 0;
}
