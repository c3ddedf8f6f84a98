#pragma once

// The real zelka binary as a child process, driven line by line through pipes
// on its standard input and output: the harness of the protocol tests.
//
// Every test program made by zelka_add_tests links it; include it as
// "engine_process.h".
//
//   EngineProcess engine;                       // starts the engine
//   engine.ucci();                              // "ucci", "isready", reads through "readyok"
//                                               // (engine.uci() for UCI)
//   engine.send("position startpos");
//   std::vector<std::string> fen = engine.reply("getcurfen");   // the lines printed in answer
//   std::optional<std::string> line = engine.readLine(2000);    // nullopt on timeout
//   std::vector<std::string> lines = engine.readUntil("bestmove", 10000);
//   engine.send("quit");
//   EXPECT_EQ(engine.waitExit(2000), 0);
//
// Lines are returned without their line feed. The engine's standard error is
// the test's own, so sanitizer reports show in the test output. The
// destructor kills an engine that is still running.

#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

class EngineProcess {
 public:
  // Starts the engine with these command-line arguments, in this working
  // directory (the test's own when empty).
  explicit EngineProcess(const std::vector<std::string>& arguments = {}, const std::string& workingDirectory = {});
  ~EngineProcess();
  EngineProcess(const EngineProcess&) = delete;
  EngineProcess& operator=(const EngineProcess&) = delete;

  // Writes the line and a line feed.
  void send(std::string_view line);
  // Writes the bytes as they are.
  void sendRaw(std::string_view bytes);
  // The next output line, or nullopt when none is complete within the time.
  std::optional<std::string> readLine(int timeoutMs);
  // The lines up to and including the first one that starts with `prefix`;
  // on timeout, the lines read so far (the last then does not match).
  std::vector<std::string> readUntil(std::string_view prefix, int timeoutMs);
  // The handshake: sends "ucci" and "isready", returns every line through
  // "readyok" (the first being "protocol UCCI").
  std::vector<std::string> ucci(int timeoutMs = 10000);
  // The same for UCI: "uci" and "isready", every line through "readyok".
  std::vector<std::string> uci(int timeoutMs = 10000);
  // The lines printed in answer to `line`: sends it and "isready", returns
  // what comes before "readyok" (for commands that finish before the engine
  // reads its next line).
  std::vector<std::string> reply(std::string_view line, int timeoutMs = 10000);
  // Closes the engine's standard input (it then reads the end of input).
  void closeInput();
  // The exit status, 128 + the signal for a killed engine, or -1 when it is
  // still running after the time (it is then killed).
  int waitExit(int timeoutMs);

 private:
  std::vector<std::string> handshake(std::string_view protocol, int timeoutMs);
  pid_t pid = -1;
  int toEngine = -1;
  int fromEngine = -1;
  std::string received;  // output read but not yet returned
  int exitStatus = -1;
};
