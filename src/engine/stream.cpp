// Anonymizer::Stream: the chunks of one input through the pipeline's steps,
// on the pulling thread alone or with worker threads.
//
// With N threads, the pulling thread (the consumer) and N - 1 worker
// threads each own a few jobs (a chunk's buffers). A worker takes a free job
// of its own, then the next chunk index, and cuts that chunk from the lines
// (the reading is serialised, so chunks are cut in order); then it runs the
// steps that keep no state. The list step numbers pseudonyms, so the
// workers take turns at it in chunk order. The consumer runs the last,
// numbering step on each chunk in order and gives the job back to the
// worker that owns it; while the next chunk in order is not done yet, it
// works on a chunk of its own like any worker. So a job's buffers, and
// whatever the library made for them, are always allocated and freed on
// one thread, no worker runs more than its jobs ahead of the consumer,
// which bounds memory, and N threads keep N cores busy without a thread
// that waits most of the time taking a core from the others.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <ctime>
#include <mutex>
#include <thread>

#include "engine/core.h"

namespace engine {
namespace {

// Jobs each worker owns: one in its steps, one done and waiting for the
// consumer, and one more so that a worker can go on while the other
// workers' chunks before its own are still in their steps.
constexpr std::size_t JOBS_PER_WORKER = 3;

double cpu_now() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

double wall_now() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Adds the time from its start to `total` when it ends; does nothing when
// `total` is null (the stream is not timed).
class Timed {
 public:
  Timed(double* total, double (*clock)()) : total_(total), clock_(clock) {
    if (total_ != nullptr) start_ = clock_();
  }
  Timed(const Timed&) = delete;
  Timed& operator=(const Timed&) = delete;
  ~Timed() {
    if (total_ != nullptr) *total_ += clock_() - start_;
  }

 private:
  double* total_;
  double (*clock_)();
  double start_ = 0;
};

double* field(StreamTimes* times, double StreamTimes::*member) {
  return times == nullptr ? nullptr : &(times->*member);
}

void add_times(StreamTimes& to, const StreamTimes& from) {
  to.cut += from.cut;
  to.steps += from.steps;
  to.finish += from.finish;
  to.wait_job += from.wait_job;
  to.wait_read += from.wait_read;
  to.wait_turn += from.wait_turn;
  to.wait_ready += from.wait_ready;
  to.chunks += from.chunks;
}

}  // namespace

unsigned worker_count(unsigned requested) {
  if (requested != 0) return requested;
  return std::max(1U, std::thread::hardware_concurrency());
}

// The worker threads of a stream and what they share.
struct Anonymizer::Stream::Workers {
  Workers(const Anonymizer& owner, detail::ChunkSource& chunks, ExtraNamesContext& extra_ctx,
          const std::function<std::uint64_t()>& mark, const std::function<bool()>& stop,
          unsigned threads, StreamTimes* times)
      : owner(owner),
        chunks(chunks),
        extra_ctx(extra_ctx),
        mark(mark),
        stop_check(stop),
        times(times),
        jobs(threads * JOBS_PER_WORKER),
        spent(threads),
        ring(jobs.size(), NO_JOB),
        free_jobs(threads) {
    for (std::size_t j = 0; j < jobs.size(); ++j) free_jobs[j / JOBS_PER_WORKER].push_back(j);
    threads_.reserve(threads - 1);
    try {
      for (unsigned i = 1; i < threads; ++i) threads_.emplace_back([this, i] { work(i); });
    } catch (...) {
      stop();
      throw;
    }
  }
  Workers(const Workers&) = delete;
  Workers& operator=(const Workers&) = delete;
  ~Workers() {
    stop();
    if (times == nullptr) return;
    for (const WorkerTimes& w : spent) add_times(*times, w.times);
  }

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
  // Until that chunk is done, the consumer runs the steps of the next chunk
  // to be cut itself while it has a job of its own free: it is one of the
  // stream's threads, and N threads on N cores need not share one.
  // `consumer` gets the consumer's times, or is nullptr.
  ChunkJob* wait_next(std::uint64_t& end_mark_out, StreamTimes* consumer) {
    std::unique_lock lock(mutex);
    for (;;) {
      if (at(handed) != NO_JOB) return &jobs[at(handed)];
      if (input_done && handed >= end) break;
      if (!input_done && !free_jobs[CONSUMER].empty()) {
        lock.unlock();
        run_chunk(CONSUMER, consumer);
        lock.lock();
        continue;
      }
      const Timed waiting(field(consumer, &StreamTimes::wait_ready), wall_now);
      ready_cv.wait(lock);
    }
    end_mark_out = end_mark;
    return nullptr;
  }

  // Gives the job of the chunk just handed out back to its worker.
  void release() {
    {
      const std::lock_guard lock(mutex);
      const std::size_t job = at(handed);
      at(handed) = NO_JOB;
      free_jobs[job / JOBS_PER_WORKER].push_back(job);
      ++handed;
    }
    space.notify_all();
  }

 private:
  static constexpr std::size_t NO_JOB = SIZE_MAX;
  static constexpr unsigned CONSUMER = 0;  // the pulling thread's jobs
  // The job of chunk `index` once its steps are done, or NO_JOB. A chunk
  // holds a job from its cut until it is handed out, so at most
  // `jobs.size()` indices are on their way and no two share an entry.
  std::size_t& at(std::size_t index) { return ring[index % ring.size()]; }

  // Takes a free job of worker `w` and cuts the next chunk into it; false
  // when the stream is at its end or stopping.
  bool take(unsigned w, std::size_t& index, std::size_t& job_id, StreamTimes* mine) {
    {
      const Timed waiting(field(mine, &StreamTimes::wait_job), wall_now);
      std::unique_lock lock(mutex);
      space.wait(lock, [&] { return stopping || input_done || !free_jobs[w].empty(); });
      if (stopping || input_done) return false;
      job_id = free_jobs[w].back();
      free_jobs[w].pop_back();
    }
    std::unique_lock<std::mutex> read_lock;
    {
      const Timed waiting(field(mine, &StreamTimes::wait_read), wall_now);
      read_lock = std::unique_lock(reading);
    }
    const Timed cutting(field(mine, &StreamTimes::cut), cpu_now);
    {
      const std::lock_guard lock(mutex);
      if (stopping || input_done) {
        free_jobs[w].push_back(job_id);
        return false;
      }
      index = next++;
    }
    ChunkJob& job = jobs[job_id];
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
      if (job.error) {
        at(index) = job_id;
      } else {
        free_jobs[w].push_back(job_id);
      }
    }
    ready_cv.notify_all();
    space.notify_all();
    return false;
  }

  void work(unsigned w) {
    StreamTimes* mine = times != nullptr ? &spent[w].times : nullptr;
    while (run_chunk(w, mine)) {
    }
  }

  // Cuts the next chunk into a free job of `w` and runs its steps; false
  // when there was none to cut or the stream is stopping.
  bool run_chunk(unsigned w, StreamTimes* mine) {
    std::size_t index = 0;
    std::size_t job_id = 0;
    if (!take(w, index, job_id, mine)) return false;
    ChunkJob& job = jobs[job_id];
    {
      const Timed working(field(mine, &StreamTimes::steps), cpu_now);
      run_step(job, [&] { owner.protect(job); });
    }
    if (owner.uses_lists()) {
      std::unique_lock lock(mutex);
      {
        const Timed waiting(field(mine, &StreamTimes::wait_turn), wall_now);
        turn.wait(lock, [&] { return stopping || list_turn == index; });
      }
      if (stopping) return false;
      lock.unlock();
      {
        // Alone at the list registry: the turn is this chunk's.
        const Timed working(field(mine, &StreamTimes::steps), cpu_now);
        run_step(job, [&] { owner.apply_lists(job, extra_ctx); });
      }
      lock.lock();
      ++list_turn;
      lock.unlock();
      turn.notify_all();
    }
    // A stopping stream wants no more library passes.
    if (stopping_now.load(std::memory_order_relaxed)) return false;
    {
      const Timed working(field(mine, &StreamTimes::steps), cpu_now);
      run_step(job, [&] { owner.detect(job, stop_check); });
    }
    {
      const std::lock_guard lock(mutex);
      at(index) = job_id;
    }
    ready_cv.notify_all();
    return true;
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
  StreamTimes* times;                          // the workers' times go here at the end
  // Worker w owns jobs [w * JOBS_PER_WORKER, (w + 1) * JOBS_PER_WORKER);
  // worker 0 is the consumer, the others have a thread each.
  std::vector<ChunkJob> jobs;
  // Each worker thread's times, on a cache line of its own.
  struct alignas(64) WorkerTimes {
    StreamTimes times;
  };
  std::vector<WorkerTimes> spent;

  std::mutex reading;                // held while a chunk is cut; never taken under `mutex`
  std::mutex mutex;                  // guards everything below
  std::condition_variable space;     // a job came back, or the end
  std::condition_variable turn;      // the list turn moved on
  std::condition_variable ready_cv;  // a job is done, or the input ended
  std::vector<std::size_t> ring;     // see `at`
  std::vector<std::vector<std::size_t>> free_jobs;  // by worker
  std::size_t next = 0;                             // the next chunk index to cut
  std::size_t handed = 0;                           // the next chunk index to hand out
  std::size_t list_turn = 0;                        // the chunk whose list step is due
  std::size_t end = 0;                              // with input_done: one past the last index
  std::uint64_t end_mark = 0;                       // with input_done: the mark at the end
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
        shared_codes(options.codes),
        times(options.times) {}

  const Anonymizer* owner;
  RunStats* stats;
  detail::ChunkSource chunks;
  unsigned threads;
  std::function<std::uint64_t()> mark_of;
  DeduceRedactor* shared_codes;  // the caller's code table, or nullptr
  StreamTimes* times;            // the caller's, or nullptr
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
      ChunkJob* done = workers->wait_next(mark, times);
      if (done != nullptr && done->error) {
        mark = done->mark;
        std::rethrow_exception(done->error);
      }
      return done;
    }
    bool cut = false;
    try {
      const Timed cutting(field(times, &StreamTimes::cut), cpu_now);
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
    const Timed working(field(times, &StreamTimes::steps), cpu_now);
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
                                              s.threads, s.times);
      }
    }
    if (ChunkJob* job = s.next_job()) {
      if (s.stop && s.stop()) {
        // Asked to stop: nothing of this chunk, no list counts, the end.
        s.workers.reset();
        return std::nullopt;
      }
      DeduceRedactor& codes = s.shared_codes != nullptr ? *s.shared_codes : *s.redactor;
      std::u32string out;
      {
        const Timed finishing(field(s.times, &StreamTimes::finish), cpu_now);
        out = s.owner->finish(*job, s.buffers, codes, *s.stats);
      }
      if (s.times != nullptr) ++s.times->chunks;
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
