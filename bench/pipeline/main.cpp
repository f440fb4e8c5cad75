// Pipeline throughput: MB/s of anonymize_stream (all groups on, no lists)
// beside the library alone on the same chunks and a decode-and-copy
// baseline, measured in one run. Also times the pipeline's own steps
// (redaction, the two detectors, counting) on the library's stored results.
//
// Times are CPU time of the benchmark thread, best of three. Then the
// stream with N threads: wall time at 1 and N threads, and the serial
// share, the processor time of the work that must run in input order (the
// stream's numbering and joining, and the consumer's encoding of each
// chunk) over that of the whole process; and where each run's threads
// spent their time (cutting, the steps, the in-order step, and waiting).
//
// Usage: bench_pipeline [megabytes] [cache folder] [threads]
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "corpus.h"
#include "deid/deidentifier.h"
#include "engine/core.h"
#include "engine/detectors.h"
#include "engine/stats.h"
#include "text/utf.h"

namespace {

// CPU time of this thread: on a shared machine, wall time mostly measures
// the neighbours.
double clock_seconds(clockid_t clock) {
  timespec ts{};
  clock_gettime(clock, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}
double cpu_seconds() { return clock_seconds(CLOCK_THREAD_CPUTIME_ID); }

template <class F>
double best_seconds(int reps, F&& f) {
  double best = 1e300;
  for (int i = 0; i < reps; ++i) {
    const double t0 = cpu_seconds();
    f();
    best = std::min(best, cpu_seconds() - t0);
  }
  return best;
}

// The corpus's lines (UTF-8 views), decoded one at a time as the input
// reader would hand them out.
engine::LineSource line_source(const std::vector<std::string_view>& lines, std::size_t& i) {
  i = 0;
  return [&lines, &i]() -> std::optional<std::u32string> {
    if (i == lines.size()) return std::nullopt;
    return text::utf8_to_u32(lines[i++]);
  };
}

}  // namespace

int main(int argc, char** argv) {
  const double mb = argc > 1 ? std::atof(argv[1]) : 6.0;
  const std::filesystem::path cache =
      argc > 2 && *argv[2] != '\0'
          ? std::filesystem::path(argv[2])
          : std::filesystem::path(CL_BINARY_DIR) / "bin" / "bundled_assets" / "deduce_cache";
  const std::string corpus = bench::make_note_corpus(static_cast<std::size_t>(mb * 1e6));
  std::vector<std::string_view> lines;
  for (std::size_t pos = 0; pos < corpus.size();) {
    const std::size_t nl = corpus.find('\n', pos);
    const std::size_t end = nl == std::string::npos ? corpus.size() : nl + 1;
    lines.emplace_back(corpus.data() + pos, end - pos);
    pos = end;
  }
  const double megabytes = static_cast<double>(corpus.size()) / 1e6;
  const deid::Deidentifier lib(cache);
  const engine::Anonymizer anon(lib, std::nullopt, std::nullopt);
  const int reps = 3;
  std::size_t i = 0;

  // Baseline: decode each line and copy the chunk to an output buffer.
  std::size_t sink = 0;
  const double t_copy = best_seconds(reps, [&] {
    engine::detail::ChunkSource chunks(line_source(lines, i), engine::CHUNK_CHARS);
    while (auto c = chunks.next()) sink += text::u32_to_utf8(*c).size();
  });

  // The library alone on the same chunks; keeps its results for the next step.
  std::vector<std::u32string> chunk_texts;
  std::vector<deid::Document> docs;
  {
    engine::detail::ChunkSource chunks(line_source(lines, i), engine::CHUNK_CHARS);
    while (auto c = chunks.next()) chunk_texts.push_back(std::move(*c));
  }
  const double t_lib = best_seconds(reps, [&] {
    docs.clear();
    for (const auto& c : chunk_texts) docs.push_back(lib.deidentify(c, std::nullopt, std::nullopt));
  });

  // The pipeline's own steps on the stored library results, as the stream
  // runs them: buffers kept from chunk to chunk, one copy of each result.
  const double t_own = best_seconds(reps, [&] {
    engine::DeduceRedactor redactor;
    engine::RunStats stats;
    std::u32string out;
    std::u32string scratch;
    for (std::size_t k = 0; k < chunk_texts.size(); ++k) {
      redactor.redact_into(chunk_texts[k], docs[k].annotations, out);
      engine::detail::redact_mg_postcodes_in(out, scratch, redactor, stats, {});
      engine::detail::redact_dates_without_year_in(out, scratch, redactor, stats, {});
      for (const auto& a : docs[k].annotations) stats.add(a.tag);
      const std::u32string result = out;
      sink += result.size();
    }
  });

  // The whole stream: decode, chunk, library, codes, detectors, counts, encode.
  engine::RunStats last_stats;
  const double t_pipe = best_seconds(reps, [&] {
    engine::RunStats stats;
    auto stream = anon.anonymize_stream(line_source(lines, i), stats);
    while (auto out = stream.next()) sink += text::u32_to_utf8(*out).size();
    last_stats = stats;
  });

  // Worker threads: wall time of the whole stream at 1 and N threads.
  const unsigned threads =
      argc > 3 ? static_cast<unsigned>(std::atoi(argv[3])) : engine::worker_count(0);
  struct Timing {
    double wall = 1e300;
    double in_order = 0;  // the stream's in-order step and the encoding
    double process = 0;
    engine::StreamTimes parts;
  };
  const auto timed_stream = [&](unsigned n) {
    Timing best;
    for (int r = 0; r < reps; ++r) {
      const double w0 = clock_seconds(CLOCK_MONOTONIC);
      double encoding = 0;
      const double p0 = clock_seconds(CLOCK_PROCESS_CPUTIME_ID);
      engine::RunStats stats;
      engine::StreamTimes parts;
      engine::StreamOptions options;
      options.threads = n;
      options.times = &parts;
      {
        auto stream = anon.anonymize_stream(line_source(lines, i), stats, options);
        while (auto out = stream.next()) {
          const double e0 = cpu_seconds();
          sink += text::u32_to_utf8(*out).size();
          encoding += cpu_seconds() - e0;
        }
      }
      const double wall = clock_seconds(CLOCK_MONOTONIC) - w0;
      if (wall < best.wall) {
        best = {wall, parts.finish + encoding, clock_seconds(CLOCK_PROCESS_CPUTIME_ID) - p0, parts};
      }
    }
    return best;
  };
  const Timing one = timed_stream(1);
  const Timing many = timed_stream(threads);
  const double serial = many.in_order / many.process;

  std::printf("corpus: %.2f MB, %zu lines, %zu chunks, %zu findings\n", megabytes, lines.size(),
              chunk_texts.size(), last_stats.total());
  std::printf("decode+copy baseline : %8.1f MB/s\n", megabytes / t_copy);
  std::printf("library alone        : %8.2f MB/s\n", megabytes / t_lib);
  std::printf("anonymize_stream     : %8.2f MB/s\n", megabytes / t_pipe);
  std::printf("own steps (direct)   : %8.1f MB/s = %.3f of library time\n", megabytes / t_own,
              t_own / t_lib);
  std::printf("stream - library - baseline: %.3f of library time\n",
              (t_pipe - t_lib - t_copy) / t_lib);
  std::printf("stream, 1 thread      : %8.2f MB/s wall\n", megabytes / one.wall);
  std::printf("stream, %u threads     : %8.2f MB/s wall, %.2fx the 1-thread wall time\n", threads,
              megabytes / many.wall, one.wall / many.wall);
  std::printf("serial share (in-order work / process processor time, %u threads): %.3f\n", threads,
              serial);
  std::printf("processor time, %u threads over 1 thread: %.3f\n", threads,
              many.process / one.process);
  // Where the time went: processor seconds of each kind of work, added over
  // the threads, and wall seconds of each kind of wait.
  std::printf("%-10s %8s %8s %8s | %9s %9s %9s %10s\n", "seconds", "cut", "steps", "in-order",
              "wait job", "wait read", "wait turn", "wait ready");
  const auto print_parts = [](const char* name, const engine::StreamTimes& t) {
    std::printf("%-10s %8.3f %8.3f %8.3f | %9.3f %9.3f %9.3f %10.3f\n", name, t.cut, t.steps,
                t.finish, t.wait_job, t.wait_read, t.wait_turn, t.wait_ready);
  };
  print_parts("1 thread", one.parts);
  const std::string label = std::to_string(threads) + " threads";
  print_parts(label.c_str(), many.parts);
  std::printf("processor time of the steps, %u threads over 1 thread: %.3f\n", threads,
              many.parts.steps / one.parts.steps);
  // The in-order work overlaps the steps of other chunks: the wall time is
  // at least the larger of the serial part and an even share of all the work.
  std::printf("speed-up bound from the serial share: %.2fx on 2 cores, %.2fx on 8\n",
              1 / std::max(serial, 0.5), 1 / std::max(serial, 0.125));
  return sink == 0 ? 1 : 0;
}
