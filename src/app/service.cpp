#include "app/service.h"

#include <algorithm>
#include <memory>
#include <set>
#include <system_error>
#include <utility>

#include "app/code_key.h"
#include "app/files.h"
#include "app/filter_labels.h"
#include "app/platform.h"
#include "app/preflight.h"
#include "app/table_run.h"
#include "engine/code_naming.h"
#include "engine/list_kinds.h"
#include "engine/list_terms.h"
#include "engine/long_lines.h"
#include "io/errors.h"
#include "io/text_io.h"
#include "text/unicode.h"
#include "text/utf.h"

namespace app {
namespace {

using Clock = std::chrono::steady_clock;

std::string pad(long long value, std::size_t width) {
  std::string s = std::to_string(value);
  if (s.size() < width) s.insert(0, width - s.size(), '0');
  return s;
}

void create_folder(const std::filesystem::path& dir) {
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (ec || !std::filesystem::is_directory(dir)) {
    throw io::FileSystemError("Map kan niet worden aangemaakt: " + path_utf8(dir) + " (" +
                              (ec ? ec.message() : std::string("geen map")) + ")");
  }
}

std::uint64_t input_size(const std::filesystem::path& file) {
  std::error_code ec;
  const auto size = std::filesystem::file_size(file, ec);
  if (ec) {
    throw io::FileSystemError("Grootte van invoerbestand kan niet worden bepaald: " +
                              path_utf8(file) + " (" + ec.message() + ")");
  }
  return size;
}

std::optional<std::filesystem::path> non_empty(const std::optional<std::filesystem::path>& p) {
  if (p && !p->empty()) return p;
  return std::nullopt;
}

// Everything one run keeps; owned by `run` and dropped when it returns.
struct RunState {
  Clock::time_point monotonic_start;
  LocalDateTime started_at;
  std::filesystem::path input_file;
  engine::ListPaths lists;
  std::filesystem::path log_dir;
  std::uint64_t total_input_bytes = 0;
  std::uint64_t input_progress = 0;
  std::string stem;
  std::filesystem::path output_path;
  std::filesystem::path log_path;
  std::vector<std::string> active_labels;
  std::vector<std::string> disabled_labels;
  std::vector<std::string> lists_used;
  bool whitelist_used = false;
  engine::RunStats stats;
  std::shared_ptr<engine::DeduceRedactor> codes;
  std::optional<std::string> codes_line;
  std::optional<TempFile> temp_output;
  std::optional<std::filesystem::path> temp_log;
  // The input's reader when the run opens it itself (not through a hook).
  std::shared_ptr<io::LineStream> input_stream;

  [[nodiscard]] std::optional<InputEncoding> input_encoding() const {
    if (!input_stream || !input_stream->encoding()) return std::nullopt;
    return InputEncoding{io::encoding_label(*input_stream->encoding()),
                         input_stream->repaired_bytes()};
  }

  [[nodiscard]] double elapsed_seconds() const {
    return std::chrono::duration<double>(Clock::now() - monotonic_start).count();
  }

  [[nodiscard]] RunLogValues log_values(std::string_view status) const {
    RunLogValues v;
    v.status = std::string(status);
    v.started_at = started_at;
    v.duration_seconds = elapsed_seconds();
    v.input_file = input_file;
    v.input_bytes = total_input_bytes;
    v.processed_bytes = input_progress;
    v.input_encoding = input_encoding();
    v.active_filters = active_labels;
    v.disabled_filters = disabled_labels;
    v.whitelist_used = whitelist_used;
    v.extra_lists_used = lists_used;
    v.codes = codes_line;
    v.stats = stats;
    return v;
  }
};

// Step 30: removes the temporary files that were not published.
class TempFileCleanup {
 public:
  explicit TempFileCleanup(RunState& state) : state_(state) {}
  ~TempFileCleanup() { now(); }
  // Removes them at once: before a failure log is written, so that a full
  // disk has the room back.
  void now() noexcept {
    if (state_.temp_output) state_.temp_output->remove();
    state_.temp_output.reset();
    if (state_.temp_log) remove_quietly(*state_.temp_log);
    state_.temp_log.reset();
  }
  TempFileCleanup(const TempFileCleanup&) = delete;
  TempFileCleanup& operator=(const TempFileCleanup&) = delete;

 private:
  RunState& state_;
};

std::unique_ptr<engine::Anonymizer> default_anonymizer(
    const deid::Library& deduce, const engine::ListPaths& lists, deid::FilterGroupSet disabled,
    const std::optional<std::filesystem::path>& whitelist, const engine::StopCheck& stop) {
  return std::make_unique<engine::Anonymizer>(deduce, std::nullopt, disabled, std::nullopt, lists,
                                              whitelist, stop);
}

// The label of the list at `path` by its role, for a message.
std::string list_role(const std::filesystem::path& path, const engine::ListPaths& lists,
                      const std::optional<std::filesystem::path>& whitelist) {
  if (whitelist && *whitelist == path) return LABEL_WHITELIST;
  for (const auto& [kind, list_path] : lists)
    if (list_path == path) return detail::list_label(kind);
  return "Extra lijst";
}

// The spans that the library finds in `text`, for placing cuts in long lines.
engine::SpanFinder library_spans(const deid::Library& deduce, deid::FilterGroupSet groups) {
  return [&deduce, groups](std::u32string_view text) {
    std::vector<std::pair<std::size_t, std::size_t>> spans;
    for (const auto& a : deduce.annotate(text, groups))
      spans.emplace_back(a.start_char, a.end_char);
    return spans;
  };
}

// The preview: the kept text cut to PREVIEW_LIMIT, with the note when the
// output holds more than that.
std::u32string finish_preview(std::u32string kept, std::uint64_t total_written) {
  if (kept.size() > PREVIEW_LIMIT) kept.resize(PREVIEW_LIMIT);
  if (total_written > kept.size()) kept += PREVIEW_NOTE;
  return kept;
}

}  // namespace

namespace detail {

engine::ListPaths derive_list_map(const Settings& settings) {
  engine::ListPaths lists = settings.extra_names_paths;
  if (lists.empty() && settings.extra_names_path && !settings.extra_names_path->empty())
    lists.emplace_back(U"patient", *settings.extra_names_path);
  const bool skip_persons = settings.disabled_groups.contains(deid::FilterGroup::Names);
  const bool skip_locations = settings.disabled_groups.contains(deid::FilterGroup::Locations);
  std::erase_if(lists, [&](const auto& entry) {
    return (skip_persons && engine::is_person_key(entry.first)) ||
           (skip_locations && engine::is_location_key(entry.first));
  });
  return lists;
}

std::string list_label(std::u32string_view kind) {
  const std::u32string folded = text::casefold(kind);
  if (folded == U"patient" || folded == U"patiënt") return "Patiëntenlijst";
  if (folded == U"medewerker") return "Medewerkerslijst";
  if (folded == U"locatie") return "Locatielijst";
  return "Extra lijst";
}

std::vector<std::string> lists_used(const engine::ListPaths& lists) {
  std::set<std::u32string> labels;  // u32 order is code-point order
  for (const auto& [kind, path] : lists)
    if (!path.empty()) labels.insert(text::utf8_to_u32(list_label(kind)));
  std::vector<std::string> out;
  out.reserve(labels.size());
  for (const auto& label : labels) out.push_back(text::u32_to_utf8(label));
  return out;
}

std::pair<std::vector<std::string>, std::vector<std::string>> filter_labels(
    deid::FilterGroupSet disabled) {
  std::pair<std::vector<std::string>, std::vector<std::string>> out;
  for (const auto& [group, label] : DEDUCE_FILTER_GROUPS) {
    (disabled.contains(group) ? out.second : out.first).emplace_back(label);
  }
  return out;
}

std::string file_stem(const std::filesystem::path& path) {
  std::string name = path_utf8(path.filename());
  const auto dot = name.rfind('.');
  if (dot == std::string::npos || dot == 0) return name;
  return name.substr(0, dot);
}

std::string file_timestamp(const LocalDateTime& t) {
  return pad(t.year, 4) + "_" + pad(t.month, 2) + "_" + pad(t.day, 2) + "_H" + pad(t.hour, 2) +
         "_M" + pad(t.minute, 2) + "_S" + pad(t.second, 2) + "_" + pad(t.microsecond, 6);
}

RunFileNames run_file_names(const Settings& settings, const LocalDateTime& started_at) {
  RunFileNames names;
  const std::string stamp =
      settings.timestamp_in_names ? "_" + file_timestamp(started_at) : std::string();
  if (settings.output_name && !settings.output_name->empty()) {
    names.stem = file_stem(*settings.output_name);
    names.output = *settings.output_name;
  } else {
    names.stem = file_stem(settings.input_file);
    const std::string extension =
        is_table_file(settings.input_file) ? path_utf8(settings.input_file.extension()) : ".txt";
    names.output = names.stem + "_anonymized" + stamp + extension;
  }
  names.log = names.stem + "_log" + stamp + ".txt";
  return names;
}

}  // namespace detail

std::shared_ptr<engine::DeduceRedactor> make_code_table(const Settings& settings) {
  if (!non_empty(settings.code_key_file)) return std::make_shared<engine::DeduceRedactor>();
  return std::make_shared<engine::DeduceRedactor>(std::make_shared<engine::KeyedCodeNaming>(
      load_or_create_code_key(*settings.code_key_file).bytes));
}

MainController::MainController(Settings settings, const deid::Library& deduce, RunHooks hooks)
    : settings_(std::move(settings)), deduce_(&deduce), hooks_(std::move(hooks)) {
  if (!hooks_.make_anonymizer) hooks_.make_anonymizer = default_anonymizer;
  if (!hooks_.wall_clock) hooks_.wall_clock = [] { return std::chrono::system_clock::now(); };
  if (hooks_.chunk_chars == 0) hooks_.chunk_chars = engine::CHUNK_CHARS;
}

namespace {

// Steps 1 to 10. Failures reach the caller without a log.
RunState prepare_run(const Settings& s, const RunHooks& hooks) {
  RunState st;
  st.monotonic_start = Clock::now();
  const auto real_start = std::chrono::system_clock::now();
  st.started_at = to_local(hooks.wall_clock());
  st.input_file = s.input_file;
  st.lists = detail::derive_list_map(s);
  // A zip or a picture renamed to .txt is refused before anything is made.
  // (A file that cannot be read is reported below, as before.)
  std::optional<std::string> refusal;
  try {
    refusal = io::refuse_binary(s.input_file);
  } catch (const io::FileSystemError&) {
  }
  if (refusal) throw io::NotTextError(*refusal);
  create_folder(s.output_dir);
  st.log_dir = non_empty(s.log_dir).value_or(s.output_dir);
  create_folder(st.log_dir);
  remove_stale_temp_files(s.output_dir, real_start);
  if (st.log_dir != s.output_dir) remove_stale_temp_files(st.log_dir, real_start);
  st.total_input_bytes = input_size(s.input_file);
  const detail::RunFileNames names = detail::run_file_names(s, st.started_at);
  st.stem = names.stem;
  st.output_path = s.output_dir / names.output;
  st.log_path = st.log_dir / names.log;
  std::tie(st.active_labels, st.disabled_labels) = detail::filter_labels(s.disabled_groups);
  st.lists_used = detail::lists_used(st.lists);
  st.whitelist_used = non_empty(s.whitelist_path).has_value();
  st.codes = hooks.shared_codes ? hooks.shared_codes : make_code_table(s);
  st.codes_line =
      codes_description(non_empty(s.code_key_file).has_value(), hooks.shared_codes != nullptr);
  st.temp_output = TempFile::create(s.output_dir, st.stem + "_anonymized_");
  return st;
}

// Steps 28 and 29: the log of a run that did not succeed; never throws.
void write_end_log(const RunState& st, const Settings& s, std::string_view status,
                   const std::exception_ptr& error) noexcept {
  try {
    RunLogValues values = st.log_values(status);
    values.error = describe_error(error);
    values.settings = s;
    detail::write_log_atomically(st.log_path, st.log_dir, st.stem, detail::format_run_log(values));
  } catch (...) {
    // The caller must see the run's own failure, not this one.
  }
}

// Steps 11 to 26 of one prepared run.
class RunSteps {
 public:
  RunSteps(RunState& st, const Settings& settings, const deid::Library& deduce,
           const RunHooks& hooks, const RunProgressCallback& progress, const CancelFlag* cancel,
           const PhaseCallback& phase)
      : st_(st),
        settings_(settings),
        deduce_(deduce),
        hooks_(hooks),
        progress_(progress),
        cancel_(cancel),
        phase_(phase) {}

  RunResult execute() {
    std::u32string preview = process();
    publish();
    if (progress_) progress_(st_.total_input_bytes, st_.total_input_bytes);
    return {std::move(preview), st_.output_path, st_.log_path, std::move(st_.stats),
            st_.input_encoding()};
  }

 private:
  void raise_if_cancelled() const {
    if (cancel_ && cancel_->is_set()) throw ProcessingCancelled();
  }

  // Steps 11 to 20: streams the input into the temporary output; gives the preview.
  std::u32string process() {
    raise_if_cancelled();
    if (phase_) phase_(PHASE_PROCESSING);
    const std::unique_ptr<engine::Anonymizer> anonymizer = make_anonymizer();
    FileWriter& output = st_.temp_output->writer;
    // The reader may run ahead on the pipeline's workers: its position is
    // read with each chunk and counted once that chunk is handed out.
    auto read_position = std::make_shared<std::uint64_t>(0);
    std::optional<engine::Anonymizer::Stream> text_chunks;
    std::optional<TableStream> table_chunks;
    if (is_table_file(settings_.input_file)) {
      // The first pass of the column choice reports no progress: only the
      // pass that writes the output counts.
      auto passes = std::make_shared<int>(0);
      table_chunks.emplace(
          *anonymizer,
          [this, passes, read_position]() -> table::LineSource {
            const bool two_passes = settings_.table.columns.empty() && !settings_.table.all_columns;
            const bool counted = !two_passes || ++*passes == 2;
            return open_input(counted ? read_position : nullptr);
          },
          settings_.table, default_separator(settings_.input_file), st_.stats, *st_.codes,
          hooks_.chunk_chars);
    } else {
      engine::StreamOptions options;
      options.max_chars = hooks_.chunk_chars;
      options.threads = settings_.threads;
      options.mark = [read_position] { return *read_position; };
      options.codes = st_.codes.get();
      text_chunks.emplace(anonymizer->anonymize_stream(
          engine::cut_long_lines(open_input(read_position),
                                 library_spans(deduce_, settings_.disabled_groups.complement())),
          st_.stats, std::move(options)));
      if (cancel_) text_chunks->stop_when([cancel = cancel_] { return cancel->is_set(); });
    }
    // Where the reader stood when the chunk last handed out was cut.
    const auto position = [&]() { return text_chunks ? text_chunks->mark() : *read_position; };

    std::u32string kept;
    std::string encoded;  // reused for every chunk
    std::uint64_t total_written = 0;
    for (;;) {
      raise_if_cancelled();
      std::optional<std::u32string> chunk;
      try {
        chunk = table_chunks ? table_chunks->next() : text_chunks->next();
      } catch (...) {
        st_.input_progress = position();
        throw;
      }
      st_.input_progress = position();
      // A stream stopped by the cancel flag ends early: that is a cancel,
      // not a shortened input.
      raise_if_cancelled();
      if (!chunk) break;
      encoded.clear();
      text::append_utf8(encoded, *chunk);
      output.write(encoded);
      total_written += chunk->size();
      // One character past the limit is enough for finish_preview to tell.
      if (kept.size() <= PREVIEW_LIMIT)
        kept.append(std::u32string_view(*chunk).substr(0, PREVIEW_LIMIT + 1 - kept.size()));
      if (progress_) progress_(st_.input_progress, st_.total_input_bytes);
    }
    // The reader checks against the size it saw first; the run checks
    // against the size it started with, in case the file shrank in between.
    if (st_.input_stream && st_.input_stream->bytes_read() < st_.total_input_bytes)
      throw io::InputChangedError();
    output.close();
    raise_if_cancelled();
    if (phase_) phase_(PHASE_SAVING);
    return finish_preview(std::move(kept), total_written);
  }

  // A list or whitelist that cannot be decoded is named by its role.
  std::unique_ptr<engine::Anonymizer> make_anonymizer() const {
    const auto whitelist = non_empty(settings_.whitelist_path);
    try {
      engine::StopCheck stop;
      if (cancel_) stop = [cancel = cancel_] { return cancel->is_set(); };
      return hooks_.make_anonymizer(deduce_, st_.lists, settings_.disabled_groups, whitelist, stop);
    } catch (const engine::ListBuildCancelled&) {
      throw ProcessingCancelled();
    } catch (const engine::ListLineTooLong& e) {
      throw e.with_role(list_role(e.path(), st_.lists, whitelist));
    } catch (const io::FileDecodeError& e) {
      throw text::DecodeError(list_role(e.path(), st_.lists, whitelist) +
                              " kan niet worden gelezen: ongeldige " + e.encoding() +
                              "-tekst op regel " + std::to_string(e.line()) + ".");
    }
  }

  // The lines of the input, long lines in pieces; through the hook if set.
  // The reader's position goes to `read_position` (on the thread that
  // reads) when given; a table's first pass reports none.
  engine::LineSource open_input(const std::shared_ptr<std::uint64_t>& read_position) {
    io::ProgressCallback progress;
    if (read_position) {
      progress = [read_position](std::uint64_t processed, std::uint64_t) {
        *read_position = processed;
      };
    }
    if (hooks_.open_lines) return hooks_.open_lines(settings_.input_file, std::move(progress));
    st_.input_stream = std::make_shared<io::LineStream>(
        io::iter_lines_smart(settings_.input_file, std::move(progress)));
    st_.input_stream->limit_line_length(engine::LONG_LINE_PIECE);
    return [stream = st_.input_stream] { return stream->next(); };
  }

  // Steps 21 to 25: the success log, then both renames, output first.
  void publish() {
    if (!hooks_.write_log) {
      raise_if_cancelled();
      st_.temp_output->check_in_place();
      rename_replacing(st_.temp_output->path, st_.output_path);
      st_.temp_output.reset();
      st_.log_path.clear();
      return;
    }
    TempFile log = TempFile::create(st_.log_dir, st_.stem + "_log_");
    st_.temp_log = log.path;
    RunLogValues values = st_.log_values(STATUS_SUCCESS);
    values.processed_bytes = st_.total_input_bytes;
    values.output_file = path_utf8(st_.output_path.filename());
    log.writer.write(detail::format_run_log(values));
    log.writer.close();
    raise_if_cancelled();
    st_.temp_output->check_in_place();
    log.check_in_place();
    rename_replacing(st_.temp_output->path, st_.output_path);
    st_.temp_output.reset();
    rename_replacing(*st_.temp_log, st_.log_path);
    st_.temp_log.reset();
  }

  RunState& st_;
  const Settings& settings_;
  const deid::Library& deduce_;
  const RunHooks& hooks_;
  const RunProgressCallback& progress_;
  const CancelFlag* cancel_;
  const PhaseCallback& phase_;
};

}  // namespace

RunResult MainController::run(const RunProgressCallback& progress_callback,
                              const CancelFlag* cancel_event, const PhaseCallback& phase_callback) {
  CoreDumpGuard no_core_dumps;
  RunState st = prepare_run(settings_, hooks_);
  TempFileCleanup cleanup(st);
  try {
    return RunSteps(st, settings_, *deduce_, hooks_, progress_callback, cancel_event,
                    phase_callback)
        .execute();
  } catch (const ProcessingCancelled&) {
    cleanup.now();
    if (hooks_.write_log) write_end_log(st, settings_, STATUS_CANCELLED, std::current_exception());
    throw;
  } catch (...) {
    cleanup.now();
    if (hooks_.write_log) write_end_log(st, settings_, STATUS_FAILED, std::current_exception());
    throw;
  }
}

}  // namespace app
