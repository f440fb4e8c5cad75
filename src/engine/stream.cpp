// Anonymizer::Stream: the chunks of one input through the pipeline's steps,
// on the pulling thread alone or with worker threads.
//
// With workers, each worker takes the next chunk index and cuts that chunk
// from the lines (the reading is serialised, so chunks are cut in order),
// then runs the steps that keep no state. The list step numbers pseudonyms,
// so the workers take turns at it in chunk order. The pulling thread runs
// the last, numbering step on each chunk in order. A chunk's job stays in
// its slot of a small ring until it has been handed out; a worker may run
// at most `slots` chunks ahead of the consumer, which bounds memory.
#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "engine/core.h"

namespace engine {

unsigned worker_count(unsigned requested) {
  if (requested != 0) return requested;
  return std::max(1U, std::thread::hardware_concurrency());
}

// The worker threads of a stream and what they share.
struct Anonymizer::Stream::Workers {
  Workers(const Anonymizer& owner, detail::ChunkSource& chunks, ExtraNamesContext& extra_ctx,
          const std::function<std::uint64_t()>& mark, const std::function<bool()>& stop,
          unsigned threads)
      : owner(owner),
        chunks(chunks),
        extra_ctx(extra_ctx),
        mark(mark),
        stop_check(stop),
        jobs(2 * threads + 2) {
    threads_.reserve(threads);
    try {
      for (unsigned i = 0; i < threads; ++i) threads_.emplace_back([this] { work(); });
    } catch (...) {
      stop();
      throw;
    }
  }
  Workers(const Workers&) = delete;
  Workers& operator=(const Workers&) = delete;
  ~Workers() { stop(); }

  // Tells the workers to end after the chunk each has in hand, and waits for them.
  void stop() {
    {
      const std::lock_guard lock(mutex);
      stopping = true;
      stopping_now = true;
    }
    space.notify_all();
    turn.notify_all();
    for (auto& t : threads_) {
      if (t.joinable()) t.join();
    }
  }

  // The job of the next chunk in order once it is done; nullptr after the
  // last chunk, with `end_mark_out` set. The job stays valid until `release`.
  ChunkJob* wait_next(std::uint64_t& end_mark_out) {
    std::unique_lock lock(mutex);
    ready_cv.wait(lock, [&] { return slot(handed).ready || (input_done && handed >= end); });
    Slot& s = slot(handed);
    if (s.ready) return &s.job;
    end_mark_out = end_mark;
    return nullptr;
  }

  // Gives the slot of the chunk just handed out back to the workers.
  void release() {
    {
      const std::lock_guard lock(mutex);
      slot(handed).ready = false;
      ++handed;
    }
    space.notify_all();
  }

 private:
  struct Slot {
    ChunkJob job;
    bool ready = false;  // guarded by `mutex`
  };
  Slot& slot(std::size_t index) { return jobs[index % jobs.size()]; }

  // Takes and cuts the next chunk; false when the stream is at its end or
  // stopping.
  bool take(std::size_t& index) {
    const std::lock_guard read_lock(reading);
    {
      std::unique_lock lock(mutex);
      space.wait(lock, [&] { return stopping || input_done || next < handed + jobs.size(); });
      if (stopping || input_done) return false;
      index = next++;
    }
    ChunkJob& job = slot(index).job;
    job.error = nullptr;
    bool cut = false;
    try {
      cut = chunks.next_into(job.chunk);
    } catch (...) {
      job.error = std::current_exception();
    }
    if (mark) job.mark = mark();
    if (cut && !job.error) return true;
    // The end of the input, or a failure to read it: this index is the last.
    {
      const std::lock_guard lock(mutex);
      input_done = true;
      end = job.error ? index + 1 : index;
      end_mark = job.mark;
      if (job.error) slot(index).ready = true;
    }
    ready_cv.notify_all();
    space.notify_all();
    return false;
  }

  void work() {
    std::size_t index = 0;
    while (take(index)) {
      ChunkJob& job = slot(index).job;
      run_step(job, [&] { owner.protect(job); });
      if (owner.uses_lists()) {
        std::unique_lock lock(mutex);
        turn.wait(lock, [&] { return stopping || list_turn == index; });
        if (stopping) return;
        lock.unlock();
        // Alone at the list registry: the turn is this chunk's.
        run_step(job, [&] { owner.apply_lists(job, extra_ctx); });
        lock.lock();
        ++list_turn;
        lock.unlock();
        turn.notify_all();
      }
      // A stopping stream wants no more library passes.
      if (stopping_now.load(std::memory_order_relaxed)) return;
      run_step(job, [&] { owner.detect(job, stop_check); });
      {
        const std::lock_guard lock(mutex);
        slot(index).ready = true;
      }
      ready_cv.notify_all();
    }
  }

  // Runs one step unless an earlier one failed; keeps its failure in the job.
  template <typename Step>
  static void run_step(ChunkJob& job, Step step) {
    if (job.error) return;
    try {
      step();
    } catch (...) {
      job.error = std::current_exception();
    }
  }

  const Anonymizer& owner;
  detail::ChunkSource& chunks;                 // read under `reading`
  ExtraNamesContext& extra_ctx;                // used by the holder of the list turn
  const std::function<std::uint64_t()>& mark;  // called under `reading`
  const std::function<bool()>& stop_check;     // the caller's, for the library
  std::vector<Slot> jobs;

  std::mutex reading;  // held while a chunk is cut; taken before `mutex`
  std::mutex mutex;
  std::condition_variable space;     // a slot came free, or the end
  std::condition_variable turn;      // the list turn moved on
  std::condition_variable ready_cv;  // a job is done, or the input ended
  std::size_t next = 0;              // the next chunk index to cut
  std::size_t handed = 0;            // the next chunk index to hand out
  std::size_t list_turn = 0;         // the chunk whose list step is due
  std::size_t end = 0;               // with input_done: one past the last index
  std::uint64_t end_mark = 0;        // with input_done: the mark at the end
  bool input_done = false;
  bool stopping = false;
  std::atomic<bool> stopping_now = false;  // `stopping`, read without the lock
  std::vector<std::thread> threads_;
};

struct Anonymizer::Stream::State {
  enum class Phase { NotStarted, Running, Done };
  State(const Anonymizer& owner, LineSource lines, RunStats& stats, StreamOptions options)
      : owner(&owner),
        stats(&stats),
        chunks(std::move(lines), options.max_chars),
        threads(worker_count(options.threads)),
        mark_of(std::move(options.mark)),
        shared_codes(options.codes) {}

  const Anonymizer* owner;
  RunStats* stats;
  detail::ChunkSource chunks;
  unsigned threads;
  std::function<std::uint64_t()> mark_of;
  DeduceRedactor* shared_codes;  // the caller's code table, or nullptr
  std::function<bool()> stop;    // Stream::stop_when
  std::uint64_t mark = 0;
  std::optional<DeduceRedactor> redactor;
  std::optional<ExtraNamesContext> extra_ctx;
  Phase phase = Phase::NotStarted;
  // Kept from chunk to chunk, so that large buffers are not given back to
  // the system and faulted in again for every chunk.
  ChunkJob job;  // the one job without workers
  ChunkBuffers buffers;
  // Declared last: the workers use the members above and end first.
  std::unique_ptr<Workers> workers;

  // The next chunk's job, its steps up to `finish` done; nullptr at the end.
  ChunkJob* next_job() {
    if (workers) {
      ChunkJob* done = workers->wait_next(mark);
      if (done != nullptr && done->error) {
        mark = done->mark;
        std::rethrow_exception(done->error);
      }
      return done;
    }
    bool cut = false;
    try {
      cut = chunks.next_into(job.chunk);
    } catch (...) {
      if (mark_of) mark = mark_of();
      throw;
    }
    if (mark_of) job.mark = mark_of();
    if (!cut) {
      mark = job.mark;
      return nullptr;
    }
    mark = job.mark;
    owner->protect(job);
    owner->apply_lists(job, *extra_ctx);
    owner->detect(job, stop);
    return &job;
  }

  void end() {
    workers.reset();
    redactor.reset();
    extra_ctx.reset();
    job = ChunkJob{};
    buffers = ChunkBuffers{};
  }
};

Anonymizer::Stream::Stream(const Anonymizer& owner, LineSource lines, RunStats& stats,
                           StreamOptions options)
    : state_(std::make_unique<State>(owner, std::move(lines), stats, std::move(options))) {}
Anonymizer::Stream::Stream(Stream&&) noexcept = default;
Anonymizer::Stream& Anonymizer::Stream::operator=(Stream&&) noexcept = default;
Anonymizer::Stream::~Stream() = default;

std::uint64_t Anonymizer::Stream::mark() const { return state_ ? state_->mark : 0; }

void Anonymizer::Stream::stop_when(std::function<bool()> stop) {
  if (state_) state_->stop = std::move(stop);
}

std::optional<std::u32string> Anonymizer::Stream::next() {
  using Phase = State::Phase;
  if (!state_ || state_->phase == Phase::Done) return std::nullopt;
  State& s = *state_;
  // A failure below leaves the stream ended.
  const Phase was = s.phase;
  s.phase = Phase::Done;
  try {
    if (was == Phase::NotStarted) {
      if (s.shared_codes == nullptr) s.redactor.emplace();
      s.extra_ctx.emplace();
      if (s.threads > 1) {
        s.workers = std::make_unique<Workers>(*s.owner, s.chunks, *s.extra_ctx, s.mark_of, s.stop,
                                              s.threads);
      }
    }
    if (ChunkJob* job = s.next_job()) {
      if (s.stop && s.stop()) {
        // Asked to stop: nothing of this chunk, no list counts, the end.
        s.workers.reset();
        return std::nullopt;
      }
      DeduceRedactor& codes = s.shared_codes != nullptr ? *s.shared_codes : *s.redactor;
      auto out = s.owner->finish(*job, s.buffers, codes, *s.stats);
      s.mark = job->mark;
      if (s.workers) s.workers->release();
      s.phase = Phase::Running;
      return out;
    }
  } catch (...) {
    // The workers stop after the chunk in hand.
    s.workers.reset();
    throw;
  }
  s.workers.reset();
  for (const auto& [type, n] : s.extra_ctx->occurrences()) s.stats->add(U"extra " + type, n);
  s.end();
  return std::nullopt;
}

Anonymizer::Stream Anonymizer::anonymize_stream(LineSource lines, RunStats& stats,
                                                std::size_t max_chars,
                                                DeduceRedactor* codes) const {
  StreamOptions options;
  options.max_chars = max_chars;
  options.codes = codes;
  return anonymize_stream(std::move(lines), stats, std::move(options));
}

Anonymizer::Stream Anonymizer::anonymize_stream(LineSource lines, RunStats& stats,
                                                StreamOptions options) const {
  return Stream(*this, std::move(lines), stats, std::move(options));
}

}  // namespace engine
