/*
 * Forks the engine with its standard input and output on pipes, and cuts its output into lines
 * under deadlines. Output collects in `received`, which sendRaw and readLine both fill and only
 * readLine takes from; the other reading methods go through readLine. A negative exitStatus marks
 * a child not yet reaped, and it guards each kill and waitpid, since a reaped process id may
 * belong to another process.
 */
#include "engine_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

int MillisecondsLeft(Clock::time_point deadline) {
  auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
  // Never negative, because poll takes a negative timeout as no limit.
  return left > 0 ? static_cast<int>(left) : 0;
}

}  // namespace

EngineProcess::EngineProcess(const std::vector<std::string>& arguments, const std::string& workingDirectory) {
  // A write to an engine that has exited must fail, not kill the test.
  signal(SIGPIPE, SIG_IGN);
  int input[2];
  int output[2];
  // The child's spare copies of the pipe ends close at execv, while the dup2 copies stay open. If
  // the engine kept the write end of its own input, closeInput could not bring it the end of
  // input.
  if (pipe2(input, O_CLOEXEC) != 0 || pipe2(output, O_CLOEXEC) != 0) {
    std::perror("pipe");
    std::abort();
  }
  std::vector<std::string> words{ZELKA_BINARY};
  words.insert(words.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  // These pointers lead into `words`, which must stay unchanged until execv.
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);

  pid = fork();
  if (pid == 0) {
    dup2(input[0], STDIN_FILENO);
    dup2(output[1], STDOUT_FILENO);
    if (!workingDirectory.empty() && chdir(workingDirectory.c_str()) != 0) _exit(126);
    execv(argv[0], argv.data());
    // _exit leaves out the stdio buffers copied from the test, which exit would print a second
    // time.
    _exit(127);
  }
  close(input[0]);
  // With this end still open here, readLine would not see the end of output after the engine
  // exits.
  close(output[1]);
  toEngine = input[1];
  fromEngine = output[0];
}

EngineProcess::~EngineProcess() {
  closeInput();
  if (pid > 0 && exitStatus < 0) {
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
  }
  if (fromEngine >= 0) close(fromEngine);
}

void EngineProcess::send(std::string_view line) {
  std::string bytes(line);
  bytes += '\n';
  sendRaw(bytes);
}

void EngineProcess::sendRaw(std::string_view bytes) {
  while (!bytes.empty() && toEngine >= 0) {
    // While the input pipe is full, what the engine prints is taken in, so
    // that a long burst of commands cannot leave both sides waiting.
    pollfd requests[2] = {{toEngine, POLLOUT, 0}, {fromEngine, POLLIN, 0}};
    if (poll(requests, 2, -1) < 0) {
      if (errno == EINTR) continue;
      return;
    }
    if (requests[1].revents & POLLIN) {
      char chunk[4096];
      ssize_t count = read(fromEngine, chunk, sizeof chunk);
      if (count > 0) received.append(chunk, static_cast<std::size_t>(count));
    }
    // An error or hangup also goes on to write, whose failure ends the loop; poll would otherwise
    // return at once, over and over.
    if ((requests[0].revents & (POLLOUT | POLLERR | POLLHUP)) == 0) continue;
    // A pipe with room takes a page without waiting.
    ssize_t written = write(toEngine, bytes.data(), std::min<std::size_t>(bytes.size(), 4096));
    if (written < 0) {
      if (errno == EINTR || errno == EAGAIN) continue;
      return;  // the engine has gone; waitExit tells how
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
}

std::optional<std::string> EngineProcess::readLine(int timeoutMs) {
  // Set once, so output that trickles in without a line feed cannot stretch the wait.
  Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    std::size_t lineFeed = received.find('\n');
    if (lineFeed != std::string::npos) {
      std::string line = received.substr(0, lineFeed);
      received.erase(0, lineFeed + 1);
      return line;
    }
    pollfd request{fromEngine, POLLIN, 0};
    int ready = poll(&request, 1, MillisecondsLeft(deadline));
    if (ready < 0 && errno == EINTR) continue;
    // A partial line stays in `received` for the next call.
    if (ready <= 0) return std::nullopt;
    char chunk[4096];
    ssize_t count = read(fromEngine, chunk, sizeof chunk);
    if (count <= 0) return std::nullopt;  // the engine closed its output
    received.append(chunk, static_cast<std::size_t>(count));
  }
}

std::vector<std::string> EngineProcess::readUntil(std::string_view prefix, int timeoutMs) {
  Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  std::vector<std::string> lines;
  // All lines share one deadline: after 4000 of 10000 ms, the next line has 6000 left.
  while (std::optional<std::string> line = readLine(MillisecondsLeft(deadline))) {
    lines.push_back(*line);
    if (line->starts_with(prefix)) break;
  }
  return lines;
}

std::vector<std::string> EngineProcess::handshake(std::string_view protocol, int timeoutMs) {
  send(protocol);
  send("isready");
  return readUntil("readyok", timeoutMs);
}

std::vector<std::string> EngineProcess::ucci(int timeoutMs) { return handshake("ucci", timeoutMs); }

std::vector<std::string> EngineProcess::uci(int timeoutMs) { return handshake("uci", timeoutMs); }

std::vector<std::string> EngineProcess::reply(std::string_view line, int timeoutMs) {
  send(line);
  send("isready");
  std::vector<std::string> lines = readUntil("readyok", timeoutMs);
  if (!lines.empty() && lines.back() == "readyok") lines.pop_back();
  else lines.push_back("(no readyok)");
  return lines;
}

void EngineProcess::closeInput() {
  if (toEngine >= 0) close(toEngine);
  // Makes a second call harmless, as the destructor calls again, and turns later sends into
  // no-ops.
  toEngine = -1;
}

int EngineProcess::waitExit(int timeoutMs) {
  Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  while (exitStatus < 0) {
    int status = 0;
    pid_t done = waitpid(pid, &status, WNOHANG);
    if (done == pid) {
      // An engine ended by SIGKILL, signal 9, gives 137.
      exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      break;
    }
    if (MillisecondsLeft(deadline) == 0) {
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
      // Kept so that the destructor leaves the reaped child alone; a later call returns this 137,
      // not -1.
      exitStatus = 128 + SIGKILL;
      return -1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return exitStatus;
}
